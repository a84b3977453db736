#pragma once

#include "app/zorvekctl/CliContext.h"

#include <cstdint>
#include <json/json.h>
#include <string>

// What the device commands of zorvekctl share: each command checks its words,
// opens a DeviceSession, runs the page's operation on the device object and
// prints the state it left (as JSON with --json).
namespace zorvek::cli {

// dpi [set STAGE DPI | enable STAGE on|off | select STAGE | colour STAGE RRGGBB]
int RunDpi(const CliContext& context);
// rate [STAGE]
int RunRate(const CliContext& context);
// light [mode N] [brightness N] [speed N] [colour RRGGBB] [direction 0|1] [multicolour 0|1]
int RunLight(const CliContext& context);

// keys (the keyboard's or the mouse's: each key's name and function)
int RunKeys(const CliContext& context);
// key set KEY KIND [VALUES] | key reset KEY|all
int RunKey(const CliContext& context);

// "RRGGBB" (a leading '#' allowed) as 0xRRGGBB; false when malformed.
bool ParseRgb(const std::string& text, uint32_t& rgb);
// 0xRRGGBB as "RRGGBB".
std::string RgbText(uint8_t red, uint8_t green, uint8_t blue);
// "zorvekctl: MESSAGE" on stderr; returns kExitFailed.
int DeviceFailure(const std::string& message);

class DeviceSession;
// A change whose write to the device failed with result: reports "WHAT to the
// DEVICE", the result code and its meaning, and that the profile keeps the
// change, or why the profile could not save it (ResultFailure). Returns
// kExitFailed.
int WriteFailure(const CliContext& context, DeviceSession& session, int result,
                 const std::string& what);
// After a change the device took: when its profile could not be saved (a
// file that cannot be read is not written over, a document too large to read
// back, a full disk), says which file and why and returns kExitFailed;
// otherwise kExitOk.
int SaveFailure(DeviceSession& session);

} // namespace zorvek::cli
