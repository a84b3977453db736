#pragma once

#include "ui/IControlPeer.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace DuiLib {

class CControlUI;

// The widget of one control. Keeps the widget's geometry, visibility,
// enabled state, tooltip and cursor in step with the control and lets the
// widget kind refresh its own state (text, value, items).
class CQtControlPeer : public IControlPeer {
public:
    // widget: the control's widget, already parented; scroll: set for
    // containers whose children scroll inside a content widget.
    CQtControlPeer(CControlUI& control, QWidget* widget, QScrollArea* scroll = nullptr);
    ~CQtControlPeer() override;
    void Update(uint32_t changes) override;

    QWidget* Widget() const { return m_widget; }
    // Where the children's widgets live and the window point of its (0, 0).
    QWidget* ChildHost() const;
    QPoint ChildOrigin() const;

private:
    void UpdateGeometry();
    // Window point of the parent widget's (0, 0), read at each update since
    // the parent moves with every layout pass.
    QPoint ParentOrigin() const;
    void UpdateState(uint32_t changes);

    CControlUI& m_control;
    QPointer<QWidget> m_widget;
    QPointer<QScrollArea> m_scroll;
};

} // namespace DuiLib
