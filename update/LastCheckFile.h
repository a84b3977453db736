#pragma once

#include <string>

// "updatetime.config" in the user's data folder: the date of the last
// update check, {"updatelasttime": {"value": "2024-3-7"}}.
namespace zorvek::update {

// Today's local date as "%d-%d-%d" (year, month, day; no leading zeros).
std::string TodayText();
// The stored date; empty when the file or the value is missing.
std::string ReadLastCheck(const std::string& folder);
// Writes date (atomically, creating the folder); false on failure.
bool WriteLastCheck(const std::string& folder, const std::string& date);

} // namespace zorvek::update
