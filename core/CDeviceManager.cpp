/*
 * Keeps one device object per physical device. Each object's page, strip tab and power panel are
 * built from catalog rows the first time one of its interfaces arrives. The scanning thread fills
 * the live list under m_liveLock. The arrival and removal handlers send command-role interfaces to
 * CommandArrival or CommandRemoval, which open or close the HID link and show or hide the tab, and
 * other roles to EventArrival. When the other attachment of the same device is still connected,
 * SwitchAttachment moves the link between the wired and receiver channels instead. ShowDeviceTab
 * is where the present flags, the no-device label, lighting sync and the tabsChanged hook are
 * updated. DestroyTab keeps each DeviceTab's page and power indices in step with the containers.
 */
#include "core/CDeviceManager.h"

#include "common/Log.h"
#include "devices/CVanterUSBDevice.h"
#include "devices/DeviceSetup.h"
#include "lighting/CLightControlUI.h"
#include "lighting/LightHandlers.h"
#include "link/CDeviceLink.h"
#include "ui/CContainerUI.h"
#include "ui/CDeviceOptionUI.h"
#include "ui/CDialogBuilder.h"
#include "ui/CMpDevicePowerUI.h"
#include "ui/COptionUI.h"
#include "ui/CTabLayoutUI.h"
#include "ui/CUiBackend.h"
#include "ui/WindowImplBase.h"

#include <chrono>
#include <thread>

namespace zorvek::core {

using link::DeviceCatalog;
using link::InterfaceEntry;

namespace {

// Names of controls in the main window layout, looked up through the paint manager on every use.
constexpr const char* kStrip = "device_select_layout";
constexpr const char* kPages = "device_switch";
constexpr const char* kPowers = "device_power_switch";
constexpr const char* kNoDevice = "No_device_Link";
constexpr const char* kPowerLayout = "XML\\CustomControlXML\\MpDevicePower.xml";
// The connect timer is armed once a command channel opens. The reach timer is armed after a
// wireless connect.
constexpr int kConnectTimerMs = 500;
constexpr int kReachTimerMs = 2000;
// Wireless wait: at most 26 queries with a 50 ms sleep after each failed one, so about 1.3 s in
// the worst case.
constexpr int kWirelessTries = 26;
constexpr int kWirelessRetryMs = 50;

// There is no bounds check; callers pass catalog row indices or indices already checked against
// RowCount.
const InterfaceEntry& Row(int row) {
    return DeviceCatalog::InterfaceTable()[static_cast<size_t>(row)];
}

int RowCount() {
    return static_cast<int>(DeviceCatalog::InterfaceTable().size());
}

DuiLib::COptionUI* SelectOption(CDeviceOptionUI* tab) {
    return tab ? dynamic_cast<DuiLib::COptionUI*>(tab->FindControl("device_select")) : nullptr;
}

} // namespace

// Any kind not listed, including unknown kinds, counts as a mouse.
DeviceClass ClassOfKind(uint16_t kind) {
    switch (kind) {
    case link::kKindKeyboard:
    case link::kKindKeyboardReceiver:
        return DeviceClass::Keyboard;
    case link::kKindMousePad:
        return DeviceClass::MousePad;
    case link::kKindHeadset:
        return DeviceClass::Headset;
    default:
        return DeviceClass::Mouse;
    }
}

// Only the plain mouse and keyboard kinds are cable attachments; receiver kinds are not.
bool IsCableKind(uint16_t kind) {
    return kind == link::kKindMouse || kind == link::kKindKeyboard;
}

// Compares the identifying fields only; path and connected state are not compared, so a live entry
// matches the catalog row it was copied from.
bool SameCatalogEntry(const InterfaceEntry& a, const InterfaceEntry& b) {
    return a.vendorId == b.vendorId && a.productId == b.productId &&
           a.interfaceNumber == b.interfaceNumber && a.collectionNumber == b.collectionNumber &&
           a.kind == b.kind && a.role == b.role && a.usagePage == b.usagePage && a.usage == b.usage;
}

// Both tables are indexed by the DeviceClass value, so their order must stay Mouse, Keyboard,
// MousePad, Headset.
const char* CDeviceManager::TabNameKey(DeviceClass c) {
    static const char* const keys[] = {"ms_device_name_text", "kb_device_name_text",
                                       "mp_device_name_text", "hd_device_name_text"};
    return keys[static_cast<int>(c)];
}

const char* CDeviceManager::ClassName(DeviceClass c) {
    static const char* const names[] = {"mouse", "keyboard", "mouse pad", "headset"};
    return names[static_cast<int>(c)];
}

CDeviceManager::CDeviceManager(DuiLib::WindowImplBase& window,
                               DuiLib::IDialogBuilderCallback& builder)
    : m_window(window), m_builder(builder) {
    // Fills the live list before any arrival can be handled.
    ResetLiveList();
}

CDeviceManager::~CDeviceManager() = default;

void CDeviceManager::ResetLiveList() {
    std::lock_guard lock(m_liveLock);
    m_live = DeviceCatalog::MakeLiveList();
}

// Returns a copy so that nothing refers into the list after the lock is released. An out-of-range
// index yields a default entry.
InterfaceEntry CDeviceManager::LiveEntry(int index) const {
    std::lock_guard lock(m_liveLock);
    if (index < 0 || index >= static_cast<int>(m_live.size()))
        return {};
    return m_live[static_cast<size_t>(index)];
}

DuiLib::CContainerUI* CDeviceManager::Container(const char* name) const {
    return dynamic_cast<DuiLib::CContainerUI*>(m_window.GetPaintManager().FindControl(name));
}

// Linear search over every class, reporting the class through cls when asked.
CVanterUSBDevice* CDeviceManager::FindDevice(const InterfaceEntry& key, DeviceClass* cls) const {
    for (int c = 0; c < kDeviceClasses; ++c) {
        for (CVanterUSBDevice* device : m_devices[c]) {
            if (SameCatalogEntry(device->GetCatalogEntry(), key)) {
                if (cls)
                    *cls = static_cast<DeviceClass>(c);
                return device;
            }
        }
    }
    return nullptr;
}

// True when the other attachment of the same device (the catalog's mutual partner row) is
// connected with a path. This tells a switch between cable and receiver apart from a first arrival
// or a full removal.
bool CDeviceManager::PartnerAttached(const InterfaceEntry& entry) const {
    int row = DeviceCatalog::FindInterface(entry.vendorId, entry.productId, entry.kind, entry.role);
    int partner = row < 0 ? -1 : DeviceCatalog::MutualPartner(row);
    if (partner < 0)
        return false;
    InterfaceEntry other = LiveEntry(partner);
    return other.connected != 0 && !other.path.empty();
}

// The range is checked against the catalog table because the live list is a copy of it.
void CDeviceManager::OnInterfaceArrived(int liveIndex) {
    if (liveIndex < 0 || liveIndex >= RowCount())
        return;
    InterfaceEntry entry = LiveEntry(liveIndex);
    // The entry is a copy taken under the lock, so a removal that came in between shows up here as
    // not connected.
    if (!entry.connected)
        return; // gone again before we got here
    int row = DeviceCatalog::FindInterface(entry.vendorId, entry.productId, entry.kind,
                                           link::kRoleCommand);
    // KeyRow maps the interface to the row its device object is known by, so a receiver and its
    // cable share one device.
    int key = DeviceCatalog::KeyRow(liveIndex);
    DeviceClass cls = ClassOfKind(entry.kind);
    // A device is created only when the catalog has a command row for this vendor, product and
    // kind, and no device matches the key row yet.
    if (row >= 0 && key >= 0 && !FindDevice(Row(key))) {
        if (cls == DeviceClass::Keyboard)
            ZLOG_TRACE("devices", "添加一个键盘设备");
        else if (cls == DeviceClass::Mouse)
            ZLOG_TRACE("devices", "添加一个鼠标设备");
        else if (cls == DeviceClass::MousePad || cls == DeviceClass::Headset)
            ZLOG_TRACE("devices", "添加一个鼠标垫设备");
        CreateDevice(cls, row);
    }
    if (entry.role == link::kRoleCommand)
        CommandArrival(liveIndex, entry);
    else
        EventArrival(entry, true);

    if (DuiLib::CControlUI* none = m_window.GetPaintManager().FindControl(kNoDevice))
        none->SetVisible(CountPresentTabs().second == 0);
    ClearPowerHolds();
    if (m_hooks.bringForward)
        m_hooks.bringForward();
}

// Fails without side effects when no page row exists or a container is missing. If a build fails,
// all three built controls are deleted, since none has been added to a container yet.
bool CDeviceManager::CreateDevice(DeviceClass cls, int commandRow) {
    const InterfaceEntry& row = Row(commandRow);
    uint16_t vendor = row.vendorId, product = row.productId, kind = row.kind;
    int key = DeviceCatalog::KeyRow(commandRow);
    // Example: for a receiver whose key row is its mouse's cable row, the page is chosen by the
    // mouse's vendor, product and kind.
    if (DeviceCatalog::IsReceiverKind(kind) && key != commandRow) {
        // A receiver shows the device of its cable attachment.
        vendor = Row(key).vendorId;
        product = Row(key).productId;
        kind = Row(key).kind;
    }
    int pageRow = DeviceCatalog::FindDevicePage(vendor, product, kind, link::kRoleCommand);
    if (pageRow < 0) {
        ZLOG_DEBUG("devices", "no page for %04x:%04x kind %d", vendor, product, kind);
        return false;
    }
    const link::DevicePageEntry& page = DeviceCatalog::DevicePageTable()[pageRow];
    // The page table and the layout table share the row index pageRow.
    const link::DeviceLayoutEntry& layout = DeviceCatalog::DeviceLayoutTable()[pageRow];
    DuiLib::CPaintManagerUI* pm = &m_window.GetPaintManager();
    DuiLib::CContainerUI* strip = Container(kStrip);
    DuiLib::CContainerUI* pages = Container(kPages);
    DuiLib::CContainerUI* powers = Container(kPowers);
    if (!strip || !pages || !powers)
        return false;

    DuiLib::CDialogBuilder builder;
    auto* power = dynamic_cast<CMpDevicePowerUI*>(builder.Create(kPowerLayout, &m_builder, pm));
    auto* tab = dynamic_cast<CDeviceOptionUI*>(
        DuiLib::CDialogBuilder().Create(page.optionLayout, &m_builder, pm));
    DuiLib::CControlUI* pageRoot =
        DuiLib::CDialogBuilder().Create(layout.pageLayout, &m_builder, pm);
    // The page root must itself be the device object; any other type counts as a failed build.
    CVanterUSBDevice* device = dynamic_cast<CVanterUSBDevice*>(pageRoot);
    if (!power || !tab || !device) {
        ZLOG_WARN("devices", "the %s page could not be built", ClassName(cls));
        delete power;
        delete tab;
        delete pageRoot;
        return false;
    }
    // The panel is added now so that GetItemIndex gives its position below.
    powers->Add(power);

    // The device is known by its key entry from the start, so that the
    // arrival that follows finds it also when its receiver came first.
    DeviceSetup setup = CatalogSetup(pageRow, Row(key >= 0 ? key : commandRow));
    setup.mainWindow = &m_window;
    setup.profileId = m_hooks.currentProfileId ? m_hooks.currentProfileId() : std::string();
    setup.powerPanel = power;
    const DuiLib::DuiSize screen = DuiLib::CUiBackend::Get().ScreenSize();
    setup.screenWidth = screen.cx;
    setup.screenHeight = screen.cy;
    device->Configure(setup);
    // The window's settings writes go to the device's own writer thread.
    device->WriteApart();

    pages->Add(pageRoot);
    m_devices[static_cast<int>(cls)].push_back(device);

    strip->Add(tab);
    DeviceTab record;
    record.tab = tab;
    record.device = device;
    record.power = power;
    record.deviceClass = cls;
    record.present = false;
    // The page was just appended, so its index is the last one. DestroyTab adjusts it when an
    // earlier page is removed.
    record.pageIndex = pages->GetCount() - 1;
    record.powerIndex = powers->GetItemIndex(power);
    record.kind = page.kind;
    record.role = page.role;
    tab->BindTab(kPages, record.pageIndex);
    tab->SetDeviceType(page.kind, 0);
    // A new tab stays hidden and not present until a channel opens or reachability is reported.
    tab->SetVisible(false);
    // The strip names every device alike, by its kind in the interface
    // language (a language key the label translates).
    tab->SetDeviceIndex(static_cast<int>(m_tabs.size()), TabNameKey(cls));
    // The battery shows once the device reports its power (a device that
    // reports none shows none).
    power->SetPowerKind(page.kind, 0);
    power->ShowPowerLayout(false);
    tab->SetDevice(device);
    device->SetDeviceTab(tab);
    m_tabs.push_back(record);
    return true;
}

// If the partner attachment is still attached, the device is already handled. A cable arrival
// switches the link to the cable, and a receiver arrival changes nothing.
void CDeviceManager::CommandArrival(int liveIndex, const InterfaceEntry& entry) {
    if (PartnerAttached(entry)) {
        if (IsCableKind(entry.kind))
            SwitchAttachment(entry);
        return;
    }
    int key = DeviceCatalog::KeyRow(liveIndex);
    CVanterUSBDevice* device = key >= 0 ? FindDevice(Row(key)) : nullptr;
    if (!device)
        return;
    link::CDeviceLink& link = device->Link();
    bool receiver = DeviceCatalog::IsReceiverKind(entry.kind);
    if (!link.IsOpen()) {
        // The transfer lock is held while the channel opens, so no transfer runs on a half-opened
        // link.
        std::lock_guard lock(link.TransferLock());
        link::CHidChannel& channel = receiver ? link.ReceiverChannel() : link.WiredChannel();
        if (channel.Open(entry.path, true, true)) {
            link.SetOpen(true);
            link.SetMode(receiver ? link::kModeReceiver : link::kModeWired);
            device->SetCatalogEntry(Row(key));
        } else {
            ZLOG_WARN("devices", "cannot open %s (error %d)", entry.path.c_str(),
                      channel.LastError());
        }
    }
    int tab = TabOf(device);
    if (tab < 0 || !link.IsOpen())
        return;
    bool anyPresent = CountPresentTabs().second > 0;
    // A plain receiver arrival does not show the tab. The tab waits for the reachability report
    // after the connect. Other arrivals show it at once and select it only if no tab was present.
    if (IsCableKind(entry.kind) || !receiver)
        ShowDeviceTab(tab, true, !anyPresent);
    m_tabs[tab].tab->ArmTimer(CDeviceOptionUI::kTimerConnect, kConnectTimerMs);
}

// Devices are matched by vendor, product and kind of the key row within the entry's class. The
// first device whose event channel is in the other state is changed and the loop stops; devices
// already in the wanted state are skipped.
void CDeviceManager::EventArrival(const InterfaceEntry& entry, bool arrived) {
    int row = DeviceCatalog::FindInterface(entry.vendorId, entry.productId, entry.kind, entry.role);
    int key = row < 0 ? -1 : DeviceCatalog::KeyRow(row);
    if (key < 0)
        return;
    const InterfaceEntry& k = Row(key);
    for (CVanterUSBDevice* device : m_devices[static_cast<int>(ClassOfKind(entry.kind))]) {
        const InterfaceEntry& own = device->GetCatalogEntry();
        if (own.vendorId != k.vendorId || own.productId != k.productId || own.kind != k.kind)
            continue;
        if (arrived && !device->IsEventChannelOpen(entry.kind)) {
            device->OpenEventChannel(entry.path, entry.kind);
            return;
        }
        if (!arrived && device->IsEventChannelOpen(entry.kind)) {
            device->CloseEventChannel(entry.kind);
            return;
        }
    }
}

// Routes by role in the same way as arrival, with arrived set to false for event interfaces.
void CDeviceManager::OnInterfaceRemoved(int liveIndex) {
    if (liveIndex < 0 || liveIndex >= RowCount())
        return;
    const InterfaceEntry& entry = Row(liveIndex);
    if (entry.role == link::kRoleCommand)
        CommandRemoval(entry);
    else
        EventArrival(entry, false);
}

// If the partner is still attached, a cable removal switches the link to the receiver. Otherwise
// both channels close, the device disconnects, both timers stop and the tab hides. The device
// object and tab stay for a later arrival.
void CDeviceManager::CommandRemoval(const InterfaceEntry& entry) {
    if (ClassOfKind(entry.kind) == DeviceClass::Mouse)
        ZLOG_TRACE("devices", "鼠标设备丢失");
    if (PartnerAttached(entry)) {
        if (IsCableKind(entry.kind))
            SwitchAttachment(entry);
        return;
    }
    int row = DeviceCatalog::FindInterface(entry.vendorId, entry.productId, entry.kind, entry.role);
    int key = row < 0 ? -1 : DeviceCatalog::KeyRow(row);
    CVanterUSBDevice* device = key >= 0 ? FindDevice(Row(key)) : nullptr;
    if (!device)
        return;
    link::CDeviceLink& link = device->Link();
    link.SetOpen(false);
    link.WiredChannel().Close();
    link.ReceiverChannel().Close();
    device->OnDisconnect();
    int tab = TabOf(device);
    if (tab >= 0) {
        m_tabs[tab].tab->StopTimer(CDeviceOptionUI::kTimerConnect);
        m_tabs[tab].tab->StopTimer(CDeviceOptionUI::kTimerReach);
        HideDeviceTab(tab);
    }
}

// The tab whose device is known by either this row or its partner is the one switched. The
// direction comes from the current link mode. Example: a cable plugged in while in receiver mode
// opens the wired channel on this row's path. A cable pulled while wired opens the receiver
// channel on the partner's path.
void CDeviceManager::SwitchAttachment(const InterfaceEntry& entry) {
    int row = DeviceCatalog::FindInterface(entry.vendorId, entry.productId, entry.kind, entry.role);
    int partner = row < 0 ? -1 : DeviceCatalog::MutualPartner(row);
    if (partner < 0)
        return;
    CVanterUSBDevice* device = nullptr;
    int tab = -1;
    for (int i = 0; i < TabCount() && !device; ++i) {
        const InterfaceEntry& own = m_tabs[i].device->GetCatalogEntry();
        if (SameCatalogEntry(own, Row(row)) || SameCatalogEntry(own, Row(partner))) {
            device = m_tabs[i].device;
            tab = i;
        }
    }
    if (!device)
        return;
    link::CDeviceLink& link = device->Link();
    bool wasReceiver = link.IsReceiverMode();
    std::string path = LiveEntry(wasReceiver ? row : partner).path;
    bool opened;
    {
        std::lock_guard lock(link.TransferLock());
        link.SetOpen(false);
        link::CHidChannel& channel = wasReceiver ? link.WiredChannel() : link.ReceiverChannel();
        channel.Close();
        // An empty path, meaning the partner left in the meantime, counts as a failed open and
        // leaves the link closed.
        opened = !path.empty() && channel.Open(path, true, true);
    }
    ZLOG_TRACE("devices", "switch to %s: %s", wasReceiver ? "cable" : "receiver",
               opened ? "open" : "failed");
    if (!opened)
        return;
    link.SetOpen(true);
    bool powerCapable = device->Setup().powerCapable;
    CDeviceOptionUI* tabUi = m_tabs[tab].tab;
    if (!wasReceiver) {
        link.SetMode(link::kModeReceiver);
        // Waiting for the wireless device, its power and the connect's reads
        // run on the tab's worker; the device connects on this thread after.
        bool queued = tabUi->WorkThen(
            [device, powerCapable] {
                link::CDeviceLink& on = device->Link();
                if (powerCapable) {
                    for (int attempt = 1; attempt <= kWirelessTries && !on.QueryWireless();
                         ++attempt) {
                        if (attempt < kWirelessTries)
                            ZLOG_TRACE("devices", "获取2.4G模式失败");
                        std::this_thread::sleep_for(std::chrono::milliseconds(kWirelessRetryMs));
                    }
                    ZLOG_TRACE("devices", "获取2");
                    device->QueryPower();
                }
                on.Begin();
                static_cast<IDeviceTabTarget*>(device)->TabConnectAhead();
            },
            [tabUi, device](IDeviceTabTarget&) {
                tabUi->ArmTimer(CDeviceOptionUI::kTimerReach, kReachTimerMs);
                device->OnConnect();
            });
        // A switch still under way: the connect timer connects in the mode
        // the link has now.
        if (!queued)
            tabUi->ArmTimer(CDeviceOptionUI::kTimerConnect, kConnectTimerMs);
    } else {
        link.SetMode(link::kModeWired);
        tabUi->ArmTimer(CDeviceOptionUI::kTimerConnect, kConnectTimerMs);
        // Marks the wired device reachable at once (lParam 1); OnReachability then shows its tab.
        m_window.SendMessage(CDeviceOptionUI::kMsgReachability, static_cast<uintptr_t>(tab), 1);
        if (powerCapable)
            tabUi->WorkThen([device] { device->QueryPower(); }, [](IDeviceTabTarget&) {});
    }
    // Called after each successful switch in either direction.
    if (m_hooks.closeSettings)
        m_hooks.closeSettings();
}

void CDeviceManager::OnReachability(int tabIndex, bool reachable) {
    if (tabIndex < 0 || tabIndex >= TabCount())
        return;
    if (!reachable) {
        HideDeviceTab(tabIndex);
        ZLOG_TRACE("devices", "2.4gcesvdfherhue 1");
        return;
    }
    // A reachable tab that is already present is left as it is, so its selection does not change.
    if (!m_tabs[tabIndex].present)
        ShowDeviceTab(tabIndex, true, CountPresentTabs().second == 0);
}

// With select set, the tab's page, power panel and option are chosen. It then recounts present and
// synced tabs to update the no-device label and the lighting state. When no tab is present, both
// containers fall back to item 0.
void CDeviceManager::ShowDeviceTab(int index, bool visible, bool select) {
    if (index < 0 || index >= TabCount())
        return;
    DeviceTab& t = m_tabs[index];
    t.present = visible;
    t.tab->SetVisible(visible);
    if (select) {
        if (auto* pages = dynamic_cast<DuiLib::CTabLayoutUI*>(Container(kPages)))
            pages->SelectItem(t.pageIndex);
        if (auto* powers = dynamic_cast<DuiLib::CTabLayoutUI*>(Container(kPowers))) {
            // The power switch is hidden for a tab without a panel (powerIndex -1).
            powers->SetVisible(t.powerIndex >= 0);
            if (t.powerIndex >= 0)
                powers->SelectItem(t.powerIndex);
        }
        if (DuiLib::COptionUI* option = SelectOption(t.tab))
            option->Selected(true, false);
    } else if (!visible) {
        if (DuiLib::COptionUI* option = SelectOption(t.tab))
            option->Selected(false, false);
    }
    int present = 0, synced = 0;
    for (const DeviceTab& other : m_tabs) {
        if (!other.present)
            continue;
        ++present;
        if (other.tab->IsSync())
            ++synced;
    }
    if (DuiLib::CControlUI* none = m_window.GetPaintManager().FindControl(kNoDevice))
        none->SetVisible(present == 0);
    if (present == 0) {
        if (auto* powers = dynamic_cast<DuiLib::CTabLayoutUI*>(Container(kPowers)))
            powers->SelectItem(0);
        if (auto* pages = dynamic_cast<DuiLib::CTabLayoutUI*>(Container(kPages)))
            pages->SelectItem(0);
    }
    // Same-mode lighting is allowed only with two or more present devices; with one or none, sync
    // lighting is switched off on every device.
    bool many = present > 1;
    ForEachDevice([many](CVanterUSBDevice& device, DeviceClass) {
        if (lighting::CLightControlUI* panel = lighting::PanelOf(device))
            panel->SetSameModeAllowed(many);
        if (!many)
            device.SetSyncLighting(false);
    });
    // Sync needs at least two synced tabs, so a single remaining sync flag is cleared.
    if (synced <= 1) {
        for (DeviceTab& other : m_tabs) {
            if (other.tab->IsSync())
                other.tab->SetSync(false);
        }
    }
    if (m_hooks.tabsChanged)
        m_hooks.tabsChanged();
}

// If the hidden tab was present and selected, popups close and macro recording stops. The present
// tab with the lowest index is then selected in its place.
void CDeviceManager::HideDeviceTab(int index) {
    if (index < 0 || index >= TabCount())
        return;
    DeviceTab& t = m_tabs[index];
    int other = -1;
    if (t.present && t.tab->IsSelected()) {
        if (m_hooks.closePopups)
            m_hooks.closePopups();
        if (m_hooks.stopMacroRecording)
            m_hooks.stopMacroRecording();
        for (int i = 0; i < TabCount() && other < 0; ++i) {
            if (i != index && m_tabs[i].present)
                other = i;
        }
    }
    ShowDeviceTab(index, false, false);
    if (other >= 0)
        ShowDeviceTab(other, true, true);
}

// Only a present, selected tab counts; otherwise the result is null.
CVanterUSBDevice* CDeviceManager::CurrentDevice() const {
    int selected = SelectedTab();
    return selected >= 0 ? m_tabs[selected].device : nullptr;
}

int CDeviceManager::SelectedTab() const {
    for (int i = 0; i < TabCount(); ++i) {
        if (m_tabs[i].present && m_tabs[i].tab->IsSelected())
            return i;
    }
    return -1;
}

void CDeviceManager::SelectTab(int index) {
    if (index >= 0 && index < TabCount() && m_tabs[index].present)
        ShowDeviceTab(index, true, true);
}

std::pair<int, int> CDeviceManager::CountPresentTabs() const {
    int first = -1, count = 0;
    for (int i = 0; i < TabCount(); ++i) {
        if (!m_tabs[i].present)
            continue;
        if (first < 0)
            first = i;
        ++count;
    }
    return {first, count};
}

// Walks up the parents, so a control inside a tab resolves to that tab's index.
int CDeviceManager::TabIndexOf(const DuiLib::CControlUI* control) const {
    for (; control; control = control->GetParent()) {
        for (int i = 0; i < TabCount(); ++i) {
            if (m_tabs[i].tab == control)
                return i;
        }
    }
    return -1;
}

int CDeviceManager::TabOf(const CVanterUSBDevice* device) const {
    for (int i = 0; i < TabCount(); ++i) {
        if (m_tabs[i].device == device)
            return i;
    }
    return -1;
}

// Visits classes in enum order, and the devices of each class in creation order.
void CDeviceManager::ForEachDevice(
    const std::function<void(CVanterUSBDevice&, DeviceClass)>& fn) const {
    for (int c = 0; c < kDeviceClasses; ++c) {
        for (CVanterUSBDevice* device : m_devices[c])
            fn(*device, static_cast<DeviceClass>(c));
    }
}

// Only power-capable mice and keyboards have their power query hold cleared.
void CDeviceManager::ClearPowerHolds() {
    ForEachDevice([](CVanterUSBDevice& device, DeviceClass c) {
        if ((c == DeviceClass::Mouse || c == DeviceClass::Keyboard) && device.Setup().powerCapable)
            device.SetPowerQueryHold(false);
    });
}

void CDeviceManager::DestroyTab(int index) {
    // The record is copied because it is erased from m_tabs before its controls are removed.
    DeviceTab t = m_tabs[index];
    link::CDeviceLink& link = t.device->Link();
    link.SetOpen(false);
    link.WiredChannel().Close();
    link.ReceiverChannel().Close();
    auto& list = m_devices[static_cast<int>(t.deviceClass)];
    std::erase(list, t.device);
    m_tabs.erase(m_tabs.begin() + index);
    if (DuiLib::CContainerUI* strip = Container(kStrip))
        strip->Remove(t.tab);
    if (DuiLib::CContainerUI* pages = Container(kPages))
        pages->Remove(t.device);
    if (DuiLib::CContainerUI* powers = Container(kPowers))
        powers->Remove(t.power);
    // The tabs behind the removed one move up by one page and one panel.
    for (DeviceTab& other : m_tabs) {
        if (other.pageIndex > t.pageIndex)
            --other.pageIndex;
        if (t.powerIndex >= 0 && other.powerIndex > t.powerIndex)
            --other.powerIndex;
        other.tab->BindTab(kPages, other.pageIndex);
    }
}

// Always removes the last tab, so the tabs in front of it keep their indices.
void CDeviceManager::DestroyAllDevices() {
    while (!m_tabs.empty())
        DestroyTab(TabCount() - 1);
}

} // namespace zorvek::core
