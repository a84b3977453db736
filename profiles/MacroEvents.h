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
