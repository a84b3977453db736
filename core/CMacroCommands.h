#pragma once

#include "core/CKeyCapture.h"
#include "core/DialogHooks.h"
#include "profiles/MacroEditor.h"
#include "profiles/ProfileResult.h"

#include <functional>
#include <memory>
#include <string>

namespace DuiLib {
class WindowImplBase;
struct TNotifyUI;
} // namespace DuiLib

namespace zorvek {
class CVanterUSBDevice;
} // namespace zorvek

namespace zorvek::macros {
class CMacroControlUI;
} // namespace zorvek::macros

namespace zorvek::core {

// What the main window does for the macro panel of the current keyboard or
// mouse: the list buttons with their confirmations, dialogs and messages,
// deleting a macro with the rewiring of every profile and the device's key
// table written again, recording through the capture service, the row menu
// and the editor's buttons. After a change of the list the device's macro
// names (the key-setting panel's macro combo) are read again.
// User-interface thread only.
class CMacroCommands {
public:
    static constexpr const char* kFilterText = "Macro Files(*.mac)";
    static constexpr const char* kFilterPattern = "*.mac;";

    // Members left empty keep what they were (at first the message window,
    // the backend's dialogs and menus).
    struct Hooks : DialogHooks {
        // Shows the row menu; the menu's command arrives through OnMenuCommand.
        std::function<void()> showRowMenu;
        // The source of every keyboard and mouse of the machine, for a
        // recording without a grab. Default: the kernel's input devices.
        std::function<std::unique_ptr<IInputSource>()> globalSource;
    };

    CMacroCommands(DuiLib::WindowImplBase* owner, CKeyCapture& capture);
    ~CMacroCommands() { StopRecording(); }
    CMacroCommands(const CMacroCommands&) = delete;
    CMacroCommands& operator=(const CMacroCommands&) = delete;
    void SetHooks(Hooks hooks);
    void SetScale(int dpi) { m_scale = dpi; }

    // A notification the routing gives the macros for device (null: none).
    void HandleNotify(DuiLib::TNotifyUI& msg, CVanterUSBDevice* device);
    // A command of the row menu; false when it is none of the panel's.
    bool OnMenuCommand(const std::string& name, CVanterUSBDevice* device);

    // Recording: starts one on device's panel (its outcome is shown: a fixed
    // delay raised to the least, a capture that could not start), or stops
    // the one running (the tab or the page was left, the window closed, the
    // machine suspends).
    void StartRecording(CVanterUSBDevice& device, profiles::DelayMode mode,
                        profiles::Placement placement);
    void StopRecording();
    bool IsRecording() const { return m_recordingPanel != nullptr; }

    static std::string DialogFilter();
    static macros::CMacroControlUI* PanelOf(CVanterUSBDevice& device);

private:
    void OnClick(const std::string& name, macros::CMacroControlUI& panel, CVanterUSBDevice& device);
    void Delete(macros::CMacroControlUI& panel, CVanterUSBDevice& device);
    void Import(macros::CMacroControlUI& panel, CVanterUSBDevice& device);
    void Export(macros::CMacroControlUI& panel);
    // Shows a refusal (nothing for kDone and a blank name).
    void ShowResult(profiles::ListResult result, const std::string& path = std::string());
    void RefreshNames(CVanterUSBDevice& device);
    void SetDefaultHooks();

    DuiLib::WindowImplBase* m_owner;
    CKeyCapture& m_capture;
    Hooks m_hooks;
    int m_scale = 96;
    macros::CMacroControlUI* m_recordingPanel = nullptr;
};

} // namespace zorvek::core
