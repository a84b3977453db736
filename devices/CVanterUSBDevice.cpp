/*
 * Implements the device object shared by every device kind. It hands most state and work to
 * DeviceCore (set-up, lighting, links, event threads, writer) and keeps the page-side parts
 * itself: the picture, the profile and lighting panels, the tab and the key-assignment page.
 * Configure stores the set-up and sizes keys and LEDs. BindLayout then finds the page's controls,
 * and InitPage fills the profile, macro, recoil and lighting panels; without a page layout the
 * counts are zeroed and the picture cleared. Work from other threads (event codes, writer results,
 * tab timers) reaches the user-interface thread through posted tasks holding a weak_ptr to
 * m_alive, so tasks still queued after destruction do nothing. Many virtual operations here are
 * empty or return 0 or nothing, and the kinds override them.
 */
#include "devices/CVanterUSBDevice.h"

#include "common/JsonAccess.h"
#include "common/JsonFile.h"
#include "common/Log.h"
#include "devices/ButtonNames.h"
#include "devices/CDeviceProfileUI.h"
#include "devices/DevicePageControls.h"
#include "devices/ILightPanel.h"
#include "devices/keyassign/KeyAssignPage.h"
#include "devices/macro/CMacroControlUI.h"
#include "devices/recoil/CShootControlUI.h"
#include "profiles/CBasicProfiledata.h"
#include "profiles/LightRecordWords.h"
#include "ui/CDeviceKeyButtonUI.h"
#include "ui/CDeviceOptionUI.h"
#include "ui/CMpDevicePowerUI.h"
#include "ui/COptionUI.h"
#include "ui/CTabLayoutUI.h"
#include "ui/CUiBackend.h"
#include "ui/IEventLoop.h"
#include "ui/WindowImplBase.h"

#include <algorithm>
#include <thread>

namespace zorvek {

using namespace DuiLib;
using profiles::LightRecord;

namespace {

// Log category for this file's warnings and traces.
constexpr const char* kCategory = "device";
constexpr uint8_t kKeyTableKeys = 170;

} // namespace

CVanterUSBDevice::CVanterUSBDevice()
    : m_keyPage(std::make_unique<keyassign::KeyAssignPage>(*this)) {
    // The handler runs on the event threads, so OnEventCode is called off the interface thread.
    // The destructor's StopThreads closes every event channel before the object goes.
    m_core.Events().SetHandler([this](int code, bool receiver) { OnEventCode(code, receiver); });
}

CVanterUSBDevice::~CVanterUSBDevice() {
    // Resetting m_alive first makes the weak_ptr in every task already posted (PostTabTimer,
    // WriteApart, PostToUi) expire, so those tasks return without touching this object.
    m_alive.reset();
    // Waits for the tab's worker, then stops the event, lighting and writer threads.
    StopThreads();
    // Detaches the tab only while it still points at this device.
    if (m_pTab && m_pTab->GetDevice() == this)
        m_pTab->SetDevice(nullptr);
}

void CVanterUSBDevice::SetKind(int deviceType, const char* xmlTag,
                               const DeviceCore::Traits& traits) {
    // Keeps the pointer itself, not a copy, so the string passed by the kind's constructor must
    // outlive the object.
    m_xmlTag = xmlTag;
    m_core.SetKind(deviceType, traits);
}

void* CVanterUSBDevice::GetInterface(const CDuiString& name) {
    // Lookup order: the page interface, then this object's own names (class name, the kind's XML
    // tag, the kind's GetClass), then the layout base.
    if (name == kDevicePageInterface)
        return static_cast<IDevicePage*>(this);
    if (name == kClassName || name == m_xmlTag || name == GetClass())
        return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

void CVanterUSBDevice::Notify(TNotifyUI& msg) {
    (void)msg;
}

void CVanterUSBDevice::ReloadText() {
    // The base reloads its own texts first; the key page then composes its key names again in the
    // new language.
    CHorizontalLayoutUI::ReloadText();
    m_keyPage->Retranslate();
}

// ------------------------------------------------------------- set-up

void CVanterUSBDevice::Configure(const DeviceSetup& setup) {
    m_mainWindow = setup.mainWindow;
    m_powerPanel = setup.powerPanel;
    // The copy keeps the current key and LED counts, so SetSetup leaves the counts alone.
    // SetKeyCount and SetLedCount then apply the new ones so core and picture resize together.
    // Example: keys currently 0 and setup.keyCount 104: SetSetup stores 0, then SetKeyCount(104)
    // sets both core and picture to 104.
    DeviceSetup values = setup;
    values.keyCount = GetKeyCount();
    values.ledCount = GetLedCount();
    m_core.SetSetup(values);
    SetKeyCount(setup.keyCount);
    SetLedCount(setup.ledCount);
    m_core.SetCatalogEntry(setup.entry);
    m_core.SetScreenSize(setup.screenWidth, setup.screenHeight);
    // Also resets the profile data's device index to 0 when the kind keeps a profile.
    SetDefaultsIndex(setup.defaultsIndex);
    // Last, because binding reads the layout, folders and counts stored above.
    BindLayout();
}

void CVanterUSBDevice::SetKeyCount(int count) {
    // Negative counts clamp to zero, e.g. -5 gives 0 keys.
    count = std::max(count, 0);
    m_core.SetKeyCount(count);
    m_picture.SetKeyCount(count);
}

void CVanterUSBDevice::SetLedCount(int count) {
    m_core.SetLedCount(count);
    // The picture takes the count back from Setup().ledCount rather than from the argument.
    m_picture.SetLedCount(GetLedCount());
}

void CVanterUSBDevice::SetDeviceTab(CDeviceOptionUI* tab) {
    // Releases the old tab only when it still points here. Passing null detaches without attaching
    // a new one.
    if (m_pTab && m_pTab != tab && m_pTab->GetDevice() == this)
        m_pTab->SetDevice(nullptr);
    m_pTab = tab;
    if (tab)
        tab->SetDevice(this);
}

void CVanterUSBDevice::TabGone(CDeviceOptionUI* tab) {
    // Called by a tab that is going away; clears the pointer only when that tab is the current
    // one, so later calls skip it.
    if (m_pTab == tab)
        m_pTab = nullptr;
}

profiles::LedColor CVanterUSBDevice::GetCustomColour(int index) const {
    return m_core.Lighting().CustomColour(index);
}

void CVanterUSBDevice::SetCustomColour(int index, const profiles::LedColor& colour) {
    m_core.Lighting().SetCustomColour(index, colour);
}

// ------------------------------------------------------------ page binding

CControlUI* CVanterUSBDevice::FindPageControl(const char* name) {
    // Null when the page lacks a control of that name.
    return CContainerUI::FindControl(name);
}

void CVanterUSBDevice::BindLayout() {
    // A page-less device: the core's key count goes to 0 directly while the picture is cleared.
    // The LED count goes through SetLedCount so the colour arrays shrink to zero too.
    if (Setup().pageLayout.empty()) {
        m_core.SetKeyCount(0);
        SetLedCount(0);
        m_picture.Clear();
        return;
    }
    m_selectPanel = FindPageControl(page::kSelectPanel);
    // dynamic_cast yields null when the select panel is absent or is not a container.
    m_picture.Bind(dynamic_cast<CContainerUI*>(m_selectPanel));
    InitPage();
}

// The profile panel lists the device's profiles and names the current one;
// the lighting panel gets the kind's lighting modes.
void CVanterUSBDevice::InitPage() {
    // InitPage is public and virtual, so it repeats the guard for calls made outside BindLayout.
    if (Setup().pageLayout.empty())
        return;
    m_profilePanel = FindPageControl(page::kProfilePanel);
    m_lightPanel = FindPageControl(page::kLightPanel);
    if (auto* profiles = dynamic_cast<CDeviceProfileUI*>(m_profilePanel)) {
        profiles->SetDeviceKind(GetDeviceType());
        profiles->SetProfileFolders(m_core.DataFolder(), m_core.DefaultProfilePath());
        profiles->InitProfileList();
        std::string current = profiles->GetCurrentProfileId();
        // The panel's current profile replaces the set-up's id only when it names one; an empty id
        // keeps the set-up's.
        if (!current.empty())
            m_core.SetProfileId(current);
    }
    // Runs after the profile id may have changed above.
    BindProfileFiles();
    LoadNameLists();
    m_keyPage->Bind();
    if (macros::CMacroControlUI* panel = macros::CMacroControlUI::Of(*this)) {
        panel->SetMacroFolder(m_core.DataFolder());
        panel->LoadMacroList();
        panel->SelectMacro();
    }
    if (recoil::CShootControlUI* panel = recoil::CShootControlUI::Of(*this)) {
        panel->SetFolders(m_core.DataFolder(), m_core.DefaultDataFolder());
        panel->InitShootPanel();
    }
    if (ILightPanel* panel = LightPanel()) {
        panel->SetDeviceKind(GetDeviceType());
        // The mode list comes from the name lists LoadNameLists has just filled.
        panel->FillModeList(Names().defaultLights, Names().defaultVisible, 4, 4);
    }
}

ILightPanel* CVanterUSBDevice::LightPanel() {
    if (!m_lightPanel)
        return nullptr;
    // GetInterface returns void*, so this cast holds because the panel answers
    // kLightPanelInterface with its ILightPanel pointer. Null when the control does not answer
    // that name.
    return static_cast<ILightPanel*>(m_lightPanel->GetInterface(kLightPanelInterface));
}

void CVanterUSBDevice::GetLightState(uint32_t& w0, uint32_t& w1, uint32_t& w2, uint32_t& w3) {
    LightStateWords(w0, w1, w2, w3);
}

void CVanterUSBDevice::LightStateWords(uint32_t& w0, uint32_t& w1, uint32_t& w2,
                                       uint32_t& w3) const {
    // The record is copied under the lighting state's own protection, then packed into the same
    // four words SetLightState unpacks.
    std::array<uint32_t, 4> w = profiles::PackLightRecord(GetLightRecord());
    w0 = w[0];
    w1 = w[1];
    w2 = w[2];
    w3 = w[3];
}

// ----------------------------------------------------------- lighting

int CVanterUSBDevice::ApplyLightInfo() {
    return m_core.ApplyLightInfo(ProfileData());
}

void CVanterUSBDevice::StepWave() {
    // Each Step runs the given renderer on one frame's effect settings, input and LED buffer. The
    // flash variants also take the frame's time in milliseconds.
    m_core.Lighting().Step(
        [](DeviceLighting::Frame& f) { lighting::StepWaveAcross(f.effect, f.input, f.leds); });
}

void CVanterUSBDevice::StepRipple() {
    // The base has no ripple effect; the frame renders dark.
    StepDark();
}

void CVanterUSBDevice::StepReactive() {
    // The base has no reactive effect; the frame renders dark.
    StepDark();
}

void CVanterUSBDevice::StepBreathing() {
    m_core.Lighting().Step(
        [](DeviceLighting::Frame& f) { lighting::StepBreathing(f.effect, f.input, f.leds); });
}

void CVanterUSBDevice::StepBreathingPreset() {
    m_core.Lighting().Step(
        [](DeviceLighting::Frame& f) { lighting::StepBreathingPreset(f.effect, f.input, f.leds); });
}

void CVanterUSBDevice::StepSteady() {
    m_core.Lighting().Step([](DeviceLighting::Frame& f) { lighting::StepSteady(f.input, f.leds); });
}

void CVanterUSBDevice::StepSpectrum() {
    m_core.Lighting().Step(
        [](DeviceLighting::Frame& f) { lighting::StepSpectrum(f.effect, f.input, f.leds); });
}

void CVanterUSBDevice::StepFlash() {
    m_core.Lighting().Step(
        [](DeviceLighting::Frame& f) { lighting::StepFlash(f.effect, f.input, f.nowMs, f.leds); });
}

void CVanterUSBDevice::StepFlashPreset() {
    m_core.Lighting().Step([](DeviceLighting::Frame& f) {
        lighting::StepFlashPreset(f.effect, f.input, f.nowMs, f.leds);
    });
}

void CVanterUSBDevice::StepDark() {
    m_core.Lighting().Step([](DeviceLighting::Frame& f) { lighting::StepDark(f.leds); });
}

void CVanterUSBDevice::StepMode(int mode) {
    (void)mode;
    // The mode is ignored: the base plays the custom effect list for every mode.
    m_core.Lighting().PlayEffectList();
}

// While the lighting is released the picture shows its lights off: the
// program no longer shows what the device does.
void CVanterUSBDevice::RenderLights() {
    // With lighting control off, the picture shows every light off instead of the lighting state.
    if (GetLightControl())
        m_picture.Paint(m_core.Lighting());
    else
        m_picture.PaintOff();
}

bool CVanterUSBDevice::ToggleLedColour(int led, uint8_t red, uint8_t green, uint8_t blue) {
    // ProfileData may be null for kinds that keep no profile; the core receives it as is.
    return m_core.ToggleLedColour(led, red, green, blue, ProfileData());
}

void CVanterUSBDevice::ShowPowerReport(const uint8_t* report, int length) {
    if (CMpDevicePowerUI* panel = GetPowerPanel())
        panel->ShowPowerReport(report, length); // shows the battery from then on
}

void CVanterUSBDevice::ShowLighting() {
    // The name lists are reloaded even when the page has no lighting panel.
    LoadNameLists();
    ILightPanel* panel = LightPanel();
    if (!panel)
        return;
    panel->ShowLightRecord(GetLightRecord());
    // The audio-lighting record travels to the panel as three packed words.
    std::array<uint32_t, 3> audio = profiles::PackAudioRecord(m_core.AudioLight());
    panel->ShowAudioLightRecord(audio[0], audio[1], audio[2]);
}

void CVanterUSBDevice::ReportPower() {
    std::array<uint8_t, 6> power{};
    // The six-byte report starts zeroed. When the read fails, nothing is shown or sent.
    if (!m_core.ReadPower(power))
        return;
    ShowPowerReport(power.data(), static_cast<int>(power.size()));
    if (WindowImplBase* window = GetMainWindow())
        window->SendMessage(kPowerMessage, power[4], reinterpret_cast<intptr_t>(this));
}

void CVanterUSBDevice::TellConnected(int readResult) {
    ++m_connects;
    // Replaces the previous report. The profile refusal is taken from the core, so it is reported
    // only once.
    m_connectReport = {readResult, m_core.TakeLoadRefusal()};
    // Silent only when the reads succeeded and the profile loaded. Example: reads succeed but the
    // profile is refused, so no warning is logged but kConnectMessage is still posted.
    if (readResult == link::kResultOk &&
        m_connectReport.profile.result == profiles::ListResult::kDone)
        return;
    if (readResult != link::kResultOk)
        ZLOG_WARN(kCategory, "connect: the device could not be read: %s (%d)",
                  link::ResultMeaning(readResult), readResult);
    if (WindowImplBase* window = GetMainWindow())
        window->PostMessage(kConnectMessage, 0, reinterpret_cast<intptr_t>(this));
}

void CVanterUSBDevice::SetLedColour(int index, uint32_t rgba) {
    m_core.Lighting().SetLed(index, rgba);
}

uint32_t CVanterUSBDevice::GetLedColour(int index) {
    return m_core.Lighting().Led(index);
}

// ------------------------------------------------- base virtual operations

void CVanterUSBDevice::OnConnect() {}
// The base performs none of these operations; the kinds override the ones they need.
void CVanterUSBDevice::SyncFromDevice() {}
void CVanterUSBDevice::OnTask1003() {}
void CVanterUSBDevice::OnTask1004() {}
void CVanterUSBDevice::QueryPower() {}

bool CVanterUSBDevice::IsReachable() {
    return m_core.IsReachable();
}

int CVanterUSBDevice::LoadProfile() {
    // The base loads nothing and returns 0.
    return 0;
}

int CVanterUSBDevice::ReservedQuery() {
    return 0;
}

void CVanterUSBDevice::RefreshPage() {}
void CVanterUSBDevice::ReservedHook1() {}
void CVanterUSBDevice::ReservedHook2() {}
void CVanterUSBDevice::PruneMacroKeys() {}
void CVanterUSBDevice::ReloadProfile() {}

std::vector<int> CVanterUSBDevice::GetUsedMacros() {
    return {};
}

int CVanterUSBDevice::WriteKeyTable(int bank,
                                    const std::vector<profiles::KeyAssignment>& assignments) {
    (void)bank;
    (void)assignments;
    // The base writes nothing; the write operations below all return 0.
    return 0;
}

int CVanterUSBDevice::WriteProfileKeys(int bank) {
    (void)bank;
    return 0;
}

int CVanterUSBDevice::WriteProfileKeys2(int bank) {
    (void)bank;
    return 0;
}

int CVanterUSBDevice::WriteKeyTable2(int bank,
                                     const std::vector<profiles::KeyAssignment>& assignments) {
    (void)bank;
    (void)assignments;
    return 0;
}

int CVanterUSBDevice::WriteMacros(const std::vector<int>& macroIndexes) {
    (void)macroIndexes;
    return 0;
}

int CVanterUSBDevice::WriteParams(int profile, int first) {
    (void)profile;
    (void)first;
    return 0;
}

void CVanterUSBDevice::LoadNameLists() {
    m_core.LoadNameLists(ProfileData());
}

void CVanterUSBDevice::SetKeyLabelMap(const std::map<int, std::string>& map) {
    // Stores a copy of the caller's map.
    m_keyLabels = map;
}

void CVanterUSBDevice::DecayReactive(int key, int style) {
    m_core.Lighting().DecayReactive(key, style);
}

void CVanterUSBDevice::TriggerReactive() {
    m_core.Lighting().TriggerReactive();
}

void CVanterUSBDevice::RotateReactiveRing(bool forward) {
    m_core.Lighting().RotateReactiveRing(forward);
}

void CVanterUSBDevice::ClearReactive() {
    m_core.Lighting().ClearReactive();
}

void CVanterUSBDevice::SetFunctionPage(int page) {
    // Stored before the controls are looked up, so GetFunctionPage reports it even on a page-less
    // device.
    m_functionPage = page;
    auto* function = dynamic_cast<CTabLayoutUI*>(FindPageControl(page::kFunctionSwitch));
    auto* keyFunction = dynamic_cast<CTabLayoutUI*>(FindPageControl(page::kKeyFunctionSwitch));
    if (!function || !keyFunction)
        return;
    int functionTab = 0;
    int keyTab = -1; // -1: unchanged
    // Examples: page 2 gives function tab 0 and key tab 1. Page 4 on a keyboard gives function tab
    // 3 with the key tab unchanged, but on other kinds function tab 0 and key tab 2. Page 1 falls
    // to default: both tabs 0.
    switch (page) {
    case 2:
    case 6:
        keyTab = 1;
        break;
    case 3:
    case 8:
        functionTab = 1;
        break;
    case 4:
        if (GetDeviceType() == link::kKindKeyboard || GetDeviceType() == link::kKindMouse)
            functionTab = 3;
        else
            keyTab = 2;
        break;
    case 7:
        keyTab = 2;
        break;
    case 5:
        functionTab = 2;
        break;
    default:
        keyTab = 0;
        break;
    }
    function->SelectItem(functionTab);
    if (keyTab >= 0)
        keyFunction->SelectItem(keyTab);
}

int CVanterUSBDevice::GetFunctionPage() {
    return m_functionPage;
}

void CVanterUSBDevice::BindProfileFiles() {
    m_core.BindProfileFiles(ProfileData());
}

std::string CVanterUSBDevice::GetProfileName() {
    return m_core.ProfileName(ProfileData());
}

void CVanterUSBDevice::SaveProfile() {
    m_core.SaveProfile(ProfileData());
}

void CVanterUSBDevice::SetDefaultsIndex(int index) {
    m_core.SetDefaultsIndex(index);
    // Only the device index is reset; the defaults index itself lives in the core.
    if (profiles::CBasicProfiledata* data = ProfileData())
        data->SetDeviceIndex(0);
}

int CVanterUSBDevice::GetDefaultsIndex() {
    return Setup().defaultsIndex;
}

void CVanterUSBDevice::SetLightState(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) {
    // The four words are unpacked and stored through the core together with the profile data,
    // which may be null.
    m_core.StoreLightState(profiles::UnpackLightRecord({w0, w1, w2, w3}), ProfileData());
}

void CVanterUSBDevice::SetAudioLightState(uint32_t w0, uint32_t w1, uint32_t w2) {
    // The lighting panel takes it over once it exists on the page.
    m_core.SetAudioLight(profiles::UnpackAudioRecord(w0, w1, w2));
}

profiles::AudioLightRecord CVanterUSBDevice::GetAudioLightState() {
    return m_core.AudioLight();
}

void CVanterUSBDevice::SelectKey(int index) {
    m_selectedKey = index;
    // The key page shows the chosen key at once; SelectKey2 below only records its index.
    m_keyPage->ShowKey(index);
}

void CVanterUSBDevice::SelectKey2(int index) {
    m_selectedKey2 = index;
}

void CVanterUSBDevice::FeedSpectrum(const float* values, int count) {
    (void)values;
    (void)count;
}

void CVanterUSBDevice::FeedLevels(const float* values, int count) {
    (void)values;
    (void)count;
}

void CVanterUSBDevice::SetCustomGroup(int group) {
    (void)group;
}

void CVanterUSBDevice::LoadCustomColours() {}

const std::vector<profiles::KeyAssignment>& CVanterUSBDevice::GetKeyAssignments() {
    // A function-local static, so the returned reference stays valid after the call.
    static const std::vector<profiles::KeyAssignment> kNone;
    return kNone;
}

std::vector<profiles::KeyAssignment> CVanterUSBDevice::GetStoredKeys() {
    profiles::CBasicProfiledata* data = ProfileData();
    // A copy of the profile's key list; empty when the kind keeps no profile.
    return data ? data->GetKeyList() : std::vector<profiles::KeyAssignment>();
}

void CVanterUSBDevice::SetStoredKeys(const std::vector<profiles::KeyAssignment>& keys) {
    if (profiles::CBasicProfiledata* data = ProfileData())
        data->SetKeyList(keys);
}

void CVanterUSBDevice::SetKeyAssignments(const std::vector<profiles::KeyAssignment>& keys) {
    (void)keys;
}

// Slots at or beyond the largest key table (170 keys) stand for "none":
// the mouse marks a missing key with 170, the keyboard with 255.
bool CVanterUSBDevice::HasKeySlot(int key) {
    const std::map<int, uint8_t>& slots = m_core.KeySlots();
    auto it = slots.find(key);
    // Examples: a key mapped to slot 12 gives true; one mapped to 170 or 255 gives false; a key
    // absent from the map gives false.
    return it != slots.end() && it->second < kKeyTableKeys;
}

void CVanterUSBDevice::RefreshKeyList() {
    m_keyPage->Refresh();
}

// ----------------------------------------------------------- page interface

// Key assignment's controls first; a key of the picture is the one chosen,
// and the keys page opens to set it, as its tab would open it.
ControlOutcome CVanterUSBDevice::HandlePageNotify(TNotifyUI& msg) {
    // The key-assignment page sees the notification first; any outcome it returns ends the
    // handling.
    if (ControlOutcome outcome = m_keyPage->HandleNotify(msg))
        return outcome;
    ButtonName name;
    // Only clicks on buttons whose names parse as key buttons with a number the picture has count;
    // anything else is left unhandled.
    if (msg.sType != notify::kClick || !msg.pSender ||
        !ParseButtonName(msg.pSender->GetName(), name) || name.prefix != page::kKeyButton ||
        !m_picture.KeyButton(name.number))
        return {};
    SelectKey(name.number);
    auto* tab = dynamic_cast<COptionUI*>(FindPageControl(page::kKeysTab));
    // The keys tab is selected only when the page shows it.
    if (tab && tab->IsVisible()) {
        tab->Selected(true, false);
        ShowFunctionTab(page::kKeysTab);
    }
    // Handled, with no result to report.
    return {true, std::nullopt};
}

void CVanterUSBDevice::ShowFunctionTab(const std::string& tab) {
    int function = page::FunctionPageOfTab(tab);
    // Tabs with no function page map to a non-positive number and leave the page unchanged.
    if (function > 0)
        SetFunctionPage(function);
}

bool CVanterUSBDevice::PickableColour(const std::string& control, uint32_t& current) {
    (void)control;
    (void)current;
    return false;
}

std::optional<int> CVanterUSBDevice::ApplyPickedColour(const std::string& control, uint32_t argb) {
    (void)control;
    (void)argb;
    return std::nullopt;
}

// --------------------------------------------------------- tab interface

bool CVanterUSBDevice::TabLinkOpen() const {
    return m_core.Link().IsOpen();
}

bool CVanterUSBDevice::TabReceiverMode() const {
    return m_core.Link().IsReceiverMode();
}

void CVanterUSBDevice::PostTabTimer(int id, int elapseMs) {
    std::weak_ptr<int> alive = m_alive;
    // Runs later on the interface thread. It skips the arming when the object has gone or the tab
    // has been detached (TabGone) since posting.
    CUiBackend::Loop().Post([this, alive, id, elapseMs] {
        if (alive.expired() || !m_pTab)
            return;
        m_pTab->ArmTimer(id, elapseMs);
    });
}

void CVanterUSBDevice::ConnectAhead() {
    // Stored so the interface thread's TakeKeyReads uses this result instead of reading again.
    m_keyReads.store(ReadKeysAlone());
    m_core.ReadSettingsAhead();
}

int CVanterUSBDevice::TakeKeyReads() {
    // The exchange uses a stored result only once. Example: ConnectAhead stored 1, so the first
    // call returns 1 and resets to kNoKeyReads; the next call runs ReadKeysAlone itself.
    int ahead = m_keyReads.exchange(kNoKeyReads);
    return ahead != kNoKeyReads ? ahead : ReadKeysAlone();
}

void CVanterUSBDevice::WriteApart() {
    std::weak_ptr<int> alive = m_alive;
    // The writer calls back on its thread; the result and control are copied into a task posted to
    // the interface thread.
    m_core.Writer().WriteApart([this, alive](int result, const std::string& control) {
        CUiBackend::Loop().Post([this, alive, result, control] {
            if (!alive.expired())
                TellWritten(control, result);
        });
    });
}

void CVanterUSBDevice::TellWritten(const std::string& control, int result, const char* message,
                                   int messageValue) {
    if (!m_mainWindow)
        return;
    // m_written is filled only for the synchronous SendMessage, so Written() has this write's
    // details only while the window handles kWriteMessage.
    m_written = WriteTold{control, ControlOutcome{true, result, message, messageValue}};
    m_mainWindow->SendMessage(kWriteMessage, static_cast<uintptr_t>(result),
                              reinterpret_cast<intptr_t>(this));
    m_written = {};
}

void CVanterUSBDevice::PostToUi(std::function<void()> task) {
    std::weak_ptr<int> alive = m_alive;
    // The task is moved into the posted lambda, which holds no pointer to this object, only the
    // weak_ptr.
    CUiBackend::Loop().Post([alive, task = std::move(task)] {
        if (!alive.expired())
            task();
    });
}

void CVanterUSBDevice::RunApart(DeviceWriter::Kind kind, DeviceWriter::Write operation,
                                std::function<void(int)> done) {
    // The caller's thread is remembered. When the completion runs on that same thread, done is
    // called directly; otherwise it is posted to the interface thread and dropped if the object
    // has gone.
    const std::thread::id caller = std::this_thread::get_id();
    m_core.Writer().RunThen(std::move(operation), kind,
                            [this, caller, done = std::move(done)](int result) {
                                if (std::this_thread::get_id() == caller)
                                    done(result);
                                else
                                    PostToUi([done, result] { done(result); });
                            });
}

// ------------------------------------------------------------- threads

bool CVanterUSBDevice::StartLightingThread() {
    // Three callbacks: render a frame of a mode, whether the device link is open, and whether a
    // mode's frames go to the device.
    return m_core.Lighting().Start([this](int mode) { StepMode(mode); },
                                   [this] { return Link().IsOpen(); },
                                   [this](int mode) { return SendsFrames(mode); });
}

bool CVanterUSBDevice::SendsFrames(int) const {
    return false;
}

void CVanterUSBDevice::StopThreads() {
    // The tab's worker goes first. Then the event channels close, which ends waiting reads, then
    // the lighting and writer threads stop.
    if (m_pTab)
        m_pTab->WaitForDeviceWork(); // its worker may be reading this device
    m_core.Events().CloseAll();
    m_core.Lighting().Stop();
    m_core.Writer().Stop();
}

void CVanterUSBDevice::OnEventCode(int code, bool receiver) {
    (void)receiver;
    // The core decides which codes are re-read requests; others are ignored, and the receiver flag
    // is unused here.
    if (!m_core.TakeSyncRequest(code))
        return;
    ZLOG_TRACE(kCategory, "接收到自动添加设备的同步信息要求");
    // The posted task arms timer 1002 on the tab after the kind's sync delay, on the interface
    // thread.
    PostTabTimer(static_cast<int>(kSyncTimer), m_core.GetTraits().syncDelayMs);
}

} // namespace zorvek
