#pragma once

#include <cstdint>
#include <json/json.h>
#include <string>
#include <vector>

// Macro events: the event objects of macro (".mac") and recoil (".Shoot")
// files and their compact 4-byte device form. Pure functions, thread-safe.
namespace zorvek::profiles {

// Event kinds ("Type").
enum MacroEventType : int {
    kEventMouseButton = 1,
    kEventMoveX = 4,
    kEventMoveY = 5,
    kEventModifier = 9,
    kEventKey = 10,
};

// The device form of one event: delay (little-endian), type with bit 7 set
// for "down", button.
struct MacroEventRecord {
    std::uint8_t delayLow = 0;
    std::uint8_t delayHigh = 0;
    std::uint8_t typeAction = 0;
    std::uint8_t button = 0;
};
static_assert(sizeof(MacroEventRecord) == 4);

// A decimal delay text as the files hold it: leading white space and one
// sign are skipped, digits are taken up to the first other character (none
// give 0); the result saturates like strtol.
long ParseDelayText(const std::string& text);

// The delay of an event's "Delay" (a string or an integer), clamped to
// 0..65535.
std::uint16_t EventDelay(const Json::Value& delay);

// A checked copy of a file's "Events" (missing: none): at most maxEvents
// objects, each with "Type" one of 1 to 5, 9 and 10, "Button" 0 to 255,
// "Action" "down" or "up" and "Delay" 0 to 65535 (decimal text or an
// integer), written back with only those four members and the delay as
// decimal text. False, with why, for anything else; out is then empty.
bool CleanEvents(const Json::Value& events, int maxEvents, Json::Value& out, std::string& why);

// The compact form of an event object (anything else gives zeros).
MacroEventRecord ToMacroEventRecord(const Json::Value& event);

// The records of every element of a file's "Events", in order; empty when
// the file is missing, malformed or has no "Events".
std::vector<MacroEventRecord> ReadEventFile(const std::string& path);

// The records of macro number n of the device whose data folder is given:
// its identifier from "macro.config", then identifier + ".mac". Empty for an
// unknown number or an identifier that is not a plain file name.
std::vector<MacroEventRecord> ReadMacroEvents(const std::string& dataFolder, int n);

} // namespace zorvek::profiles
