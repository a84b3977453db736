/*
 * Declares the peer that owns one top-level CQtWindowWidget and forwards the window operations to
 * it.
 */
#pragma once

#include "ui/IWindowPeer.h"
#include "ui/qt/CQtWindowWidget.h"

#include <QPointer>

namespace DuiLib {

// A toolkit window shown as a frameless top-level widget.
class CQtWindowPeer : public IWindowPeer {
public:
    CQtWindowPeer(WindowImplBase& window, QWidget* parent);
    ~CQtWindowPeer() override;
    void SetTitle(const CDuiString& title) override;
    void SetGeometry(const DuiRect& rc) override;
    DuiRect GetGeometry() const override;
    void Show(bool show) override;
    void Center() override;
    void Minimize() override;
    void Maximize() override;
    void Restore() override;
    bool IsMaximized() const override;
    bool IsMinimized() const override;
    void SetMinimumSize(DuiSize size) override;
    void SetModal(bool modal) override;
    void SetIcon(const CDuiString& image) override;
    void Destroy() override;

    // Returns null once the widget has been destroyed.
    QWidget* Widget() const { return m_widget; }

private:
    // The guarded pointer reads null after the widget is deleted, by Destroy or otherwise; each
    // method's null check depends on that.
    QPointer<CQtWindowWidget> m_widget;
};

} // namespace DuiLib
