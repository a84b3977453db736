#pragma once

#include "core/DialogHooks.h"
#include "devices/ControlOutcome.h"

#include <functional>
#include <string>

namespace DuiLib {
class WindowImplBase;
struct TNotifyUI;
} // namespace DuiLib

namespace zorvek {
class CVanterUSBDevice;
} // namespace zorvek

namespace zorvek::core {

// What the main window does for the recoil panel of the current mouse: the
// guns and bullets chosen, a bullet saved when one of its edits loses the
// focus, import, export and factory reset of a gun with their dialogs and
// messages, the write of the four guns to the mouse, and the choice between
// the macro and the recoil panel on the mouse's macros page.
// User-interface thread only.
class CRecoilCommands {
public:
    static constexpr const char* kFilterText = "Shoot Files(*.shoot)";
    static constexpr const char* kPageOption = "macro_page_option_";

    // Members left empty keep what they were (at first the message window
    // and the backend's dialogs).
    using Hooks = DialogHooks;

    explicit CRecoilCommands(DuiLib::WindowImplBase* owner);
    void SetHooks(Hooks hooks);
    void SetScale(int dpi) { m_scale = dpi; }

    // A notification routed to the recoil for device: handled, with the
    // result of the write to the mouse when one was made.
    ControlOutcome HandleNotify(DuiLib::TNotifyUI& msg, CVanterUSBDevice* device);
    static std::string DialogFilter();

private:
    void ShowProblem(const char* key, const std::string& detail);

    DuiLib::WindowImplBase* m_owner;
    Hooks m_hooks;
    int m_scale = 96;
};

} // namespace zorvek::core
