#pragma once

#include "app/zorvekctl/CliContext.h"

#include <string>

// The command groups of zorvekctl. Each group answers whether it knows a
// command name and runs it.
namespace zorvek::cli {

struct CommandGroup {
    // Returns true when name belongs to this group.
    bool (*Handles)(const std::string& name);
    int (*Run)(const std::string& name, const CliContext& context);
    // One usage line per command, for --help.
    const char* usage;
};

// Device diagnostics: list, info, read-params, write-params, read-keymap,
// query-wireless, power.
extern const CommandGroup kLinkCommands;
// Data folder commands: profile ..., macro ...
extern const CommandGroup kDataCommands;
// Session-bus messages to the running program: send ...
extern const CommandGroup kBusCommands;
// Device settings through the device object: dpi, rate, light, apply.
extern const CommandGroup kDeviceCommands;
// The keyboard's own settings: custom-colour, polling-rate, lock.
extern const CommandGroup kKeyboardCommands;
// The mouse's recoil tables: recoil ...
extern const CommandGroup kRecoilCommands;
// The desktop session: autostart.
extern const CommandGroup kSessionCommands;
// The headset's audio: audio ...
extern const CommandGroup kAudioCommands;
// The update check and the interface language: update check, language.
extern const CommandGroup kUpdateCommands;
// The main window's stored background: skin ...
extern const CommandGroup kSkinCommands;

} // namespace zorvek::cli
