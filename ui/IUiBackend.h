#pragma once

#include "ui/IControlPeer.h"
#include "ui/IEventLoop.h"
#include "ui/ITrayIcon.h"
#include "ui/IWindowPeer.h"
#include "ui/UiTypes.h"

#include <memory>
#include <vector>

namespace DuiLib {

class CControlUI;
class WindowImplBase;

// One entry of a pop-up menu as the backend shows it.
struct MenuItemInfo {
    CDuiString name;
    CDuiString text; // resolved text
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    bool separator = false;
};

// The windowing system behind the toolkit. The headless backend (the default)
// keeps state only; the Qt backend renders real widgets.
class IUiBackend {
public:
    virtual ~IUiBackend() = default;
    virtual IEventLoop& Loop() = 0;
    // Creates the peer of one control whose parent already has its peer (or,
    // for a root control, of the window). May return null (no rendering).
    virtual std::unique_ptr<IControlPeer> CreateControlPeer(CControlUI& control,
                                                            WindowImplBase& window) = 0;
    virtual std::unique_ptr<IWindowPeer> CreateWindowPeer(WindowImplBase& window,
                                                          WindowImplBase* parent) = 0;
    // Shows a pop-up menu at a screen point; returns the chosen item index or
    // -1 when dismissed. Runs a nested loop.
    virtual int ShowPopupMenu(WindowImplBase* owner, DuiPoint at,
                              const std::vector<MenuItemInfo>& items) = 0;
    // File dialogs: filter in the "Name(*.ext)|*.ext|" style; empty on cancel.
    virtual CDuiString OpenFileDialog(WindowImplBase* owner, const CDuiString& title,
                                      const CDuiString& filter) = 0;
    virtual CDuiString SaveFileDialog(WindowImplBase* owner, const CDuiString& title,
                                      const CDuiString& filter, const CDuiString& fileName) = 0;
    // Screen work area of the primary screen (for the scaling choice).
    virtual DuiRect WorkArea() = 0;
    // Size of the primary screen in device pixels; 0 x 0 without a display.
    virtual DuiSize ScreenSize() = 0;
    // The mouse pointer on the screen (where pop-up menus open).
    virtual DuiPoint CursorPos() = 0;
    // A tray icon reporting to owner with callbackMessage; null when the
    // backend has none.
    virtual std::unique_ptr<ITrayIcon> CreateTrayIcon(WindowImplBase& owner,
                                                      uint32_t callbackMessage) = 0;
    // Makes a font file's families available to the program; false when the
    // file is missing or not a font.
    virtual bool LoadPrivateFont(const CDuiString& path) = 0;
    // Grabs the keyboard for control: every key press goes to it, also those
    // the desktop keeps for its own shortcuts, where the windowing system
    // allows a program that (X11 does; a Wayland compositor keeps its own).
    // One grab at a time: a new one replaces the last. False when none was
    // made. Default: none.
    virtual bool GrabKeyboard(CControlUI& control) {
        (void)control;
        return false;
    }
    // Ends the grab (nothing when there is none).
    virtual void ReleaseKeyboard() {}
};

} // namespace DuiLib
