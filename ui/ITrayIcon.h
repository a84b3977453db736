#pragma once

#include "ui/UiTypes.h"

namespace DuiLib {

// Mouse messages a tray icon reports to its window (the lParam of its
// callback message).
inline constexpr intptr_t WM_LBUTTONUP = 0x0202;
inline constexpr intptr_t WM_RBUTTONUP = 0x0205;

// The program's icon in the desktop's notification area. Clicks arrive at
// the owner window as its callback message (wParam 0, lParam WM_LBUTTONUP or
// WM_RBUTTONUP). User-interface thread only.
class ITrayIcon {
public:
    virtual ~ITrayIcon() = default;
    virtual void SetIcon(const CDuiString& image) = 0;
    virtual void SetToolTip(const CDuiString& tip) = 0;
    virtual void Show(bool show) = 0;
    virtual bool IsAvailable() const = 0; // false without a notification area
};

} // namespace DuiLib
