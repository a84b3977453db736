#pragma once

#include <string>

// Version texts of the application and the devices.
namespace zorvek::update {

// The program's own version, set in the build ("1.0.5").
const char* ApplicationVersion();

// Compares dotted versions part by part as numbers ("1.10.0" is newer than
// "1.9.0"; missing parts count as 0; a leading "V" or "v" is skipped).
// Negative, 0 or positive as a < b, a == b, a > b. A part that is no number
// counts as 0.
int CompareVersions(const std::string& a, const std::string& b);

// The application version in the number form of the update request:
// major * 10000 + minor * 100 + patch ("1.0.5" -> 10005, "1.10.0" ->
// 11000); parts are held at 0..99. A version of no parts gives 0.
int ApplicationVersionNumber(const std::string& dotted);

// A version text of the application's answer as a dotted version: a text
// with dots stays; a plain number is read in the request's number form
// ("11000" -> "1.10.0").
std::string DottedApplicationVersion(const std::string& text);

} // namespace zorvek::update
