#pragma once

#include "link/DeviceCatalog.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace DuiLib {
class CControlUI;
class WindowImplBase;
} // namespace DuiLib

namespace zorvek::link {
class CDeviceLink;
}

namespace zorvek {
class CDeviceOptionUI;
class CMpDevicePowerUI;
class CVanterUSBDevice;
} // namespace zorvek

// The operations of a device object the application layer uses, in one place.
namespace zorvek::core::dev {

// What the device manager hands a new device object, in the setters' order.
struct DeviceSetup {
    std::string pageLayout;
    DuiLib::WindowImplBase* mainWindow = nullptr;
    int keyCount = 0;
    int ledCount = 0;
    int catalogIndex = -1;
    bool powerCapable = false;
    int mousePreset = -1; // mice only
    bool isMouse = false;
    std::string profileId;
    std::string folderName;
    CMpDevicePowerUI* powerPanel = nullptr;
    link::InterfaceEntry entry;
    int defaultsIndex = 0;
    std::string configName;
    // Screen size the settings block carries (the primary screen's).
    int screenWidth = 0;
    int screenHeight = 0;
};

// What the catalog's rows say of the device of page row pageRow, known by
// the key entry: layout, counts, folders and lighting resource. The caller
// adds the window, power panel, profile and screen size.
DeviceSetup CatalogSetup(int pageRow, const link::InterfaceEntry& key);

CVanterUSBDevice* AsDevice(DuiLib::CControlUI* control);
DuiLib::CControlUI* AsControl(CVanterUSBDevice* device);
void Setup(CVanterUSBDevice& device, const DeviceSetup& setup);
void AttachTab(CVanterUSBDevice& device, CDeviceOptionUI* tab);

link::CDeviceLink& CommandLink(CVanterUSBDevice& device);
const link::InterfaceEntry& Entry(const CVanterUSBDevice& device);
void SetEntry(CVanterUSBDevice& device, const link::InterfaceEntry& entry);
bool PowerCapable(const CVanterUSBDevice& device);
void SetPowerHold(CVanterUSBDevice& device, bool hold);
void QueryPower(CVanterUSBDevice& device);
void OnConnect(CVanterUSBDevice& device);

// Event channel (kind: the attachment's kind, which picks the thread).
bool EventOpen(CVanterUSBDevice& device, int kind);
void OpenEvent(CVanterUSBDevice& device, const std::string& path, int kind);
void EventGone(CVanterUSBDevice& device, int kind);

void SetLightControl(CVanterUSBDevice& device, bool on);
void SetPreviewVisible(CVanterUSBDevice& device, bool on);
void SetSyncLighting(CVanterUSBDevice& device, bool on);
// The lighting panel learns whether several devices are shown.
void SetMultiDevice(CVanterUSBDevice& device, bool many);

// Lighting state as four words (mode byte in the low byte of word 0).
std::array<uint32_t, 4> GetLightState(CVanterUSBDevice& device);
void SetLightState(CVanterUSBDevice& device, const std::array<uint32_t, 4>& state);
void SaveProfile(CVanterUSBDevice& device);

void FeedSpectrum(CVanterUSBDevice& device, const std::vector<int32_t>& values);
void FeedLevels(CVanterUSBDevice& device, const std::vector<int32_t>& values);

} // namespace zorvek::core::dev
