#pragma once

#include <string>

namespace zorvek::profiles {

// One device class of the data folder: its command-line name, the folder
// holding its data (and naming its default profile), its device kind and its
// index in the default-data lists.
struct DeviceClass {
    const char* name;   // "mouse", "keyboard", "pad", "headset"
    const char* folder; // "mouse", "keyboard", "MousePad", "HD"
    int kind;           // 2, 1, 3, 7
    int defaultsIndex;  // 1, 0, 2, 3
    bool hasMacros;     // keyboard and mouse keep macros and key lists
};

// The class for a command-line name or a device kind; null when unknown.
const DeviceClass* FindDeviceClass(const std::string& name);
const DeviceClass* FindDeviceClassByKind(int kind);

// dataRoot/folder: the device's data folder.
std::string DeviceDataFolder(const std::string& dataRoot, const DeviceClass& device);
// defaultDataFolder/folder.Json: the device's default profile.
std::string DefaultProfilePath(const std::string& defaultDataFolder, const DeviceClass& device);

} // namespace zorvek::profiles
