#pragma once

#include <json/json.h>
#include <string>

// The plain text form of a macro's events, for writing macros by hand or in
// scripts (zorvekctl macro set / show --text). One event a line:
//
//   down KEY DELAY            a key pressed (KEY: A, F5, LCtrl, Num_Enter, ...)
//   up KEY DELAY              a key released
//   down mouse-BUTTON DELAY   a mouse button pressed (left, right, middle,
//   up mouse-BUTTON DELAY       back, forward)
//   click BUTTON DELAY        a button pressed and released at once
//   move left|right|up|down DISTANCE DELAY   a pointer move (0 to 255)
//   event TYPE BUTTON down|up DELAY          any other event as it is stored
//
// DELAY is the pause after the event in milliseconds (0 to 65535; left out
// it is 0). Key names are those of the key list with '_' for a space, case
// ignored. Blank lines and text after '#' are ignored. Pure functions,
// thread-safe.
namespace zorvek::profiles {

// The text of the events (one line each, a newline after each).
std::string FormatMacroText(const Json::Value& events);
// The events of a text (at most 4000); false with the line and the reason
// in error, events then empty.
bool ParseMacroText(const std::string& text, Json::Value& events, std::string& error);

} // namespace zorvek::profiles
