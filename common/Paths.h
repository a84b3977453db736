#pragma once

#include <string>

// Where the program finds its installed resources and keeps the user's data.
// Thread-safe to read; the setters are meant for start-up and tests.
namespace zorvek::paths {

// The product's folder name under the user's data root.
inline constexpr const char* kProductFolder = "ZORVEK Z8 PRO";

// The resource folder holding "skin", "DefaultData", "Font" and "SDK":
// $ZORVEK_RESOURCE_DIR when set, else ../share/zorvek next to the executable
// (build tree and installed layout alike).
std::string ResourceDir();

// The user's data folder: $XDG_DATA_HOME (default ~/.local/share) followed by
// "ZORVEK Z8 PRO". Device folders live below it.
std::string UserDataDir();

// The user's configuration folder for settings that the original platform
// kept in the registry: $XDG_CONFIG_HOME (default ~/.config)/zorvek.
std::string UserConfigDir();

// The user's runtime folder ($XDG_RUNTIME_DIR); empty when it is not set.
std::string UserRuntimeDir();

// The folder of the running program (the programs' folder, bin/, in the
// build tree and when installed); "." when it cannot be told.
std::string ExecutableDir();

// Overrides (empty restores the default lookup).
void SetResourceDir(const std::string& dir);
void SetUserDataDir(const std::string& dir);
void SetUserConfigDir(const std::string& dir);

// Joins two path pieces with exactly one '/'.
std::string Join(const std::string& a, const std::string& b);

} // namespace zorvek::paths
