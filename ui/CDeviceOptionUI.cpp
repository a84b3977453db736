#include "ui/CDeviceOptionUI.h"

#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CUiBackend.h"
#include "ui/IDeviceTabTarget.h"
#include "ui/IEventLoop.h"
#include "ui/WindowImplBase.h"

#include <algorithm>

namespace zorvek {

using namespace DuiLib;

namespace {

constexpr const char* kSelect = "device_select";
constexpr const char* kSync = "synchro_device_select";
constexpr const char* kName = "device_select_name";

// Kinds of the reads the tab's worker runs.
constexpr int kJobReach = 0;
constexpr int kJobPower = 1;
constexpr int kJobSync = 2;
constexpr int kJobConnect = 3;
constexpr int kJobSwitch = 4;
// How many times a read ahead is made again when a write made it stale.
constexpr int kAheadRereads = 2;

// Image prefix and name key per device kind; null prefix: nothing changes.
struct KindImages {
    const char* prefix;
    const char* nameKey;
};

KindImages ImagesFor(int kind, int subType) {
    switch (kind) {
    case 1:
        return {"kb_", "kb_device_name_text"};
    case 2:
        return {"ms_", "ms_device_name_text"};
    case 3:
        if (subType == 0)
            return {"hard_mp_", "hard_mp_device_name_text"};
        if (subType == 1)
            return {"soft_mp_", "soft_mp_device_name_text"};
        return {nullptr, nullptr};
    case 4:
    case 7:
        return {"hd_", "hd_device_name_text"};
    case 5:
        return {"hub_", "hub_device_name_text"};
    default:
        return {"unknow_", "unknow_device_name_text"};
    }
}

} // namespace

CDeviceOptionUI::~CDeviceOptionUI() {
    m_worker.reset();
    if (m_pManager)
        m_pManager->KillTimer(this);
    if (IDeviceTabTarget* device = Target())
        device->TabGone(this);
    if (m_pListening)
        m_pListening->RemoveNotifier(this);
}

void CDeviceOptionUI::SetDevice(CControlUI* device) {
    if (device != m_pDevice)
        WaitForDeviceWork();
    m_pDevice = device;
    m_target = dynamic_cast<IDeviceTabTarget*>(device);
}

void CDeviceOptionUI::WaitForDeviceWork() {
    if (m_worker)
        m_worker->Quiesce();
}

void* CDeviceOptionUI::GetInterface(const CDuiString& name) {
    if (name == kClassName)
        return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

bool CDeviceOptionUI::Activate() {
    if (!CControlUI::Activate())
        return false;
    CControlUI::Notify(notify::kSelectChanged);
    return true;
}

void CDeviceOptionUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
    if (m_pListening && m_pListening != manager) {
        m_pListening->RemoveNotifier(this);
        m_pListening = nullptr;
    }
    CHorizontalLayoutUI::SetManager(manager, parent, init);
    // Listens to the notifications of whichever window holds it.
    if (manager && init && !m_pListening) {
        m_pListening = manager;
        m_pListening->AddNotifier(this);
    }
}

void CDeviceOptionUI::DoInit() {
    ApplyImages();
}

void CDeviceOptionUI::Notify(TNotifyUI& msg) {
    // The user ticking the synchronisation check switches the image pair.
    if (msg.sType == notify::kSelectChanged && msg.pSender && msg.pSender == SyncOption())
        ApplyImages();
}

COptionUI* CDeviceOptionUI::SelectOption() {
    return dynamic_cast<COptionUI*>(CContainerUI::FindControl(kSelect));
}

COptionUI* CDeviceOptionUI::SyncOption() {
    return dynamic_cast<COptionUI*>(CContainerUI::FindControl(kSync));
}

const COptionUI* CDeviceOptionUI::SelectOption() const {
    return const_cast<CDeviceOptionUI*>(this)->SelectOption();
}

const COptionUI* CDeviceOptionUI::SyncOption() const {
    return const_cast<CDeviceOptionUI*>(this)->SyncOption();
}

void CDeviceOptionUI::SetDeviceIndex(int index, const CDuiString& name) {
    m_nDeviceIndex = index;
    m_sDeviceName = name;
    if (CControlUI* label = CContainerUI::FindControl(kName))
        label->SetText(name);
}

void CDeviceOptionUI::ApplyImages() {
    COptionUI* select = SelectOption();
    if (!select)
        return;
    bool sync = IsSync();
    const CDuiString& normal = sync ? m_sSyncNormalImage : m_sNormalImage;
    const CDuiString& selected = sync ? m_sSyncSelectedImage : m_sSelectedImage;
    select->SetNormalImage(normal);
    select->SetDisabledImage(normal);
    select->SetSelectedImage(selected);
    select->SetToolTip(m_sNameKey);
}

void CDeviceOptionUI::SetDeviceType(int kind, int subType) {
    KindImages images = ImagesFor(kind, subType);
    if (!images.prefix)
        return;
    m_nKind = kind;
    m_nSubType = subType;
    CDuiString base = CDuiString("common/device_ico/") + images.prefix;
    m_sNormalImage = base + "device_normal.png";
    m_sSelectedImage = base + "device_selected.png";
    m_sSyncNormalImage = base + "device_synchro_normal.png";
    m_sSyncSelectedImage = base + "device_synchro_selected.png";
    m_sNameKey = images.nameKey;
    ApplyImages();
}

void CDeviceOptionUI::ShowSync(bool on) {
    if (COptionUI* sync = SyncOption())
        sync->SetVisible(on);
    ApplyImages();
}

void CDeviceOptionUI::SetSync(bool on) {
    if (COptionUI* sync = SyncOption())
        sync->Selected(on, true);
    ApplyImages();
}

bool CDeviceOptionUI::IsSync() const {
    const COptionUI* sync = SyncOption();
    return sync && sync->IsSelected();
}

void CDeviceOptionUI::Select(bool on) {
    if (COptionUI* select = SelectOption())
        select->Selected(on, true);
}

bool CDeviceOptionUI::IsSelected() const {
    const COptionUI* select = SelectOption();
    return select && select->IsSelected();
}

void CDeviceOptionUI::BindTab(const CDuiString& layoutName, int index) {
    if (COptionUI* select = SelectOption()) {
        select->SetBindTabLayoutName(layoutName);
        select->SetBindTabLayoutIndex(index);
    }
}

int CDeviceOptionUI::GetBindTabIndex() const {
    const COptionUI* select = SelectOption();
    return select ? select->GetBindTabLayoutIndex() : -1;
}

CDuiString CDeviceOptionUI::GetBindTabName() const {
    const COptionUI* select = SelectOption();
    return select ? select->GetBindTabLayoutName() : CDuiString();
}

void CDeviceOptionUI::SetGroup(const CDuiString& group) {
    if (COptionUI* select = SelectOption())
        select->SetGroup(group);
}

void CDeviceOptionUI::SetVisible(bool visible) {
    m_nVisibleFlag = visible ? 1 : 0;
    CHorizontalLayoutUI::SetVisible(visible);
}

void CDeviceOptionUI::OnTimer(int id) {
    if (DriveDevice(id))
        return;
    CControlUI::Notify(notify::kTimer, static_cast<uintptr_t>(id));
}

bool CDeviceOptionUI::ArmTimer(int id, int elapseMs) {
    if (!m_pManager || !m_pManager->SetTimer(this, id, elapseMs))
        return false;
    if (id >= kTimerRender && id <= kTimerReach)
        m_timerPeriods[static_cast<size_t>(id - kTimerRender)] = elapseMs;
    return true;
}

void CDeviceOptionUI::StopTimer(int id) {
    if (m_pManager)
        m_pManager->KillTimer(this, id);
    if (id >= kTimerRender && id <= kTimerReach)
        m_timerPeriods[static_cast<size_t>(id - kTimerRender)] = 0;
}

bool CDeviceOptionUI::IsTimerArmed(int id) const {
    return m_pManager && m_pManager->HasTimer(const_cast<CDeviceOptionUI*>(this), id);
}

int CDeviceOptionUI::TimerPeriod(int id) const {
    if (id < kTimerRender || id > kTimerReach || !IsTimerArmed(id))
        return 0;
    return m_timerPeriods[static_cast<size_t>(id - kTimerRender)];
}

void CDeviceOptionUI::KeepPeriod(int id, int elapseMs) {
    if (m_timerPeriods[static_cast<size_t>(id - kTimerRender)] != elapseMs)
        ArmTimer(id, elapseMs);
}

int CDeviceOptionUI::GetTabIndex() const {
    auto* parent = dynamic_cast<CContainerUI*>(m_pParent);
    return parent ? parent->GetItemIndex(const_cast<CDeviceOptionUI*>(this)) : -1;
}

IDeviceTabTarget* CDeviceOptionUI::Target() const {
    return m_target;
}

void CDeviceOptionUI::ReportReachable(bool reachable) {
    WindowImplBase* window = m_pManager ? m_pManager->GetWindow() : nullptr;
    if (window) {
        window->SendMessage(kMsgReachability, static_cast<uintptr_t>(GetTabIndex()),
                            reachable ? 1 : 0);
        return;
    }
    // Without a main window the tab shows itself.
    if (reachable && !IsOwnVisible())
        SetVisible(true);
}

bool CDeviceOptionUI::DriveDevice(int id) {
    IDeviceTabTarget* device = Target();
    if (!device || id < kTimerRender || id > kTimerReach)
        return false;
    switch (id) {
    case kTimerRender:
        OnRenderTimer(*device);
        break;
    case kTimerConnect:
        OnConnectTimer(*device);
        break;
    case kTimerSync:
        // The re-read the device asked for: read on the worker, taken on
        // the interface thread.
        StopTimer(id);
        ReadAheadThen(*device, kJobSync, &IDeviceTabTarget::TabReadAhead,
                      [](IDeviceTabTarget& now) { now.TabSyncFromDevice(); });
        break;
    case kTimerTask1003:
        StopTimer(id);
        device->TabTask1003();
        break;
    case kTimerTask1004:
        StopTimer(id);
        device->TabTask1004();
        break;
    case kTimerPower:
        OnPowerTimer(*device);
        break;
    case kTimerReach:
        OnReachTimer(*device);
        break;
    default:
        StopTimer(id);
        break;
    }
    return true;
}

// Connect: a receiver link first asks whether the wireless device answers
// (away from the interface thread) and asks again every 3 s until it does;
// then the device connects and the render, power and reachability timers
// start.
void CDeviceOptionUI::OnConnectTimer(IDeviceTabTarget& device) {
    if (!device.TabReceiverMode()) {
        Connect(device);
        return;
    }
    KeepPeriod(kTimerConnect, 3000);
    IDeviceTabTarget* target = &device;
    ReadApart(
        kJobReach, [target] { return target->TabIsReachable(); },
        [this](bool reachable) {
            IDeviceTabTarget* now = Target();
            if (!now || !IsTimerArmed(kTimerConnect))
                return;
            if (reachable) {
                Connect(*now);
                return;
            }
            if (IsOwnVisible())
                SetVisible(false);
            ReportReachable(false);
        });
}

// What connecting reads runs on the worker; the device then connects on the
// interface thread with what was read.
void CDeviceOptionUI::Connect(IDeviceTabTarget& device) {
    StopTimer(kTimerConnect);
    ReadAheadThen(device, kJobConnect, &IDeviceTabTarget::TabConnectAhead,
                  [this](IDeviceTabTarget& now) { FinishConnect(now); });
}

void CDeviceOptionUI::FinishConnect(IDeviceTabTarget& device) {
    ReportReachable(true);
    device.TabConnect();
    ArmTimer(kTimerRender, 5);
    if (device.TabPowerCapable() && device.TabLinkOpen())
        ArmTimer(kTimerPower, 50);
    if (device.TabReceiverMode())
        ArmTimer(kTimerReach, 2000);
}

bool CDeviceOptionUI::ReadApart(int job, std::function<bool()> read,
                                std::function<void(bool)> done) {
    if (!m_worker)
        m_worker = std::make_unique<CDeviceTabWorker>();
    IDeviceTabTarget* device = Target();
    std::weak_ptr<int> alive = m_alive;
    return m_worker->Run(job,
                         [this, alive, device, read = std::move(read), done = std::move(done)] {
                             bool answer = read();
                             if (!done)
                                 return;
                             CUiBackend::Loop().Post([this, alive, device, answer, done] {
                                 if (!alive.expired() && Target() == device)
                                     done(answer);
                             });
                         });
}

bool CDeviceOptionUI::WorkThen(std::function<void()> work,
                               std::function<void(IDeviceTabTarget&)> then) {
    return ReadApart(
        kJobSwitch,
        [work = std::move(work)] {
            work();
            return true;
        },
        [this, then = std::move(then)](bool) {
            if (IDeviceTabTarget* now = Target())
                then(*now);
        });
}

// The device's reads (ahead) on the worker, then then on the interface
// thread while the tab still has a device. What was read ahead is no longer
// current once a write was asked for since (another thread's, or a queued
// one of the window): the worker reads it again, a few times at most, so
// that then does not read the device on the interface thread.
void CDeviceOptionUI::ReadAheadThen(IDeviceTabTarget& device, int job,
                                    void (IDeviceTabTarget::*ahead)(),
                                    std::function<void(IDeviceTabTarget&)> then) {
    IDeviceTabTarget* target = &device;
    ReadApart(
        job,
        [target, ahead] {
            (target->*ahead)();
            for (int more = kAheadRereads; more > 0 && !target->TabAheadCurrent(); --more)
                (target->*ahead)();
            return true;
        },
        [this, then = std::move(then)](bool) {
            if (IDeviceTabTarget* now = Target())
                then(*now);
        });
}

void CDeviceOptionUI::OnRenderTimer(IDeviceTabTarget& device) {
    if (!device.TabLinkOpen()) {
        StopTimer(kTimerRender);
        return;
    }
    WindowImplBase* window = m_pManager ? m_pManager->GetWindow() : nullptr;
    const bool shown = !window || window->IsWindowVisible();
    const bool seen = shown && IsSelected() && device.TabPreviewVisible();
    device.TabSetPictureSeen(seen);
    KeepPeriod(kTimerRender, RenderPeriod(device, shown, seen));
    // A picture nobody sees is not painted; it is brought up to date on the
    // first tick after it comes on screen.
    if (!seen && !device.TabRendersUnseen())
        return;
    device.TabRenderLights();
    if (seen)
        device.TabRepaint();
}

// On screen: every 10 ms (50 ms through a receiver), but not more often than
// twice per picture the lighting produces, which shows every picture without
// waking the interface for ones that do not exist. A picture nobody sees is
// checked ten times a second (twice while the window is hidden), so that four
// devices do not wake the interface 400 times a second for nothing.
int CDeviceOptionUI::RenderPeriod(const IDeviceTabTarget& device, bool shown, bool seen) {
    if (!seen && !device.TabRendersUnseen())
        return shown ? kUnseenRenderMs : kHiddenRenderMs;
    int period = device.TabReceiverMode() ? 50 : 10;
    int frame = device.TabFrameIntervalMs();
    if (seen && frame > 0)
        period = std::clamp(frame / 2, period, std::max(period, kSlowestSeenRenderMs));
    return period;
}

// The power read runs on the tab's worker; the device shows what it read
// on the interface thread (the power panel takes it there).
void CDeviceOptionUI::OnPowerTimer(IDeviceTabTarget& device) {
    IDeviceTabTarget* target = &device;
    ReadApart(
        kJobPower,
        [target] {
            target->TabQueryPower();
            return true;
        },
        nullptr);
    if (device.TabPowerCapable())
        KeepPeriod(kTimerPower, 5000);
    else
        StopTimer(kTimerPower);
}

void CDeviceOptionUI::OnReachTimer(IDeviceTabTarget& device) {
    if (!device.TabReceiverMode()) {
        StopTimer(kTimerReach);
        return;
    }
    KeepPeriod(kTimerReach, 3000);
    IDeviceTabTarget* target = &device;
    ReadApart(
        kJobReach, [target] { return target->TabIsReachable(); },
        [this](bool reachable) {
            if (!Target() || !IsTimerArmed(kTimerReach))
                return;
            if (reachable && !IsOwnVisible()) {
                ReportReachable(true);
            } else if (!reachable && IsOwnVisible()) {
                SetVisible(false);
                ReportReachable(false);
            }
        });
}

void CDeviceOptionUI::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_TIMER) {
        OnTimer(static_cast<int>(event.wParam));
        return;
    }
    CHorizontalLayoutUI::DoEvent(event);
}

} // namespace zorvek
