/*
 * Gives the application layer one interface to device objects through thin free functions that
 * forward to CVanterUSBDevice members. CatalogSetup reads the page and layout tables at the same
 * row and copies their layout, counts, type name, defaults index and lighting resource into a
 * DeviceSetup. Setup then applies every field through setters in a fixed order, ending with
 * BindLayout. Controls become devices through dynamic_cast, and devices become controls by
 * implicit upcast. The spectrum and level feeds convert integer samples into float arrays for the
 * device.
 */
#include "core/DeviceCalls.h"

#include "devices/CVanterMouseDevice.h"
#include "devices/CVanterUSBDevice.h"
#include "lighting/CLightControlUI.h"
#include "lighting/LightHandlers.h"
#include "ui/CDeviceOptionUI.h"

namespace zorvek::core::dev {

DeviceSetup CatalogSetup(int pageRow, const link::InterfaceEntry& key) {
    // pageRow indexes both tables directly, so it must be a valid row of each, and row N of one
    // table must describe the same device as row N of the other.
    const auto row = static_cast<size_t>(pageRow);
    const link::DevicePageEntry& page = link::DeviceCatalog::DevicePageTable()[row];
    const link::DeviceLayoutEntry& layout = link::DeviceCatalog::DeviceLayoutTable()[row];
    DeviceSetup setup;
    setup.pageLayout = layout.pageLayout;
    setup.keyCount = layout.keyCount;
    setup.ledCount = layout.ledCount;
    setup.catalogIndex = pageRow;
    // Any nonzero wireless flag in the layout row counts as power-capable.
    setup.powerCapable = layout.wirelessCapable != 0;
    setup.isMouse = page.kind == link::kKindMouse;
    setup.mousePreset = layout.mousePreset;
    setup.folderName = page.typeName;
    // The key entry the device was found by is kept as its catalog entry.
    setup.entry = key;
    setup.defaultsIndex = page.defaultDataIndex;
    setup.configName = layout.lightingResource;
    return setup;
}

CVanterUSBDevice* AsDevice(DuiLib::CControlUI* control) {
    // Returns null for any control that is not a device object.
    return dynamic_cast<CVanterUSBDevice*>(control);
}

DuiLib::CControlUI* AsControl(CVanterUSBDevice* device) {
    return device;
}

void Setup(CVanterUSBDevice& device, const DeviceSetup& setup) {
    device.SetPageLayout(setup.pageLayout);
    device.SetMainWindow(setup.mainWindow);
    device.SetKeyCount(setup.keyCount);
    device.SetLedCount(setup.ledCount);
    device.SetCatalogIndex(setup.catalogIndex);
    device.SetPowerCapable(setup.powerCapable);
    // The logo LED index is set only when the object really is a mouse device and the setup also
    // says mouse, so mousePreset is ignored otherwise.
    if (auto* mouse = dynamic_cast<CVanterMouseDevice*>(&device); mouse && setup.isMouse)
        mouse->SetLogoLedIndex(setup.mousePreset);
    device.SetProfileId(setup.profileId);
    device.SetFolderName(setup.folderName);
    device.SetPowerPanel(setup.powerPanel);
    device.SetCatalogEntry(setup.entry);
    device.SetDefaultsIndex(setup.defaultsIndex);
    device.SetConfigName(setup.configName);
    device.SetScreenSize(setup.screenWidth, setup.screenHeight);
    // BindLayout runs after every field above is set.
    device.BindLayout();
}

void AttachTab(CVanterUSBDevice& device, CDeviceOptionUI* tab) {
    device.SetDeviceTab(tab);
}

link::CDeviceLink& CommandLink(CVanterUSBDevice& device) {
    return device.Link();
}

const link::InterfaceEntry& Entry(const CVanterUSBDevice& device) {
    return device.GetCatalogEntry();
}

void SetEntry(CVanterUSBDevice& device, const link::InterfaceEntry& entry) {
    device.SetCatalogEntry(entry);
}

bool PowerCapable(const CVanterUSBDevice& device) {
    return device.IsPowerCapable();
}

void SetPowerHold(CVanterUSBDevice& device, bool hold) {
    device.SetPowerQueryHold(hold);
}

void QueryPower(CVanterUSBDevice& device) {
    device.QueryPower();
}

void OnConnect(CVanterUSBDevice& device) {
    device.OnConnect();
}

bool EventOpen(CVanterUSBDevice& device, int kind) {
    return device.IsEventChannelOpen(kind);
}

void OpenEvent(CVanterUSBDevice& device, const std::string& path, int kind) {
    device.OpenEventChannel(path, kind);
}

void EventGone(CVanterUSBDevice& device, int kind) {
    device.CloseEventChannel(kind);
}

void SetLightControl(CVanterUSBDevice& device, bool on) {
    device.SetLightControl(on);
}

void SetPreviewVisible(CVanterUSBDevice& device, bool on) {
    device.SetPreviewVisible(on);
}

void SetSyncLighting(CVanterUSBDevice& device, bool on) {
    device.SetSyncLighting(on);
}

void SetMultiDevice(CVanterUSBDevice& device, bool many) {
    // A device without a lighting panel is left unchanged.
    if (lighting::CLightControlUI* panel = lighting::PanelOf(device))
        panel->SetSameModeAllowed(many);
}

std::array<uint32_t, 4> GetLightState(CVanterUSBDevice& device) {
    // The words start at zero and are filled through LightStateWords's out parameters.
    std::array<uint32_t, 4> words{};
    device.LightStateWords(words[0], words[1], words[2], words[3]);
    return words;
}

void SetLightState(CVanterUSBDevice& device, const std::array<uint32_t, 4>& state) {
    device.SetLightState(state[0], state[1], state[2], state[3]);
}

void SaveProfile(CVanterUSBDevice& device) {
    device.SaveProfile();
}

void FeedSpectrum(CVanterUSBDevice& device, const std::vector<int32_t>& values) {
    // Each int32 becomes a float, which holds integers exactly only up to 2^24; 16777217, for
    // example, becomes 16777216. The buffer lives only for the duration of the call.
    std::vector<float> floats(values.begin(), values.end());
    device.FeedSpectrum(floats.data(), static_cast<int>(floats.size()));
}

void FeedLevels(CVanterUSBDevice& device, const std::vector<int32_t>& values) {
    // Converted the same way as FeedSpectrum's samples before being passed on.
    std::vector<float> floats(values.begin(), values.end());
    device.FeedLevels(floats.data(), static_cast<int>(floats.size()));
}

} // namespace zorvek::core::dev
