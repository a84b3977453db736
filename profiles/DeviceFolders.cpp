/*
 * Maps a device's command-line name or kind to its entry in a fixed table of four classes. It then
 * derives the device's data folder and default profile path from that entry's folder name.
 */
#include "profiles/DeviceFolders.h"

#include "common/Paths.h"

namespace zorvek::profiles {
namespace {

const DeviceClass kClasses[] = {
    {"mouse", "mouse", 2, 1, true},
    {"keyboard", "keyboard", 1, 0, true},
    {"pad", "MousePad", 3, 2, false},
    {"headset", "HD", 7, 3, false},
};

} // namespace

// The comparison is exact and case-sensitive. The returned pointer refers to the static table, so
// it stays valid for the whole run.
const DeviceClass* FindDeviceClass(const std::string& name) {
    for (const DeviceClass& device : kClasses) {
        if (name == device.name)
            return &device;
    }
    return nullptr;
}

const DeviceClass* FindDeviceClassByKind(int kind) {
    for (const DeviceClass& device : kClasses) {
        if (kind == device.kind)
            return &device;
    }
    return nullptr;
}

std::string DeviceDataFolder(const std::string& dataRoot, const DeviceClass& device) {
    return paths::Join(dataRoot, device.folder);
}

// For the headset, folder "HD" gives defaultDataFolder joined with "HD.Json".
std::string DefaultProfilePath(const std::string& defaultDataFolder, const DeviceClass& device) {
    return paths::Join(defaultDataFolder, std::string(device.folder) + ".Json");
}

} // namespace zorvek::profiles
