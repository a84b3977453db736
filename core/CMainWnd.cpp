/*
 * The main window of the program. It owns the device manager, the profile, macro and recoil
 * commands, the music capture and the worker threads. It turns window notifications, timers and
 * posted messages into calls on the current device or on every device. The scan and lighting-sync
 * workers run on their own threads: the scan thread reaches the window by posting to the
 * user-interface loop, and each callback posted that way checks a weak copy of m_alive, so none of
 * them acts after the window is gone. Notify sends control events through FindRoute to Route and
 * Delegate, while HandleMessage takes the device, power, activation and close messages. Shutdown
 * and the destructor both stop the key capture, the audio and the threads before the devices are
 * destroyed.
 */
#include "core/CMainWnd.h"

#include "common/Log.h"
#include "common/Paths.h"
#include "common/ThreadName.h"
#include "core/CDesktopSettings.h"
#include "core/CDeviceNotices.h"
#include "core/CScanThread.h"
#include "core/CSkinFrame.h"
#include "core/MainControls.h"
#include "core/MainMessages.h"
#include "core/UpdateTargets.h"
#include "devices/CDeviceProfileUI.h"
#include "devices/CVanterUSBDevice.h"
#include "devices/IDevicePage.h"
#include "devices/keyboard/CVanterKeyboardDevice.h"
#include "lighting/CLightControlUI.h"
#include "lighting/music/CMusicWnd.h"
#include "lighting/palette/CColorSelectWnd.h"
#include "link/DeviceCatalog.h"
#include "profiles/CAppSettings.h"
#include "profiles/CLanguageList.h"
#include "ui/CAboutWnd.h"
#include "ui/CControlUI.h"
#include "ui/CMenuWnd.h"
#include "ui/CMpDevicePowerUI.h"
#include "ui/CMsgWnd.h"
#include "ui/COptionUI.h"
#include "ui/CResourceManager.h"
#include "ui/CSliderUI.h"
#include "ui/CUiBackend.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>

namespace zorvek::core {

using DuiLib::CControlUI;
using DuiLib::CDuiString;
using DuiLib::TNotifyUI;

namespace {

// The status control and the text keys it shows for the two lighting-control states;
// ApplyLightControl switches between the on pair and the off pair.
constexpr const char* kLightStatus = "control_light_status";
constexpr const char* kLightOnText = "control_light_on_text";
constexpr const char* kLightOffText = "control_light_off_text";
constexpr const char* kLightOnTip = "control_light_on_tip";
constexpr const char* kLightOffTip = "control_light_off_tip";
constexpr const char* kAppIcon = "common/app_icon_64.png";
// The settings button's foreground while updates wait.
constexpr const char* kUpdateMark = "common/titlebar/update_mark.png";
// Delays in milliseconds for one-shot timers. The scaling waits for the window or the desktop to
// settle, the tray menu opens just after the click, and the game lighting comes back five seconds
// after the last game event.
constexpr int kScalingDelayMs = 100;
constexpr int kTrayMenuDelayMs = 10;
constexpr int kGameRestoreMs = 5000;
// The capture runs only while a connected keyboard is in music mode: it
// starts within a second of that and stops once no keyboard has been for
// a while (a mode tried in passing does not restart it).
constexpr int kMusicCheckMs = 1000;
// With a check every second, a capture whose listeners have all left stops at the first check at
// least five seconds after the last check that found music wanted. For example, music last wanted
// at t=10 s stops at the check at t=15 s.
constexpr auto kMusicIdleStop = std::chrono::seconds(5);
// The client size in 96-dpi units; ApplyScaling gives these to ResizeClient before it switches to
// the chosen scale.
constexpr int kMainWidth = 1000;
constexpr int kMainHeight = 640;

// Only these classes show the host's lighting on their pictures, so only their previews follow the
// mouse hover and the window's activation.
bool DrivesLighting(DeviceClass c) {
    return c == DeviceClass::Mouse || c == DeviceClass::Keyboard || c == DeviceClass::MousePad;
}

// The lighting-control flag goes to the headset as well: its lights follow
// the host's lighting, and with the lighting released its LED reports stop.
bool TakesLightControl(DeviceClass c) {
    return DrivesLighting(c) || c == DeviceClass::Headset;
}

// The window's message ids and the device's message ids must be the same numbers, because a
// device's messages arrive at HandleMessage under the device's ids. If they differ, the build
// fails.
static_assert(msg::kDeviceProfile == CVanterUSBDevice::kProfileMessage);
static_assert(msg::kDevicePower == CVanterUSBDevice::kPowerMessage);
static_assert(msg::kDeviceConnected == CVanterUSBDevice::kConnectMessage);
static_assert(msg::kDeviceWritten == CVanterUSBDevice::kWriteMessage);

} // namespace

CMainWnd::CMainWnd(std::shared_ptr<link::HidBackend> backend)
    : m_backend(std::move(backend)), m_devices(std::make_unique<CDeviceManager>(*this, *this)),
      m_music(*m_devices), m_alive(std::make_shared<int>(0)) {
    // The manager's hooks capture this. The destructor destroys every device before the token is
    // reset, so the hooks do not outlive the window's members.
    CDeviceManager::Hooks hooks;
    hooks.closePopups = [this] { ClosePopups(); };
    // Arrivals bring the window forward, except the ones the first scan
    // finds while the window waits in the tray (a start with the session).
    hooks.bringForward = [this] {
        // The forward pull is skipped only while both hold: the window waits in the tray, and
        // kProductName has not yet reported the first pass. After that pass, every arrival brings
        // the window forward, even from the tray.
        if (!(m_hiddenToTray && !m_firstScanDone))
            BringForward();
    };
    // A device came or went: an idle settings window's list is stale.
    hooks.closeSettings = [] {
        if (CSetWnd* settings = CSetWnd::GetOpen())
            settings->CloseIfIdle();
    };
    hooks.stopMacroRecording = [this] { m_macros.StopRecording(); };
    // No profile id is given to the manager; this hook always returns an empty string.
    hooks.currentProfileId = [] { return std::string(); };
    hooks.tabsChanged = [this] { OnTabsChanged(); };
    m_devices->SetHooks(std::move(hooks));
    // The lighting hooks act directly on the device: choosing a custom group sets it on the
    // device, and refreshing the custom view reloads the device's custom colours.
    m_lightingHooks.selectCustomGroup = [](CVanterUSBDevice& device, int group) {
        device.SetCustomGroup(group);
    };
    m_lightingHooks.refreshCustomView = [](CVanterUSBDevice& device) {
        device.LoadCustomColours();
    };
    m_notices.SetShow([this](const std::string& text) { ShowMessageText(text); });
    m_lightingHooks.openMusicWindow = [this] { OpenMusicWindow(); };
    // The skin dialogs get the window as parent and a pointer to m_scale, so they read the scale
    // that holds when they open, not the scale at construction.
    m_skinHooks = DialogHooks::Defaults(this, &m_scale);
    // The capture thread asks for its spectra to be delivered here.
    std::weak_ptr<int> alive = m_alive;
    // The wake may be called on the capture thread, so it only posts. Deliver then runs on the
    // user-interface thread, and it is skipped once the window's token has expired.
    m_audio.SetWake([this, alive] {
        DuiLib::CUiBackend::Loop().Post([this, alive] {
            if (!alive.expired())
                m_audio.Deliver();
        });
    });
}

CMainWnd::~CMainWnd() {
    // A recording ends while its panel and its commands still exist.
    m_keyCapture.End();
    // The audio capture and the worker threads stop before the devices are destroyed, and pending
    // profile applications are cancelled first, so no thread or timer is left working on a device
    // that is gone.
    m_audio.StopCapture();
    m_threads.StopAll();
    m_profiles.CancelApply();
    m_devices->DestroyAllDevices();
    // The token is reset last, so any callback still queued on the loop finds it expired and does
    // nothing.
    m_alive.reset();
}

void CMainWnd::SetHooks(Hooks hooks) {
    m_hooks = std::move(hooks);
}

// Class names from the layout go to the shared factory, with this window and its paint manager as
// the owners of the new controls.
CControlUI* CMainWnd::CreateControl(const CDuiString& className) {
    return CreateMainControl(className, this, &m_pm);
}

void CMainWnd::InitWindow() {
    ZLOG_TRACE("main", "InitWindow");
    SetIcon(kAppIcon);
    // The tray icon reports its clicks as msg::kTrayCallback messages, which OnTrayClick handles.
    // Creation may fail; then the window runs without an icon, and Route's close-to-tray ends the
    // program instead.
    m_tray = DuiLib::CUiBackend::Get().CreateTrayIcon(*this, msg::kTrayCallback);
    if (m_tray) {
        m_tray->SetIcon(kAppIcon);
        m_tray->SetToolTip(kTitle);
        m_tray->Show(true);
    }
    // The background: the skin window's choices, and the one stored.
    if (CControlUI* root = m_pm.FindControl("root"))
        m_baseColour = root->GetBkColor();
    // Later skin choices reach ApplySkin through the observer. The stored choice is applied once
    // here; an unusable file is only logged, and the stored choice keeps its defaults.
    m_skinObserver.Add([this](const SkinChoice& choice) { ApplySkin(choice); });
    SkinChoice stored;
    if (ReadSkinChoice(paths::UserDataDir(), stored) == SkinRead::kInvalid)
        ZLOG_WARN("main", "%s names no usable background; the default is shown", kSkinFileName);
    ApplySkin(stored);
}

void CMainWnd::ApplySkin(const SkinChoice& choice) {
    m_skin = choice;
    CControlUI* root = m_pm.FindControl("root");
    if (!root)
        return;
    // A colour choice clears the image. An image choice puts the layout's own colour, kept in
    // m_baseColour by InitWindow, back under the image.
    root->SetBkColor(choice.isColour ? choice.colour : m_baseColour);
    root->SetBkImage(choice.isColour ? "" : choice.image);
}

void CMainWnd::OpenSkinWindow() {
    // No new skin window opens once shutdown has begun, since popups are being closed then.
    if (m_shutDown)
        return;
    CSkinFrame::Open(this, m_skinObserver, m_scale, m_skinHooks);
}

void CMainWnd::OnCreate() {
    // Window-init can arrive more than once; the flag makes the start-up run once. Light control
    // is announced and applied before the device list is reset, and the worker threads start only
    // after the window is shown.
    if (m_created)
        return;
    m_created = true;
    if (m_hooks.announceLightControl)
        m_hooks.announceLightControl(true);
    ApplyLightControl(m_lightControl);
    m_devices->ResetLiveList();
    // The stored index is kept so a later change can tell the old language from the new one; while
    // it is negative, OnLanguageChanged only records the value.
    m_language = profiles::CLanguageList::StoredIndex();
    m_music.LoadStyles();
    if (!m_hiddenToTray)
        ShowWindow(true);
    StartThreads();
    if (CControlUI* root = m_pm.GetRoot()) {
        m_pm.SetTimer(root, msg::kTimerScaling, kScalingDelayMs);
        // The music check timer is set only when m_musicCapture is on. It then repeats every
        // second until OnTimer kills it after shutdown.
        if (m_musicCapture)
            m_pm.SetTimer(root, msg::kTimerMusicCapture, kMusicCheckMs);
    }
}

// The window becomes the capture's target, then the capture starts (it
// keeps trying while no sound server is there).
void CMainWnd::StartMusicCapture() {
    using lighting::CAudioRecorImpl;
    // The target is set before the start, so the first spectra already go to the music controller.
    m_recorder.Command(CAudioRecorImpl::kKey, CAudioRecorImpl::kSetTarget, &m_music);
    if (!m_recorder.Command(CAudioRecorImpl::kKey, CAudioRecorImpl::kStart))
        ZLOG_WARN("main", "the music capture did not start");
}

// Called each second by the music timer. While any listener wants music, the time is stamped, and
// m_capturing keeps the capture from being started again on every tick. Otherwise the capture
// stops only after the idle span has passed since the last stamp.
void CMainWnd::FollowMusicListeners() {
    using lighting::CAudioRecorImpl;
    const auto now = std::chrono::steady_clock::now();
    if (m_music.Wanted()) {
        m_musicHeardAt = now;
        if (!m_capturing) {
            StartMusicCapture();
            m_capturing = true;
        }
        return;
    }
    if (m_capturing && now - m_musicHeardAt >= kMusicIdleStop) {
        m_recorder.Command(CAudioRecorImpl::kKey, CAudioRecorImpl::kStop);
        m_capturing = false;
    }
}

void CMainWnd::StartThreads() {
    // Reports arrive on the scan thread. Arrivals and removals block through SendFromWorker until
    // the window has handled them; the first pass and denied access are only posted.
    ScanReports reports;
    reports.arrived = [this](int index) { SendFromWorker(msg::kInterfaceArrived, index); };
    reports.removed = [this](int index) { SendFromWorker(msg::kInterfaceRemoved, index); };
    reports.firstPass = [this] { PostMessage(msg::kProductName, 0, 0); };
    std::weak_ptr<int> alive = m_alive;
    // The path is captured by value because the posted task runs later on the user-interface
    // thread.
    reports.denied = [this, alive](const std::string& path) {
        DuiLib::CUiBackend::Loop().Post([this, alive, path] {
            if (!alive.expired() && m_hooks.accessDenied)
                m_hooks.accessDenied(path);
        });
    };
    // The scanner shares the manager's live list and its lock, so the scan thread and the
    // user-interface thread work on one list. The thread's lambda holds the shared pointer and
    // keeps the scanner alive while it runs.
    auto scanner = std::make_shared<CScanThread>(m_devices->Live(), m_devices->LiveLock(),
                                                 std::move(reports), m_backend);
    m_threads.Start(kScanSlot, [this, scanner](CStopEvent& stop) {
        // Publishing the stop event lets SendFromWorker stop waiting once StopAll has set it.
        m_scanStop.store(&stop);
        scanner->Run(stop);
    });
    m_threads.Start(kSyncLightingSlot, [this](CStopEvent& stop) {
        NameThisThread("sync-lighting");
        // The sync worker waits through the thread's stop event, so StopAll can end its waits.
        m_sync.Run([&stop](int ms) { return stop.Wait(ms); });
    });
}

// Runs a scan message on the user-interface thread and blocks the calling worker until it has run,
// so the scan does not move on before the window has added or removed the interface. Call is
// shared between the two threads, so a worker that returns early leaves the posted task with valid
// state to write into.
void CMainWnd::SendFromWorker(uint32_t message, int index) {
    struct Call {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
    };
    auto call = std::make_shared<Call>();
    std::weak_ptr<int> alive = m_alive;
    DuiLib::CUiBackend::Loop().Post([this, alive, call, message, index] {
        // After shutdown has begun the message is dropped, but done is still set, so a waiting
        // worker is released either way.
        if (!alive.expired() && !m_shutDown)
            HandleMessage(message, static_cast<uintptr_t>(index), 0);
        std::lock_guard lock(call->mutex);
        call->done = true;
        call->cv.notify_all();
    });
    // Waits for the user-interface thread, but not past the scan's stop:
    // shutting down, that thread waits for the scan instead.
    std::unique_lock lock(call->mutex);
    // The worker waits in 20 ms slices instead of once. If the user-interface thread is inside
    // StopAll waiting for the scan, the stop event is set and the worker returns rather than each
    // thread waiting on the other.
    while (!call->cv.wait_for(lock, std::chrono::milliseconds(20), [&] { return call->done; })) {
        CStopEvent* stop = m_scanStop.load();
        if (stop && stop->IsSet())
            return;
    }
}

void CMainWnd::Notify(TNotifyUI& msg) {
    const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
    // Every notification, routed or not, reaches the base class's Notify at the end; only the
    // click_wpremove and click_wpedit notifications return before it.
    if (msg.sType != DuiLib::notify::kTimer)
        ZLOG_TRACE("main", "notify %s %s", msg.sType.c_str(), name.c_str());
    if (msg.sType == DuiLib::notify::kWindowInit) {
        OnCreate();
    } else if (msg.sType == DuiLib::notify::kTimer) {
        // Only timers set on the root belong to this window; timers of other controls go straight
        // on to the base class.
        if (msg.pSender == m_pm.GetRoot())
            OnTimer(static_cast<int>(msg.wParam));
    } else if (msg.sType == DuiLib::notify::kWindowSize) {
        // A display change sets m_displayChanged. The next size notification of the root applies
        // the scale once and clears the flag, alongside the timer that HandleMessage sets.
        if (name == "root" && m_displayChanged) {
            m_displayChanged = false;
            ApplyScaling();
        }
    } else if (msg.sType == "click_wpremove" || msg.sType == "click_wpedit") {
        return;
    } else if (const RouteEntry* route = FindRoute(msg.sType, name)) {
        Route(msg, *route);
    }
    WindowImplBase::Notify(msg);
}

void CMainWnd::Route(TNotifyUI& msg, const RouteEntry& route) {
    // The last route taken and a running count of routed notifications are recorded; the switch
    // then maps each action to one window method.
    m_lastRoute = &route;
    ++m_routed;
    ZLOG_TRACE("main", "%s %s -> %s", msg.sType.c_str(),
               msg.pSender ? msg.pSender->GetName().c_str() : "", RouteOwnerName(route.owner));
    const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
    switch (route.action) {
    case MainAction::CloseToTray:
        // Without a notification area nothing could bring the window back:
        // closing it then ends the program.
        if (m_tray && m_tray->IsAvailable())
            HideToTray();
        else
            HandleMessage(DuiLib::WM_CLOSE, 0, 0);
        break;
    case MainAction::HideWindow:
        ShowWindow(false);
        break;
    case MainAction::ToggleLightControl:
        ToggleLightControl();
        break;
    case MainAction::SystemCommand:
        HandleSystemButton(name);
        break;
    case MainAction::OpenDesktopSettings:
        // The sender's name carries an index. OpenDesktopSettings acts only on 0 and 1 and ignores
        // any other index.
        OpenDesktopSettings(SplitIndexedName(name).index);
        break;
    case MainAction::StepStrip:
        // The next button steps forward; any other strip button steps backward.
        StepStrip(name == "device_select_next");
        break;
    case MainAction::SelectDeviceTab:
        SelectTabOf(msg.pSender);
        break;
    case MainAction::ColourSlider:
        ShowColourValue(msg);
        break;
    case MainAction::KeyCapture:
        // The field grabs the keyboard while it has the focus.
        if (msg.pSender && msg.sType == DuiLib::notify::kSetFocus)
            m_keyCapture.Begin(*msg.pSender);
        else if (msg.pSender)
            m_keyCapture.EndFor(*msg.pSender);
        break;
    case MainAction::Delegate:
        Delegate(msg, route);
        break;
    case MainAction::OpenSettings:
        OpenSettings(true);
        break;
    case MainAction::OpenSkin:
        OpenSkinWindow();
        break;
    }
}

// The owners that act on the current device. Owners whose panels are not
// built yet have nothing to do. A change the device did not take, or whose
// profile could not be saved, is told once per action.
void CMainWnd::Delegate(TNotifyUI& msg, const RouteEntry& route) {
    // The page comes from the device's interface lookup and may be null even when a device is
    // present; each owner below checks it.
    CVanterUSBDevice* device = m_devices->CurrentDevice();
    IDevicePage* page =
        device ? static_cast<IDevicePage*>(device->GetInterface(kDevicePageInterface)) : nullptr;
    const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
    if (device) {
        // The notices and the writer learn which control started the action, so a failed write or
        // a save error is reported once for that action.
        CDeviceNotices::Begin(*device);
        device->Core().Writer().SetAction(name);
    }
    ControlOutcome outcome;
    switch (route.owner) {
    case RouteOwner::Lighting:
    case RouteOwner::AudioLighting:
        // A click on a page colour that the palette picks is handled here. Every other lighting
        // notification goes to the lighting handler.
        if (page && msg.sType == DuiLib::notify::kClick && PickPageColour(*page, name, outcome))
            break;
        outcome =
            lighting::HandleLightingNotify(msg, device, LightingLists(), m_sync, m_lightingHooks);
        break;
    case RouteOwner::DevicePage:
        // Leaving the macros' page ends a recording.
        m_macros.StopRecording();
        // Only the tab that becomes selected switches the function tab; the notification of the
        // tab being unselected changes nothing.
        if (auto* tab = dynamic_cast<DuiLib::COptionUI*>(msg.pSender);
            page && tab && tab->IsSelected())
            page->ShowFunctionTab(name);
        break;
    case RouteOwner::MouseSettings:
    case RouteOwner::KeyboardSettings:
    case RouteOwner::Headset:
    case RouteOwner::KeyPicture:
        // The keys of the picture; the key-setting panel's own controls wait
        // for that panel.
        if (page)
            outcome = page->HandlePageNotify(msg);
        break;
    case RouteOwner::Profiles:
        // The profile commands tell their own outcomes.
        m_profiles.HandleNotify(msg, device);
        return;
    case RouteOwner::Macros:
        m_macros.HandleNotify(msg, device);
        return;
    case RouteOwner::Recoil:
        // The recoil panel's page takes the macros' place: a recording ends.
        if (SplitIndexedName(name).prefix == CRecoilCommands::kPageOption)
            m_macros.StopRecording();
        outcome = m_recoil.HandleNotify(msg, device);
        break;
    default:
        // The skin and settings routes wait for their windows.
        break;
    }
    // The write result is reported against the control's name when there is a device. The
    // outcome's message is shown in either case.
    if (device)
        m_notices.Report(*device, name, outcome.write);
    ShowOutcomeMessage(outcome);
}

// What an action has to tell besides a failed write (the macros of a key
// that no longer fit the device's memory, or could not be written).
void CMainWnd::ShowOutcomeMessage(const ControlOutcome& outcome) {
    // A null or empty message key means there is nothing more to tell.
    if (!outcome.message || !*outcome.message)
        return;
    std::string text = DuiLib::CResourceManager::GetInstance().GetText(outcome.message);
    // This key's text holds a number, and FormatNumber puts messageValue into it before the text
    // is shown.
    if (std::string(outcome.message) == "message_text_16")
        text = CProfileCommands::FormatNumber(text, outcome.messageValue);
    ShowMessageText(text);
}

// A control of the page whose colour is picked with the colour palette (the
// mouse's DPI stage colours): one palette at a time; false for other
// controls.
bool CMainWnd::PickPageColour(IDevicePage& page, const std::string& control,
                              ControlOutcome& outcome) {
    uint32_t colour = 0;
    // PickableColour tells whether the control is one of these and gives the colour the palette
    // opens with. A cancelled palette leaves outcome.write at its default, but the click still
    // counts as handled.
    if (!page.PickableColour(control, colour))
        return false;
    outcome.handled = true;
    if (lighting::CColorSelectWnd::PickColour(this, m_scale, colour, colour))
        outcome.write = page.ApplyPickedColour(control, colour);
    return true;
}

lighting::LightingDevices CMainWnd::LightingLists() const {
    // Built again on each call from the manager, so the lists match the devices as they are now.
    lighting::LightingDevices lists;
    lists.keyboards = m_devices->Devices(DeviceClass::Keyboard);
    lists.mice = m_devices->Devices(DeviceClass::Mouse);
    lists.pads = m_devices->Devices(DeviceClass::MousePad);
    lists.headsets = m_devices->Devices(DeviceClass::Headset);
    return lists;
}

// A tab was shown or hidden: the synchronised lighting learns the device
// lists and the panels whether same-mode is allowed.
void CMainWnd::OnTabsChanged() {
    const lighting::LightingDevices lists = LightingLists();
    m_sync.SetDevices(lists);
    // The second count from CountPresentTabs decides whether same-mode is allowed on the panels.
    lighting::ApplySameModeAllowed(lists, m_devices->CountPresentTabs().second);
    // A device that arrives while the lighting is released starts released.
    if (!m_lightControl)
        ApplyLightControl(false);
    m_devices->ForEachDevice(
        [this](CVanterUSBDevice& device, DeviceClass) { m_music.ShowState(device); });
}

void CMainWnd::OnLanguageChanged(int language) {
    const int old = m_language;
    m_language = language;
    // The first call (old is negative) and a repeat of the current language only record it. A real
    // change has ChangeLanguage run on each device from the old index to the new one.
    if (old < 0 || old == language)
        return;
    m_devices->ForEachDevice([old, language](CVanterUSBDevice& device, DeviceClass) {
        CProfileCommands::ChangeLanguage(device, old, language);
    });
}

void CMainWnd::ToggleLightControl() {
    // The announcement goes out before the local change, carrying the new state.
    bool on = !m_lightControl;
    if (m_hooks.announceLightControl)
        m_hooks.announceLightControl(on);
    ApplyLightControl(on);
}

// Released, other programs drive the lighting: the program shows no
// lighting on the pictures and its lighting panels take no changes.
void CMainWnd::ApplyLightControl(bool on) {
    m_lightControl = on;
    if (CControlUI* status = m_pm.FindControl(kLightStatus)) {
        status->SetText(on ? kLightOnText : kLightOffText);
        status->SetToolTip(on ? kLightOnTip : kLightOffTip);
    }
    // Devices that take no light control are skipped. The others get the flag, and their lighting
    // panel, when it is built, shows whether the lighting is released.
    m_devices->ForEachDevice([on](CVanterUSBDevice& device, DeviceClass c) {
        if (!TakesLightControl(c))
            return;
        device.SetLightControl(on);
        if (lighting::CLightControlUI* panel = lighting::PanelOf(device))
            panel->SetReleased(!on);
    });
}

CVanterUSBDevice* CMainWnd::KnownDevice(intptr_t sender) const {
    // The sender arrives as an integer in a message. It is used only if it equals the address of a
    // device the manager still holds, so a message from a device destroyed in the meantime is
    // dropped.
    CVanterUSBDevice* found = nullptr;
    m_devices->ForEachDevice([&](CVanterUSBDevice& device, DeviceClass) {
        if (reinterpret_cast<intptr_t>(&device) == sender)
            found = &device;
    });
    return found;
}

void CMainWnd::OnDeviceProfile(intptr_t sender, uintptr_t index) {
    CVanterUSBDevice* device = KnownDevice(sender);
    CDeviceProfileUI* panel = device ? CProfileCommands::PanelOf(*device) : nullptr;
    // The device switched profile on its own. An index past the panel's list is ignored, and a
    // pending apply for this device is cancelled before the switch. The id, the load and the page
    // refresh follow only when the selection is kDone.
    if (!panel || index >= static_cast<uintptr_t>(panel->GetProfileCount()))
        return;
    m_profiles.CancelApply(device);
    profiles::ListResult result = panel->SelectProfile(static_cast<int>(index), false);
    if (result != profiles::ListResult::kDone) {
        ZLOG_WARN("main", "on-device profile %zu: %s", static_cast<size_t>(index),
                  profiles::ListResultText(result));
        return;
    }
    device->SetProfileId(panel->GetCurrentProfileId());
    device->LoadProfile();
    device->RefreshPage();
}

void CMainWnd::OnDevicePower(intptr_t sender, uintptr_t value) {
    CVanterUSBDevice* device = KnownDevice(sender);
    // The reported value replaces the level, while the kind stays as the panel already had it.
    if (CMpDevicePowerUI* panel = device ? device->GetPowerPanel() : nullptr)
        panel->SetPowerKind(panel->GetPowerKind(), static_cast<int>(value));
}

// A device connected without reading what it holds, or with a profile file
// that could not be read: the page shows other values than the user may
// think, so it is said (zorvekctl fails or warns the same way).
void CMainWnd::OnDeviceConnected(intptr_t sender) {
    CVanterUSBDevice* device = KnownDevice(sender);
    if (!device)
        return;
    // The report is taken from the device, so each connection's report is shown at most once; an
    // empty text means nothing needs telling.
    CVanterUSBDevice::ConnectReport report = device->TakeConnectReport();
    std::string text =
        CDeviceNotices::ConnectText(report.read, report.profile, device->GetProfileName());
    if (!text.empty())
        ShowMessageText(text);
}

void CMainWnd::OnLightControlRequest(bool take) {
    // Goes through HandleMessage with wParam 1, the only value that case acts on. Unlike
    // ToggleLightControl, it announces nothing.
    HandleMessage(msg::kLightControlRequest, 1, take ? 1 : 0);
}

void CMainWnd::OpenDesktopSettings(int page) {
    // Only pages 0 (keyboard) and 1 (mouse) exist. A hook, when set, replaces the desktop lookup,
    // and a failed open is told to the user.
    if (page != 0 && page != 1)
        return;
    bool opened = m_hooks.openDesktopSettings
                      ? m_hooks.openDesktopSettings(page)
                      : CDesktopSettings::Open(static_cast<CDesktopSettings::Page>(page));
    if (opened)
        return;
    std::string text = page == 0 ? "No keyboard settings of the desktop were found "
                                   "(looked for GNOME, KDE Plasma, Xfce, Cinnamon, MATE and LXQt "
                                   "settings programs)."
                                 : "No mouse settings of the desktop were found "
                                   "(looked for GNOME, KDE Plasma, Xfce, Cinnamon, MATE and LXQt "
                                   "settings programs).";
    ShowMessageText(text);
}

void CMainWnd::ShowMessageText(const std::string& text) {
    // With no message hook set, the text goes only to the log.
    if (m_hooks.showMessage)
        m_hooks.showMessage(text);
    else
        ZLOG_WARN("main", "%s", text.c_str());
}

void CMainWnd::ShowColourValue(TNotifyUI& msg) {
    auto* slider = dynamic_cast<DuiLib::CSliderUI*>(msg.pSender);
    if (!slider)
        return;
    // The slider's first letter names both the channel and its label control. For example, a
    // slider whose name starts with c at value 128 writes "c 128" into the control c_light_label.
    char channel = slider->GetName()[0];
    CDuiString label = CDuiString(1, channel) + "_light_label";
    if (CControlUI* text = m_pm.FindControl(label)) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%c %d", channel, slider->GetValue());
        text->SetText(buffer);
    }
}

// Starts at the current tab and selects the first other present tab, wrapping around. With 4 tabs
// and current 1, forward tries 2, 3, 0, then 1 (skipped as current). Backward tries (1+3)%4=0,
// then 3, 2, 1. With no selection, counting starts from 0. With no tabs, the loop does not run.
void CMainWnd::StepStrip(bool forward) {
    int count = m_devices->TabCount();
    int current = m_devices->SelectedTab();
    for (int step = 1; step <= count; ++step) {
        int i = ((current < 0 ? 0 : current) + (forward ? step : count - step)) % count;
        if (i != current && m_devices->Tab(i).present) {
            m_devices->SelectTab(i);
            return;
        }
    }
}

void CMainWnd::SelectTabOf(CControlUI* sender) {
    auto* option = dynamic_cast<DuiLib::COptionUI*>(sender);
    // Only the tab that becomes selected counts, as with the function tabs.
    if (!option || !option->IsSelected())
        return;
    m_devices->SelectTab(m_devices->TabIndexOf(sender));
}

void CMainWnd::OnGameEvent(const std::string& name, int32_t w, int32_t v) {
    ZLOG_TRACE("main", "%s %d %d", name.c_str(), w, v);
    lighting::OnGameLightEvent(m_devices->CurrentDevice(), w, v);
    // Each event sets the restore timer again, so the game lighting is put back five seconds after
    // the last event.
    if (CControlUI* root = m_pm.GetRoot())
        m_pm.SetTimer(root, msg::kTimerGameEvent, kGameRestoreMs);
}

void CMainWnd::OnGameColour(int32_t red, int32_t green, int32_t blue) {
    for (CVanterUSBDevice* device : m_devices->Devices(DeviceClass::Keyboard)) {
        // Only keyboards of the keyboard device type take the game colour; other devices in the
        // list are skipped.
        if (auto* keyboard = dynamic_cast<CVanterKeyboardDevice*>(device))
            keyboard->SetGameColour(red, green, blue);
    }
}

void CMainWnd::OnMusicSpectrum(const std::vector<int32_t>& values) {
    m_music.OnMusicSpectrum(values);
}

void CMainWnd::OnMusicLevels(const std::vector<int32_t>& values) {
    m_music.OnMusicLevels(values);
}

void CMainWnd::OpenMusicWindow() {
    std::string refused = m_music.EditStyles(this, m_scale);
    // A non-empty result names where saving failed; the styles are still used for this run.
    if (!refused.empty())
        ShowMessageText("The music styles could not be saved in " + refused +
                        "; they last until the program ends.");
}

std::string CMainWnd::MusicStatus() const {
    return m_music.StatusJson(m_audio.GetStatus());
}

void CMainWnd::OnSleep(bool suspending) {
    // Takes the same path through HandleMessage as a power broadcast from the platform.
    HandleMessage(msg::kPowerBroadcast, suspending ? msg::kPowerSuspend : msg::kPowerResume, 0);
}

void CMainWnd::Activate() {
    BringForward();
}

void CMainWnd::OnTimer(int id) {
    CControlUI* root = m_pm.GetRoot();
    // The one-shot timers kill themselves before acting. The profile timer is left running, and
    // its handler decides whether it continues. The music timer is killed only after shutdown.
    switch (id) {
    case msg::kTimerScaling:
        m_pm.KillTimer(root, id);
        ApplyScaling();
        break;
    case msg::kTimerTrayMenu:
        m_pm.KillTimer(root, id);
        ShowTrayMenu();
        break;
    case msg::kTimerGameEvent:
        m_pm.KillTimer(root, id);
        lighting::RestoreAfterGame(m_devices->CurrentDevice());
        break;
    case msg::kTimerProfile:
        m_profiles.OnApplyTimer();
        break;
    case msg::kTimerMusicCapture:
        if (m_shutDown)
            m_pm.KillTimer(root, id);
        else
            FollowMusicListeners();
        break;
    default:
        break;
    }
}

int CMainWnd::ChooseScale(const DuiLib::DuiRect& workArea) {
    // Both sides must exceed their bounds for 144 dpi. For example, a work area of 1920×1040 gives
    // 144, and one of 1366×728 gives 96.
    return workArea.Width() > 1500 && workArea.Height() > 960 ? 144 : 96;
}

void CMainWnd::ApplyScaling() {
    // A window that is neither visible nor waiting in the tray is shown first. A fixed scale
    // overrides the rule, and a scale the paint manager rejects falls back to 96.
    if (!IsWindowVisible() && !m_hiddenToTray)
        ShowWindow(true);
    int scale = m_fixedScale ? m_fixedScale : ChooseScale(DuiLib::CUiBackend::Get().WorkArea());
    if (!DuiLib::CPaintManagerUI::IsValidDPI(scale)) {
        ZLOG_TRACE("main", "MAIN_WND DPI SET ERROR");
        scale = 96;
    }
    m_scale = scale;
    m_profiles.SetScale(scale); // its confirmations open at the window's scale
    m_macros.SetScale(scale);
    m_recoil.SetScale(scale);
    // The client is sized in 96-dpi units first, and then every paint manager takes the chosen
    // scale, so the base size is not taken as already scaled.
    DuiLib::CPaintManagerUI::SetAllDPI(96);
    ResizeClient(kMainWidth, kMainHeight);
    DuiLib::CPaintManagerUI::SetAllDPI(scale);
    CenterWindow();
}

void CMainWnd::OnDPIChanged() {
    WindowImplBase::OnDPIChanged();
    ZLOG_TRACE("main", "界面 DPI 发生变化");
}

void CMainWnd::OnTrayClick(intptr_t mouseMessage) {
    // A left click hides a visible, normal window and restores any other. A right click only sets
    // the short timer, so the menu opens from the timer instead of inside the tray callback.
    if (mouseMessage == DuiLib::WM_LBUTTONUP) {
        // A minimised window comes back, as a hidden one does.
        if (IsWindowVisible() && !IsMinimized())
            HideToTray();
        else
            Restore();
    } else if (mouseMessage == DuiLib::WM_RBUTTONUP) {
        if (CControlUI* root = m_pm.GetRoot())
            m_pm.SetTimer(root, msg::kTimerTrayMenu, kTrayMenuDelayMs);
    }
}

void CMainWnd::ShowTrayMenu() {
    DuiLib::CMenuWnd::Show(this, "menu.xml", DuiLib::CUiBackend::Get().CursorPos());
}

void CMainWnd::OnMenuCommand(const CDuiString& name) {
    ZLOG_TRACE("main", "menu %s", name.c_str());
    if (name == "exit") {
        ClosePopups();
        HandleMessage(DuiLib::WM_CLOSE, 0, 0);
    } else if (name == "about_menu") {
        // The about box shows the version text of the table's last model, or an empty text when
        // the table is empty.
        const auto models = link::DeviceCatalog::ModelTable();
        CAboutWnd::ShowAbout(this, models.empty() ? "" : models.back().versionText);
    } else if (name == "setwnd_menu") {
        OpenSettings();
    } else
        m_macros.OnMenuCommand(name, m_devices->CurrentDevice());
}

std::vector<update::UpdateTarget> CMainWnd::UpdateTargets() {
    std::vector<AttachedVersion> attached;
    // One entry per tab that holds a device. A closed link gives version 0, and a device reached
    // through its receiver with its tab hidden is left out.
    for (int t = 0; t < m_devices->TabCount(); ++t) {
        const DeviceTab& tab = m_devices->Tab(t);
        if (!tab.device)
            continue;
        const link::InterfaceEntry& entry = tab.device->GetCatalogEntry();
        AttachedVersion version;
        version.page = link::DeviceCatalog::FindDevicePage(entry.vendorId, entry.productId,
                                                           entry.kind, entry.role);
        link::CDeviceLink& deviceLink = tab.device->Link();
        version.receiver = deviceLink.IsOpen() && deviceLink.IsReceiverMode();
        // Through its receiver with its tab hidden (the device out of reach),
        // the row stays as it is.
        if (version.receiver && !tab.present)
            continue;
        if (!deviceLink.IsOpen())
            version.versionNumber = 0;
        else if (version.receiver)
            version.versionNumber = deviceLink.ReceiverChannel().Attributes().versionNumber;
        else
            version.versionNumber = deviceLink.WiredChannel().Attributes().versionNumber;
        attached.push_back(version);
    }
    return MakeUpdateTargets(attached);
}

void CMainWnd::OpenSettings(bool belowButton) {
    // Only one settings window can be open, and none opens after shutdown. With belowButton, its
    // top-right corner is placed 4 scaled pixels under the settings button, in screen coordinates
    // taken from the window's frame.
    if (CSetWnd::GetOpen() || m_shutDown)
        return;
    CSetWnd::Setup setup;
    if (CControlUI* button = m_pm.FindControl("setbtn"); belowButton && button) {
        const DuiLib::DuiRect frame = GetWindowRect();
        const DuiLib::DuiRect& r = button->GetPos();
        setup.topRight =
            DuiLib::DuiPoint{frame.left + r.right, frame.top + r.bottom + m_pm.GetDPI().Scale(4)};
    }
    setup.targets = UpdateTargets();
    // A cached update configuration is used when there is one; otherwise it is loaded now. A load
    // error is only logged, and the window still opens.
    setup.config = m_hasUpdateConfig ? m_updateConfig : update::LoadUpdateConfig();
    if (!setup.config.error.empty())
        ZLOG_WARN("main", "%s", setup.config.error.c_str());
    setup.language = m_language < 0 ? profiles::CLanguageList::StoredIndex() : m_language;
    setup.scale = m_scale;
    // When no hook is set, the message box is the fallback; the confirmation is true only when the
    // box returns button 1.
    setup.hooks.confirm = m_hooks.confirm ? m_hooks.confirm : [this](const char* key) {
        return CMsgWnd::ShowMessage(this, CMsgWnd::kTitleKey, key, m_scale, true, 1) == 1;
    };
    setup.hooks.tell = m_hooks.tell ? m_hooks.tell : [this](const char* key) {
        CMsgWnd::ShowMessage(this, CMsgWnd::kTitleKey, key, m_scale, true, 0);
    };
    setup.hooks.tellText = [this](const std::string& text) { ShowMessageText(text); };
    setup.hooks.languageSelected = [this](int index) { ApplyLanguage(index); };
    // Clearing the mark goes through the message, so it takes the same path as a clear from
    // anywhere else.
    setup.hooks.clearUpdateMark = [this] { HandleMessage(msg::kClearUpdateMark, 0, 0); };
    setup.hooks.setUpdateMark = [this] {
        if (CControlUI* set = m_pm.FindControl("setbtn"))
            set->SetForeImage(kUpdateMark);
    };
    CSetWnd::Open(this, std::move(setup));
}

void CMainWnd::OnInstallerReport(int32_t code, int32_t value) {
    ZLOG_TRACE("main", "installer report %d %d", code, value);
    if (CSetWnd* settings = CSetWnd::GetOpen())
        settings->OnInstallerReport(code, value);
}

const char* CMainWnd::FontFamilyFor(const std::string& languageName) {
    if (languageName == "zh_TW")
        return "Noto Sans CJK TC";
    if (languageName == "zh_CN")
        return "Noto Sans CJK SC";
    if (languageName == "th")
        return "Noto Sans Thai";
    // Every other language uses the general family.
    return "Noto Sans";
}

bool CMainWnd::ApplyLanguage(int index) {
    // An index outside the installed list, or a language file that fails to load, returns false
    // with nothing changed. m_language itself is updated later, when the kLanguageChanged message
    // reaches OnLanguageChanged.
    const profiles::CLanguageList languages = profiles::CLanguageList::Installed();
    if (index < 0 || index >= static_cast<int>(languages.Entries().size()))
        return false;
    const profiles::LanguageEntry& entry = languages.Entries()[static_cast<std::size_t>(index)];
    const int old = m_language;
    if (!DuiLib::CResourceManager::GetInstance().LoadLanguage(entry.file))
        return false;
    // Each language its own family, so that every script keeps its glyphs.
    const std::string oldName = old >= 0 && old < static_cast<int>(languages.Entries().size())
                                    ? languages.Entries()[static_cast<std::size_t>(old)].name
                                    : std::string();
    // The default fonts are reloaded only for a real change whose family differs from the previous
    // language's, or when no previous language was known.
    if (old != index &&
        (old < 0 || std::string(FontFamilyFor(oldName)) != FontFamilyFor(entry.name)))
        DuiLib::CPaintManagerUI::LoadDefaultFontSet(FontFamilyFor(entry.name));
    profiles::CAppSettings settings;
    settings.Load();
    settings.SetLanguageId(entry.id);
    if (!settings.Save())
        ShowMessageText("The interface language could not be stored in " + settings.FilePath() +
                        "; it lasts until the program ends.");
    // The message carries the language id, not the index; the handler maps it back with
    // IndexOfIdOrEnglish. Each open popup gets the same message.
    HandleMessage(msg::kLanguageChanged, static_cast<uintptr_t>(entry.id), 0);
    for (DuiLib::WindowImplBase* popup : OpenPopups())
        popup->HandleMessage(msg::kLanguageChanged, static_cast<uintptr_t>(entry.id), 0);
    return true;
}

void CMainWnd::HideToTray() {
    // The key grab ends and the popups close before the window hides. Mouse and keyboard previews
    // stop while the window waits in the tray.
    m_keyCapture.End();
    ClosePopups();
    ShowWindow(false);
    m_hiddenToTray = true;
    m_devices->ForEachDevice([](CVanterUSBDevice& device, DeviceClass c) {
        if (c == DeviceClass::Mouse || c == DeviceClass::Keyboard)
            device.SetPreviewVisible(false);
    });
}

// Normal (neither minimised nor maximised), in front and active.
void CMainWnd::Restore() {
    m_hiddenToTray = false;
    // The restore command goes straight to the base class and does not pass through this window's
    // HandleMessage.
    WindowImplBase::HandleMessage(DuiLib::WM_SYSCOMMAND, DuiLib::SC_RESTORE, 0);
    ShowWindow(true);
    m_devices->ForEachDevice([](CVanterUSBDevice& device, DeviceClass c) {
        if (c == DeviceClass::Mouse || c == DeviceClass::Keyboard)
            device.SetPreviewVisible(true);
    });
}

void CMainWnd::BringForward() {
    // Does nothing once the window no longer exists or shutdown has begun.
    if (!IsWindow() || m_shutDown)
        return;
    Restore();
}

void CMainWnd::SetPreviewVisible(bool on) {
    ZLOG_TRACE("main", on ? "鼠标移入" : "鼠标移出");
    m_devices->ForEachDevice([on](CVanterUSBDevice& device, DeviceClass c) {
        if (DrivesLighting(c))
            device.SetPreviewVisible(on);
    });
}

bool CMainWnd::TrackPopup(DuiLib::WindowImplBase* popup) {
    // Null popups are refused, and so is any popup once kMaxPopups are tracked; false tells the
    // caller it was not tracked.
    if (!popup || static_cast<int>(m_popups.size()) >= kMaxPopups)
        return false;
    m_popups.push_back(popup);
    return true;
}

void CMainWnd::UntrackPopup(DuiLib::WindowImplBase* popup) {
    std::erase(m_popups, popup);
}

std::vector<DuiLib::WindowImplBase*> CMainWnd::OpenPopups() const {
    // The tracked popups, plus each single-instance window currently open and not already listed;
    // the language change is passed to each of them.
    std::vector<DuiLib::WindowImplBase*> open = m_popups;
    DuiLib::WindowImplBase* const windows[] = {CSetWnd::GetOpen(), CSkinFrame::GetOpen(),
                                               CAboutWnd::GetOpen(), lighting::CMusicWnd::GetOpen(),
                                               lighting::CColorSelectWnd::GetOpen()};
    for (DuiLib::WindowImplBase* wnd : windows)
        if (wnd && wnd->IsWindow() && std::find(open.begin(), open.end(), wnd) == open.end())
            open.push_back(wnd);
    return open;
}

void CMainWnd::ClosePopups() {
    std::vector<DuiLib::WindowImplBase*> popups;
    // The list is swapped out first, so popups that untrack themselves while closing do not change
    // the vector being walked.
    popups.swap(m_popups);
    for (DuiLib::WindowImplBase* popup : popups)
        popup->HandleMessage(DuiLib::WM_CLOSE, 0, 0);
    if (CSetWnd* settings = CSetWnd::GetOpen())
        settings->CloseNow();
    if (CSkinFrame* skin = CSkinFrame::GetOpen())
        skin->Close(0);
    if (CAboutWnd* about = CAboutWnd::GetOpen())
        about->HandleMessage(DuiLib::WM_CLOSE, 0, 0);
}

void CMainWnd::Shutdown() {
    // Runs once, from WM_CLOSE or SC_CLOSE. The window hides and the popups close before the audio
    // and the threads stop, and the devices are destroyed last. The close message still goes on to
    // the base class afterwards.
    if (m_shutDown)
        return;
    m_shutDown = true;
    m_keyCapture.End();
    ZLOG_TRACE("main", "退出测试");
    ShowWindow(false);
    ClosePopups();
    m_audio.StopCapture();
    m_threads.StopAll();
    if (m_tray)
        m_tray->Show(false);
    m_devices->DestroyAllDevices();
}

void CMainWnd::OnFinalMessage() {
    // Only a window set to quit on destroy ends the message loop.
    if (m_quitOnDestroy)
        DuiLib::CPaintManagerUI::PostQuitMessage(0);
}

DuiLib::LRESULT CMainWnd::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // The program's own messages return 0 here. Only WM_CLOSE, WM_SYSCOMMAND and unknown messages
    // reach the base class.
    switch (message) {
    case msg::kInterfaceArrived:
        // wParam carries the interface index sent by the scan thread.
        m_devices->OnInterfaceArrived(static_cast<int>(wParam));
        // A new device's profile list may have needed a repair: say so once.
        m_devices->ForEachDevice(
            [this](CVanterUSBDevice& device, DeviceClass) { m_profiles.ShowLoadReport(device); });
        return 0;
    case msg::kInterfaceRemoved:
        m_devices->OnInterfaceRemoved(static_cast<int>(wParam));
        return 0;
    case msg::kReachability:
        m_devices->OnReachability(static_cast<int>(wParam), lParam != 0);
        return 0;
    case msg::kDeviceProfile:
        // lParam carries the sending device's address, which KnownDevice checks, and wParam
        // carries the value.
        OnDeviceProfile(lParam, wParam);
        return 0;
    case msg::kDevicePower:
        OnDevicePower(lParam, wParam);
        return 0;
    case msg::kDeviceConnected:
        OnDeviceConnected(lParam);
        return 0;
    case msg::kDeviceWritten:
        if (CVanterUSBDevice* device = KnownDevice(lParam)) {
            m_notices.ReportWrite(*device, device->Written().control, static_cast<int>(wParam));
            ShowOutcomeMessage(device->Written().outcome);
        }
        return 0;
    case msg::kProductName:
        // After the first scan pass the window comes forward, unless it
        // waits in the tray (a start with the session).
        if (!m_hiddenToTray)
            BringForward();
        // Set after the check, so the first pass itself respects the tray, while later arrivals
        // bring the window forward.
        m_firstScanDone = true;
        return 0;
    case msg::kTrayCallback:
        OnTrayClick(lParam);
        return 0;
    case DuiLib::WM_MENUCLICK:
        // wParam holds a pointer to the menu command; zero is ignored.
        if (const auto* command = reinterpret_cast<const DuiLib::MenuCmd*>(wParam))
            OnMenuCommand(command->name);
        return 0;
    case msg::kLightControlRequest:
        // Only requests marked with 1 are applied.
        if (wParam == 1)
            ApplyLightControl(lParam != 0);
        return 0;
    case msg::kSettingProgress:
        if (CControlUI* progress = m_pm.FindControl("setting_progress"))
            progress->SetVisible(true);
        return 0;
    case msg::kClearUpdateMark:
        if (CControlUI* set = m_pm.FindControl("setbtn"))
            set->SetForeImage("");
        return 0;
    case msg::kLanguageChanged:
        DuiLib::CPaintManagerUI::ReloadAllTexts();
        OnLanguageChanged(profiles::CLanguageList::IndexOfIdOrEnglish(static_cast<int>(wParam)));
        return 0;
    case msg::kOpenSettings:
        OpenSettings();
        return 0;
    case msg::kNothing:
    case msg::kHook:
        return 0;
    case msg::kPowerBroadcast:
        // Suspending ends a recording and releases light control on the devices without changing
        // m_lightControl. Resuming applies the kept state again.
        if (wParam == msg::kPowerSuspend) {
            m_suspended = true;
            m_macros.StopRecording();
            m_devices->ForEachDevice([](CVanterUSBDevice& device, DeviceClass c) {
                if (TakesLightControl(c))
                    device.SetLightControl(false);
            });
        } else if (wParam == msg::kPowerResume) {
            m_suspended = false;
            ApplyLightControl(m_lightControl);
        }
        return 0;
    case msg::kActivate:
        // A window that is not active keeps no keyboard grab.
        if (wParam == 0)
            m_keyCapture.End();
        // The previews follow activation: an active window shows them and an inactive one hides
        // them.
        SetPreviewVisible(wParam != 0);
        return 0;
    case msg::kMouseHover:
        SetPreviewVisible(wParam != 0);
        return 0;
    case msg::kDisplayChange:
        ZLOG_TRACE("main", "显示器分辨率发生变化");
        m_displayChanged = true;
        // The window is not resized by a change of the desktop here, so the
        // scale rule also runs once the desktop has settled.
        if (CControlUI* root = m_pm.GetRoot())
            m_pm.SetTimer(root, msg::kTimerScaling, kScalingDelayMs);
        return 0;
    case DuiLib::WM_CLOSE:
        // Shutdown runs first, and the break passes the close on to the base class.
        Shutdown();
        break;
    case DuiLib::WM_SYSCOMMAND:
        if (wParam == DuiLib::SC_CLOSE)
            Shutdown();
        break;
    default:
        break;
    }
    return WindowImplBase::HandleMessage(message, wParam, lParam);
}

} // namespace zorvek::core
