// zorvekctl's desktop-session commands: whether the windowed program starts
// in the tray with the session (the settings window's "Start with the
// session").
#include "app/zorvekctl/Commands.h"
#include "common/Printable.h"
#include "core/CAutostart.h"

#include <cstdio>

namespace zorvek::cli {
namespace {

bool Handles(const std::string& name) {
    return name == "autostart";
}

// No argument prints the state; "on" or "off" sets it first. A failed change is reported with its
// escaped error text and stops before any state is printed.
int Run(const std::string&, const CliContext& context) {
    if (context.args.size() > 1 ||
        (context.args.size() == 1 && context.args[0] != "on" && context.args[0] != "off"))
        return UsageError("autostart takes on, off or nothing");
    core::CAutostart autostart;
    if (context.args.size() == 1) {
        std::string error;
        if (!autostart.SetEnabled(context.args[0] == "on", error)) {
            std::fprintf(stderr, "zorvekctl: %s\n", printable::EscapeControls(error).c_str());
            return kExitFailed;
        }
    }
    // The state is read back after any change, so the output is what the entry now says, not
    // simply the requested value.
    const bool enabled = autostart.IsEnabled();
    if (context.json) {
        Json::Value state;
        state["autostart"] = enabled;
        state["entry"] = autostart.EntryPath();
        PrintJson(state);
    } else {
        std::printf("autostart: %s (%s)\n", enabled ? "on" : "off",
                    printable::EscapeControls(autostart.EntryPath()).c_str());
    }
    return kExitOk;
}

} // namespace

const CommandGroup kSessionCommands = {
    Handles, Run,
    "  autostart [on|off]             whether 'zorvek --tray' starts with the desktop\n"
    "                                 session (an XDG autostart entry)\n"};

} // namespace zorvek::cli
