#pragma once

#include "link/DeviceCatalog.h"

#include <string>

namespace DuiLib {
class WindowImplBase;
} // namespace DuiLib

namespace zorvek {

class CMpDevicePowerUI;

// Everything a device object is configured from, in one value: what the
// catalog says of the device, the window it reports to and the values of the
// user's session. The device manager and the command line fill it; a device
// without a window leaves mainWindow, powerPanel and pageLayout empty.
struct DeviceSetup {
    std::string pageLayout;
    DuiLib::WindowImplBase* mainWindow = nullptr;
    int keyCount = 0;
    int ledCount = 0;
    int catalogIndex = -1;
    bool powerCapable = false;
    int mousePreset = -1; // the mouse's logo LED (-1: none); mice only
    bool isMouse = false;
    std::string profileId;
    std::string folderName;
    CMpDevicePowerUI* powerPanel = nullptr;
    link::InterfaceEntry entry;
    int defaultsIndex = 0;
    std::string configName;
    // Screen size the settings blocks carry (the primary screen's).
    int screenWidth = 0;
    int screenHeight = 0;
};

// What the catalog's rows say of the device of page row pageRow, known by the
// key entry: layout, counts, folders and lighting resource. The caller adds
// the window, power panel, profile and screen size.
DeviceSetup CatalogSetup(int pageRow, const link::InterfaceEntry& key);

} // namespace zorvek
