#pragma once

#include "ui/UiTypes.h"

namespace DuiLib {

// The backend's side of a window (a top-level widget in the Qt backend).
// Called on the user-interface thread only.
class IWindowPeer {
public:
    virtual ~IWindowPeer() = default;
    virtual void SetTitle(const CDuiString& title) = 0;
    virtual void SetGeometry(const DuiRect& rc) = 0; // screen coordinates
    virtual DuiRect GetGeometry() const = 0;
    virtual void Show(bool show) = 0;
    virtual void Center() = 0; // on the parent window, or the screen
    virtual void Minimize() = 0;
    virtual void Maximize() = 0;
    // Shows the window neither minimised nor maximised, in front of the
    // others and active.
    virtual void Restore() = 0;
    virtual bool IsMaximized() const = 0;
    virtual bool IsMinimized() const = 0;
    // The smallest size the user may give the window (screen pixels).
    virtual void SetMinimumSize(DuiSize size) = 0;
    virtual void SetModal(bool modal) = 0;
    virtual void SetIcon(const CDuiString& image) = 0;
    // Destroys the native window; the peer itself is deleted by its window.
    virtual void Destroy() = 0;
};

} // namespace DuiLib
