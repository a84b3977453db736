#pragma once

#include "link/DeviceCatalog.h"

#include <array>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace DuiLib {
class CContainerUI;
class CControlUI;
class IDialogBuilderCallback;
class WindowImplBase;
} // namespace DuiLib

namespace zorvek {
class CDeviceOptionUI;
class CMpDevicePowerUI;
class CVanterUSBDevice;
} // namespace zorvek

namespace zorvek::core {

// The device classes, in the order of the device-page rows.
enum class DeviceClass { Mouse = 0, Keyboard = 1, MousePad = 2, Headset = 3 };
inline constexpr int kDeviceClasses = 4;

// One tab of the device strip and what it stands for. The index of a tab is
// its position in the strip ("device_select_layout").
struct DeviceTab {
    CDeviceOptionUI* tab = nullptr;
    CVanterUSBDevice* device = nullptr;
    CMpDevicePowerUI* power = nullptr;
    DeviceClass deviceClass = DeviceClass::Mouse;
    bool present = false;
    int pageIndex = -1;  // in "device_switch"
    int powerIndex = -1; // in "device_power_switch", -1 without a panel
    int kind = 0;
    int role = 0;
};

// The device manager of the main window: the live interface list the
// scanning thread fills, one device object (with its page, tab and power
// panel) per physical device, arrival, removal, switching between cable and
// receiver, reachability and the device strip. Everything but the live list
// (guarded by LiveLock) belongs to the user-interface thread.
class CDeviceManager {
public:
    // Hooks to the main window.
    struct Hooks {
        std::function<void()> closePopups;
        std::function<void()> stopMacroRecording;
        std::function<void()> bringForward;
        std::function<void()> closeSettings;
        std::function<std::string()> currentProfileId;
        // A tab was shown or hidden (the device list the user sees changed).
        std::function<void()> tabsChanged;
    };

    CDeviceManager(DuiLib::WindowImplBase& window, DuiLib::IDialogBuilderCallback& builder);
    ~CDeviceManager();
    CDeviceManager(const CDeviceManager&) = delete;
    CDeviceManager& operator=(const CDeviceManager&) = delete;

    void SetHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // The live list (a copy of the catalog's interface table).
    void ResetLiveList();
    link::LiveList& Live() { return m_live; }
    std::mutex& LiveLock() { return m_liveLock; }
    link::InterfaceEntry LiveEntry(int index) const;

    // Handlers of the scanning thread's and the tabs' messages.
    void OnInterfaceArrived(int liveIndex);
    void OnInterfaceRemoved(int liveIndex);
    void OnReachability(int tabIndex, bool reachable);

    // The strip.
    void ShowDeviceTab(int index, bool visible, bool select);
    void HideDeviceTab(int index);
    CVanterUSBDevice* CurrentDevice() const;
    // First present tab index (-1 when none) and the number of present tabs.
    std::pair<int, int> CountPresentTabs() const;
    int TabCount() const { return static_cast<int>(m_tabs.size()); }
    const DeviceTab& Tab(int index) const { return m_tabs[index]; }
    int TabIndexOf(const DuiLib::CControlUI* control) const;
    int SelectedTab() const;
    void SelectTab(int index);

    // Device objects of a class, in creation order.
    const std::vector<CVanterUSBDevice*>& Devices(DeviceClass c) const {
        return m_devices[static_cast<int>(c)];
    }
    void ForEachDevice(const std::function<void(CVanterUSBDevice&, DeviceClass)>& fn) const;

    void DestroyAllDevices();

    static const char* ClassName(DeviceClass c);
    // The language key of the name the strip shows for a device class.
    static const char* TabNameKey(DeviceClass c);

private:
    DuiLib::CContainerUI* Container(const char* name) const;
    // The entry a device object of entry is matched by.
    link::InterfaceEntry KeyEntry(const link::InterfaceEntry& entry) const;
    CVanterUSBDevice* FindDevice(const link::InterfaceEntry& key, DeviceClass* cls = nullptr) const;
    bool PartnerAttached(const link::InterfaceEntry& entry) const;
    bool CreateDevice(DeviceClass cls, int commandRow);
    void CommandArrival(int liveIndex, const link::InterfaceEntry& entry);
    void EventArrival(const link::InterfaceEntry& entry, bool arrived);
    void CommandRemoval(const link::InterfaceEntry& entry);
    void SwitchAttachment(const link::InterfaceEntry& entry);
    void ClearPowerHolds();
    int TabOf(const CVanterUSBDevice* device) const;
    void DestroyTab(int index);

    DuiLib::WindowImplBase& m_window;
    DuiLib::IDialogBuilderCallback& m_builder;
    Hooks m_hooks;
    link::LiveList m_live;
    mutable std::mutex m_liveLock;
    std::array<std::vector<CVanterUSBDevice*>, kDeviceClasses> m_devices;
    std::vector<DeviceTab> m_tabs;
};

// Class of the device an interface kind belongs to.
DeviceClass ClassOfKind(uint16_t kind);
bool IsCableKind(uint16_t kind);
bool SameCatalogEntry(const link::InterfaceEntry& a, const link::InterfaceEntry& b);

} // namespace zorvek::core
