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

// One key or mouse button event taken by an input capture.
struct CapturedInputEvent {
    bool key = true; // false: a mouse button
    bool pressed = true;
    int code = 0;            // Linux input code: KEY_* of a key, BTN_* of a button (0: unknown)
    bool autoRepeat = false; // the keyboard repeating a held key
    DuiPoint screen;         // the pointer on the screen (buttons)
};

// Receives what an input capture takes (user-interface thread).
class IInputCaptureSink {
public:
    virtual ~IInputCaptureSink() = default;
    virtual void OnCapturedInput(const CapturedInputEvent& event) = 0;
    // The windowing system ended the grab (the window lost the activation
    // or was hidden): nothing more arrives.
    virtual void OnCaptureLost() = 0;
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
    // The interface language changed (its file, "lang/ru.json"): the
    // backend's own texts (file dialogs, edit menus) follow it.
    virtual void LanguageChanged(const CDuiString& languageFile) { (void)languageFile; }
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
    // Grabs keyboard and pointer for window and hands every key and button
    // event to sink instead of the program's controls, until
    // EndInputCapture: other programs do not get them (the desktop keeps
    // its lock keys working). Replaces a keyboard grab. False when no grab
    // was made. Default: none.
    virtual bool BeginInputCapture(WindowImplBase& window, IInputCaptureSink& sink) {
        (void)window;
        (void)sink;
        return false;
    }
    virtual void EndInputCapture() {}
    // Whether the screen point lies on control (false when not known).
    virtual bool ControlContains(CControlUI& control, DuiPoint screen) {
        (void)control;
        (void)screen;
        return false;
    }
};

} // namespace DuiLib
