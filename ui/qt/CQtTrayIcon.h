#pragma once

#include "ui/ITrayIcon.h"

#include <QSystemTrayIcon>

namespace DuiLib {

class WindowImplBase;

// Tray icon on QSystemTrayIcon: a left click posts (0, WM_LBUTTONUP) and the
// context click (0, WM_RBUTTONUP) to the owner window.
class CQtTrayIcon : public ITrayIcon {
public:
    CQtTrayIcon(WindowImplBase& owner, uint32_t callbackMessage);
    void SetIcon(const CDuiString& image) override;
    void SetToolTip(const CDuiString& tip) override;
    void Show(bool show) override;
    bool IsAvailable() const override;

private:
    QSystemTrayIcon m_icon;
};

} // namespace DuiLib
