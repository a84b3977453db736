#include "devices/CVanterUSBDevice.h"

#include "common/Log.h"
#include "common/Paths.h"
#include "devices/ButtonNames.h"
#include "devices/CDeviceProfileUI.h"
#include "devices/ILightPanel.h"
#include "profiles/CBasicProfiledata.h"
#include "profiles/CMacroList.h"
#include "profiles/JsonAccess.h"
#include "profiles/JsonFile.h"
#include "profiles/LightModeList.h"
#include "ui/CDeviceKeyButtonUI.h"
#include "ui/CDeviceOptionUI.h"
#include "ui/CTabLayoutUI.h"
#include "ui/CUiBackend.h"
#include "ui/IEventLoop.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace zorvek {

using namespace DuiLib;
using profiles::LightRecord;

namespace {

constexpr const char* kCategory = "device";
// One pass of the lighting thread: a tick of the clock the effect speeds
// were tuned for (1/64 s).
constexpr auto kLightingTick = std::chrono::microseconds(15625);
constexpr auto kIdlePass = std::chrono::milliseconds(100);
constexpr int kLightingStopBoundMs = 1000;
constexpr size_t kEventBufferSize = 1024;

// Every entry null, count entries.
template <typename T>
void AssignNull(std::vector<T*>& v, int count) {
    v.assign(static_cast<size_t>(std::max(count, 0)), nullptr);
}

} // namespace

CVanterUSBDevice::CVanterUSBDevice() = default;

CVanterUSBDevice::~CVanterUSBDevice() {
    m_alive.reset();
    StopThreads();
    if (m_pTab && m_pTab->GetDevice() == this)
        m_pTab->SetDevice(nullptr);
}

void CVanterUSBDevice::SetKind(int deviceType, const char* xmlTag, const KindTraits& traits) {
    m_deviceType = deviceType;
    m_xmlTag = xmlTag;
    m_traits = traits;
}

void* CVanterUSBDevice::GetInterface(const CDuiString& name) {
    if (name == kClassName || name == m_xmlTag || name == GetClass())
        return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

void CVanterUSBDevice::Notify(TNotifyUI& msg) {
    (void)msg;
}

// ---------------------------------------------------------------- setters

void CVanterUSBDevice::SetKeyCount(int count) {
    count = std::max(count, 0);
    if (count == m_keyCount)
        return;
    m_keyCount = count;
    AssignNull(m_keyButtons, count);
}

void CVanterUSBDevice::SetLedCount(int count) {
    count = std::max(count, 0);
    m_ledCount = count;
    m_lightButtons.resize(static_cast<size_t>(count), nullptr);
    {
        std::lock_guard<std::recursive_mutex> lock(m_frameLock);
        m_ledColours.assign(static_cast<size_t>(count), LedColour{});
    }
    m_renderScratch.assign(static_cast<size_t>(count), LedColour{});
    std::lock_guard<std::mutex> lock(m_colourLock);
    m_customColours.assign(static_cast<size_t>(count), profiles::LedColor{});
}

void CVanterUSBDevice::SetCatalogEntry(const link::InterfaceEntry& entry) {
    m_entry = entry;
    switch (entry.kind) {
    case link::kKindMouseReceiver:
        m_deviceType = link::kKindMouse;
        break;
    case link::kKindKeyboardReceiver:
        m_deviceType = link::kKindKeyboard;
        break;
    default:
        m_deviceType = entry.kind;
        break;
    }
}

void CVanterUSBDevice::SetScreenSize(int width, int height) {
    m_screenWidth = std::clamp(width, 0, 0xFFFF);
    m_screenHeight = std::clamp(height, 0, 0xFFFF);
}

void CVanterUSBDevice::SetDeviceTab(CDeviceOptionUI* tab) {
    if (m_pTab && m_pTab != tab && m_pTab->GetDevice() == this)
        m_pTab->SetDevice(nullptr);
    m_pTab = tab;
    if (tab)
        tab->SetDevice(this);
}

void CVanterUSBDevice::TabGone(CDeviceOptionUI* tab) {
    if (m_pTab == tab)
        m_pTab = nullptr;
}

CDeviceKeyButtonUI* CVanterUSBDevice::GetKeyButton(int index) const {
    if (index < 0 || index >= static_cast<int>(m_keyButtons.size()))
        return nullptr;
    return m_keyButtons[static_cast<size_t>(index)];
}

CDeviceKeyButtonUI* CVanterUSBDevice::GetLightButton(int index) const {
    if (index < 0 || index >= static_cast<int>(m_lightButtons.size()))
        return nullptr;
    return m_lightButtons[static_cast<size_t>(index)];
}

profiles::LedColor CVanterUSBDevice::GetCustomColour(int index) const {
    std::lock_guard<std::mutex> lock(m_colourLock);
    if (index < 0 || index >= static_cast<int>(m_customColours.size()))
        return {};
    return m_customColours[static_cast<size_t>(index)];
}

void CVanterUSBDevice::SetCustomColour(int index, const profiles::LedColor& colour) {
    std::lock_guard<std::mutex> lock(m_colourLock);
    if (index >= 0 && index < static_cast<int>(m_customColours.size()))
        m_customColours[static_cast<size_t>(index)] = colour;
}

// ------------------------------------------------------------------ flags

void CVanterUSBDevice::SetLightControl(bool on) {
    m_lightControl.store(on);
    if (on && m_deviceType == link::kKindKeyboard && m_link.IsOpen())
        m_link.LightControl();
}

void CVanterUSBDevice::SetSyncLighting(bool on) {
    m_syncLighting.store(on);
}

// ---------------------------------------------------------------- folders

std::string CVanterUSBDevice::DataFolder() const {
    std::string folder = paths::Join(paths::UserDataDir(), m_folderName);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        ZLOG_WARN(kCategory, "cannot create %s: %s", folder.c_str(), error.message().c_str());
    return folder + "/";
}

std::string CVanterUSBDevice::DefaultDataFolder() const {
    return paths::Join(paths::ResourceDir(), "DefaultData") + "/";
}

std::string CVanterUSBDevice::DefaultProfilePath() const {
    return DefaultDataFolder() + m_folderName + ".Json";
}

// ------------------------------------------------------------ page binding

CControlUI* CVanterUSBDevice::FindPageControl(const char* name) {
    return CContainerUI::FindControl(name);
}

void CVanterUSBDevice::BindLayout() {
    if (m_pageLayout.empty()) {
        m_keyCount = 0;
        SetLedCount(0);
        m_keyButtons.clear();
        m_lightButtons.clear();
        return;
    }
    AssignNull(m_keyButtons, m_keyCount);
    AssignNull(m_lightButtons, m_ledCount);
    m_selectPanel = FindPageControl("SelectPanel");
    if (auto* panel = dynamic_cast<CContainerUI*>(m_selectPanel))
        BindButtons(*panel);
    InitPage();
}

void CVanterUSBDevice::BindButtons(CContainerUI& panel) {
    for (int i = 0; i < panel.GetCount(); ++i) {
        CControlUI* child = panel.GetItemAt(i);
        if (!child || child->GetClass() != CDeviceKeyButtonUI::kClassName)
            continue;
        auto* button = dynamic_cast<CDeviceKeyButtonUI*>(child);
        ButtonName name;
        if (!button || !ParseButtonName(button->GetName(), name))
            continue;
        if (name.prefix == "key_" && name.number < m_keyCount) {
            m_keyButtons[static_cast<size_t>(name.number)] = button;
        } else if (name.prefix == "light_" && name.number < m_ledCount) {
            m_lightButtons[static_cast<size_t>(name.number)] = button;
            button->SetLightPaint(0xFFFFFF, 255, true);
        }
    }
}

// The profile panel lists the device's profiles and names the current one;
// the lighting panel gets the kind's lighting modes.
void CVanterUSBDevice::InitPage() {
    if (m_pageLayout.empty())
        return;
    m_profilePanel = FindPageControl("DeviceProfileItem");
    m_lightPanel = FindPageControl("LightControlItem");
    if (auto* profiles = dynamic_cast<CDeviceProfileUI*>(m_profilePanel)) {
        profiles->SetDeviceKind(m_deviceType);
        profiles->SetProfileFolders(DataFolder(), DefaultProfilePath());
        profiles->InitProfileList();
        std::string current = profiles->GetCurrentProfileId();
        if (!current.empty())
            m_profileId = current;
    }
    BindProfileFiles();
    LoadNameLists();
    if (ILightPanel* panel = LightPanel()) {
        panel->SetDeviceKind(m_deviceType);
        panel->FillModeList(m_defaultLightNames, m_defaultLightVisible, 4, 4);
    }
}

ILightPanel* CVanterUSBDevice::LightPanel() {
    if (!m_lightPanel)
        return nullptr;
    return static_cast<ILightPanel*>(m_lightPanel->GetInterface(kLightPanelInterface));
}

bool CVanterUSBDevice::LinkReachable() {
    return m_link.IsOpen() && m_link.QueryWireless();
}

void CVanterUSBDevice::GetLightState(uint32_t& w0, uint32_t& w1, uint32_t& w2, uint32_t& w3) {
    LightStateWords(w0, w1, w2, w3);
}

void CVanterUSBDevice::StepWave() {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    lighting::StepWaveAcross(m_effect, MakeEffectInput(), m_ledColours);
}

void CVanterUSBDevice::StepRipple() {
    StepDark();
}

void CVanterUSBDevice::StepReactive() {
    StepDark();
}

// --------------------------------------------------------- base lighting

uint32_t CVanterUSBDevice::NowMs() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

EffectInput CVanterUSBDevice::MakeEffectInput() const {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    EffectInput in;
    in.brightnessStep = m_lightState.light;
    in.speedStep = std::min<uint8_t>(m_lightState.speed, 4);
    in.forward = m_lightState.fx != 0;
    in.multicolour = m_lightState.multiColor != 0;
    in.colour = {m_lightState.red, m_lightState.green, m_lightState.blue};
    return in;
}

// Takes the profile's lighting into the lighting state; a new mode starts
// its reactive effects afresh. The custom effect list and the per-LED
// colours follow the profile.
int CVanterUSBDevice::ApplyLightInfo() {
    profiles::CBasicProfiledata* data = ProfileData();
    if (!data)
        return 0;
    LightRecord record = data->GetLightInfo();
    {
        std::lock_guard<std::recursive_mutex> lock(m_frameLock);
        if (record.selectItem != m_lightState.selectItem) {
            m_reactive.Clear();
            m_reactive.ring[0] = 1;
        }
        m_lightState = record;
    }
    m_player.SetSteps(data->GetCustomEffectSteps(), NowMs());
    std::vector<profiles::LightListEntry> areas = data->GetLightList();
    {
        std::lock_guard<std::mutex> lock(m_colourLock);
        for (size_t i = 0; i < m_customColours.size(); ++i) {
            profiles::LedColor colour;
            if (i < areas.size() && areas[i].present) {
                colour = {areas[i].red, areas[i].green, areas[i].blue,
                          lighting::BrightnessOf(areas[i].brightness)};
            }
            m_customColours[i] = colour;
        }
    }
    m_lightThread.Wake();
    return 1;
}

void CVanterUSBDevice::StepBreathing() {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    lighting::StepBreathing(m_effect, MakeEffectInput(), m_ledColours);
}

void CVanterUSBDevice::StepBreathingPreset() {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    lighting::StepBreathingPreset(m_effect, MakeEffectInput(), m_ledColours);
}

void CVanterUSBDevice::StepSteady() {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    lighting::StepSteady(MakeEffectInput(), m_ledColours);
}

void CVanterUSBDevice::StepSpectrum() {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    lighting::StepSpectrum(m_effect, MakeEffectInput(), m_ledColours);
}

void CVanterUSBDevice::StepFlash() {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    lighting::StepFlash(m_effect, MakeEffectInput(), NowMs(), m_ledColours);
}

void CVanterUSBDevice::StepFlashPreset() {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    lighting::StepFlashPreset(m_effect, MakeEffectInput(), NowMs(), m_ledColours);
}

void CVanterUSBDevice::StepDark() {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    lighting::StepDark(m_ledColours);
}

void CVanterUSBDevice::PlayEffectList() {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    m_player.Tick(NowMs(), m_ledColours);
}

void CVanterUSBDevice::RenderLights() {
    if (!m_lightControl.load())
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(m_frameLock);
        if (m_renderScratch.size() != m_ledColours.size())
            m_renderScratch.resize(m_ledColours.size());
        std::copy(m_ledColours.begin(), m_ledColours.end(), m_renderScratch.begin());
    }
    size_t count = std::min(m_lightButtons.size(), m_renderScratch.size());
    if (m_lightsChanged.size() != count)
        m_lightsChanged.assign(count, 0);
    for (size_t i = 0; i < count; ++i) {
        CDeviceKeyButtonUI* button = m_lightButtons[i];
        if (!button || !button->IsVisible())
            continue;
        const LedColour& led = m_renderScratch[i];
        uint32_t word = CDeviceKeyButtonUI::MakeLightWord(led.red, led.green, led.blue);
        if (button->SetLightPaint(word, led.brightness, true))
            m_lightsChanged[i] = 1;
    }
}

// Repaints only the light buttons whose colour changed since the last
// repaint: invalidating the whole page on every 10 ms tick redrew the
// device picture even when nothing moved.
void CVanterUSBDevice::TabRepaint() {
    size_t count = std::min(m_lightButtons.size(), m_lightsChanged.size());
    for (size_t i = 0; i < count; ++i) {
        if (m_lightsChanged[i] == 0)
            continue;
        m_lightsChanged[i] = 0;
        if (m_lightButtons[i])
            m_lightButtons[i]->Invalidate();
    }
}

void CVanterUSBDevice::SetLedColour(int index, uint32_t rgba) {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    if (index < 0 || index >= static_cast<int>(m_ledColours.size()))
        return;
    m_ledColours[static_cast<size_t>(index)] = {
        static_cast<uint8_t>(rgba), static_cast<uint8_t>(rgba >> 8),
        static_cast<uint8_t>(rgba >> 16), static_cast<uint8_t>(rgba >> 24)};
}

uint32_t CVanterUSBDevice::GetLedColour(int index) {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    if (index < 0 || index >= static_cast<int>(m_ledColours.size()))
        return 0;
    const LedColour& led = m_ledColours[static_cast<size_t>(index)];
    return static_cast<uint32_t>(led.red) | static_cast<uint32_t>(led.green) << 8 |
           static_cast<uint32_t>(led.blue) << 16 | static_cast<uint32_t>(led.brightness) << 24;
}

// ------------------------------------------------- base virtual operations

void CVanterUSBDevice::OnConnect() {}
void CVanterUSBDevice::SyncFromDevice() {}
void CVanterUSBDevice::OnTask1003() {}
void CVanterUSBDevice::OnTask1004() {}
void CVanterUSBDevice::QueryPower() {}

bool CVanterUSBDevice::IsReachable() {
    if (!m_traits.reachedByReceiver)
        return true;
    return m_link.IsOpen() && m_link.IsReceiverMode() && m_link.QueryWireless();
}

int CVanterUSBDevice::LoadProfile() {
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

// Macro names from the device's macro list, the lighting modes (names,
// visible flags, device codes) and area names of the default data, and the
// user's lighting effect names from the light configuration.
void CVanterUSBDevice::LoadNameLists() {
    std::string folder = DataFolder();
    m_macroNames = profiles::CMacroList::ReadMacroNames(folder + "macro.config");
    std::string defaults = DefaultDataFolder() + "default_light.json";
    profiles::LightModeList modes;
    modes.Load(defaults, m_defaultsIndex);
    m_defaultLightNames = modes.Names();
    m_defaultLightVisible = modes.Visible();
    m_modeCodes = modes.Codes();
    m_areaNames = profiles::LoadAreaLightNames(defaults, m_defaultsIndex);
    if (profiles::CBasicProfiledata* data = ProfileData()) {
        if (!data->GetLightConfigPath().empty())
            data->LoadLightConfig(data->GetLightConfigPath());
        data->GetUserLightNames(m_customLightNames);
    }
}

void CVanterUSBDevice::SetKeyLabelMap(const std::map<int, std::string>& map) {
    m_keyLabels = map;
}

void CVanterUSBDevice::DecayReactive(int key, int style) {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    m_reactive.Decay(key, style);
}

void CVanterUSBDevice::TriggerReactive() {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    m_reactive.Trigger();
}

void CVanterUSBDevice::RotateReactiveRing(bool forward) {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    m_reactive.RotateRing(forward);
}

void CVanterUSBDevice::ClearReactive() {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    m_reactive.Clear();
}

ReactiveBuffers CVanterUSBDevice::GetReactive() const {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    return m_reactive;
}

void CVanterUSBDevice::SetFunctionPage(int page) {
    m_functionPage = page;
    auto* function = dynamic_cast<CTabLayoutUI*>(FindPageControl("device_function_switch"));
    auto* keyFunction = dynamic_cast<CTabLayoutUI*>(FindPageControl("device_key_function_switch"));
    if (!function || !keyFunction)
        return;
    int functionTab = 0;
    int keyTab = -1; // -1: unchanged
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
        if (m_deviceType == link::kKindKeyboard || m_deviceType == link::kKindMouse)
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
    profiles::CBasicProfiledata* data = ProfileData();
    if (!data)
        return;
    std::string folder = DataFolder();
    data->SetDefaultProfilePath(DefaultProfilePath());
    if (!m_profileId.empty())
        data->SetProfilePath(folder + m_profileId + ".Json");
    data->SetLightConfigPath(folder + m_configName + ".config");
}

std::string CVanterUSBDevice::GetProfileName() {
    profiles::CBasicProfiledata* data = ProfileData();
    if (!data || data->GetProfilePath().empty())
        return {};
    Json::Value root = profiles::LoadJsonFile(data->GetProfilePath());
    return profiles::json::AsString(profiles::json::Member(root, "profilename"));
}

void CVanterUSBDevice::SaveProfile() {
    profiles::CBasicProfiledata* data = ProfileData();
    if (data && !data->GetProfilePath().empty() && !data->Save())
        ZLOG_WARN(kCategory, "cannot save %s", data->GetProfilePath().c_str());
}

void CVanterUSBDevice::SetDefaultsIndex(int index) {
    m_defaultsIndex = index;
    if (profiles::CBasicProfiledata* data = ProfileData())
        data->SetDeviceIndex(0);
}

int CVanterUSBDevice::GetDefaultsIndex() {
    return m_defaultsIndex;
}

void CVanterUSBDevice::SetLightState(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) {
    {
        std::lock_guard<std::recursive_mutex> lock(m_frameLock);
        LightRecord& r = m_lightState;
        r.selectItem = static_cast<uint8_t>(w0);
        r.light = static_cast<uint8_t>(w0 >> 8);
        r.speed = static_cast<uint8_t>(w0 >> 16);
        r.fx = static_cast<uint8_t>(w0 >> 24);
        r.multiColor = static_cast<uint8_t>(w1);
        r.red = static_cast<uint8_t>(w1 >> 8);
        r.green = static_cast<uint8_t>(w1 >> 16);
        r.blue = static_cast<uint8_t>(w1 >> 24);
        r.unused[0] = static_cast<uint8_t>(w2);
        r.unused[1] = static_cast<uint8_t>(w2 >> 8);
        r.unused[2] = static_cast<uint8_t>(w2 >> 16);
        r.zzccLedMode = static_cast<uint8_t>(w2 >> 24);
        r.customGroup = static_cast<uint8_t>(w3);
        r.oldLedMode = static_cast<uint8_t>(w3 >> 8);
    }
    if (profiles::CBasicProfiledata* data = ProfileData())
        data->SetLightInfo(GetLightRecord());
    // The lighting thread picks up the new mode and speed at once.
    m_lightThread.Wake();
}

LightRecord CVanterUSBDevice::GetLightRecord() const {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    return m_lightState;
}

void CVanterUSBDevice::LightStateWords(uint32_t& w0, uint32_t& w1, uint32_t& w2,
                                       uint32_t& w3) const {
    LightRecord r = GetLightRecord();
    auto word = [](uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
        return static_cast<uint32_t>(a) | static_cast<uint32_t>(b) << 8 |
               static_cast<uint32_t>(c) << 16 | static_cast<uint32_t>(d) << 24;
    };
    w0 = word(r.selectItem, r.light, r.speed, r.fx);
    w1 = word(r.multiColor, r.red, r.green, r.blue);
    w2 = word(r.unused[0], r.unused[1], r.unused[2], r.zzccLedMode);
    w3 = word(r.customGroup, r.oldLedMode, 0, 0);
}

void CVanterUSBDevice::SetAudioLightState(uint32_t w0, uint32_t w1, uint32_t w2) {
    profiles::AudioLightRecord& a = m_audioLight;
    a.audioMode = static_cast<uint8_t>(w0);
    a.bkRed = static_cast<uint8_t>(w0 >> 8);
    a.bkGreen = static_cast<uint8_t>(w0 >> 16);
    a.bkBlue = static_cast<uint8_t>(w0 >> 24);
    a.fgRed = static_cast<uint8_t>(w1);
    a.fgGreen = static_cast<uint8_t>(w1 >> 8);
    a.fgBlue = static_cast<uint8_t>(w1 >> 16);
    a.multiColor = static_cast<uint8_t>(w1 >> 24);
    a.colorType = static_cast<uint8_t>(w2);
    // The lighting panel takes it over once it exists on the page.
}

profiles::AudioLightRecord CVanterUSBDevice::GetAudioLightState() {
    return m_audioLight;
}

void CVanterUSBDevice::SelectKey(int index) {
    m_selectedKey = index;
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

// --------------------------------------------------------- tab interface

bool CVanterUSBDevice::TabLinkOpen() const {
    return m_link.IsOpen();
}

bool CVanterUSBDevice::TabReceiverMode() const {
    return m_link.IsReceiverMode();
}

bool CVanterUSBDevice::TabPowerCapable() const {
    return m_powerCapable != 0;
}

bool CVanterUSBDevice::TabPreviewVisible() const {
    return m_previewVisible.load();
}

void CVanterUSBDevice::PostTabTimer(int id, int elapseMs) {
    std::weak_ptr<int> alive = m_alive;
    CUiBackend::Loop().Post([this, alive, id, elapseMs] {
        if (alive.expired() || !m_pTab)
            return;
        m_pTab->ArmTimer(id, elapseMs);
    });
}

void CVanterUSBDevice::PostToUi(std::function<void()> task) {
    std::weak_ptr<int> alive = m_alive;
    CUiBackend::Loop().Post([alive, task = std::move(task)] {
        if (!alive.expired())
            task();
    });
}

// -------------------------------------------------------- lighting thread

int CVanterUSBDevice::FrameInterval(int mode, int speedStep) const {
    auto speed = static_cast<size_t>(std::clamp(speedStep, 0, 4));
    if (mode >= m_traits.fixedFirst && mode <= m_traits.fixedLast)
        return m_traits.fixedInterval;
    if (mode == m_traits.ownMode)
        return m_traits.ownModeIntervals[speed];
    return m_traits.intervals[speed];
}

std::chrono::microseconds CVanterUSBDevice::FrameDuration(int mode, int speedStep) const {
    return kLightingTick * std::max(FrameInterval(mode, speedStep), 1);
}

// The lighting thread's interval for the current mode and speed; 0 while
// the synchronised lighting draws instead, on its own schedule.
int CVanterUSBDevice::TabFrameIntervalMs() const {
    if (m_syncLighting.load())
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    auto interval = FrameDuration(m_lightState.selectItem, m_lightState.speed);
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(interval).count());
}

void CVanterUSBDevice::StepMode(int mode) {
    (void)mode;
    PlayEffectList();
}

bool CVanterUSBDevice::StartLightingThread() {
    if (m_lightThread.IsRunning())
        return true;
    return m_lightThread.Start([this](CDeviceThread& thread) { LightingLoop(thread); });
}

void CVanterUSBDevice::StopThreads() {
    if (m_pTab)
        m_pTab->WaitForDeviceWork(); // its worker may be reading this device
    CloseEventChannel(link::kKindMouse);
    CloseEventChannel(link::kKindMouseReceiver);
    StopLightingThread();
}

void CVanterUSBDevice::StopLightingThread() {
    m_lightThread.Stop(kLightingStopBoundMs);
}

// Sleeps until the next frame is due (FrameInterval passes after the last
// one) instead of counting every pass; a change of the lighting state wakes
// it to schedule again. A closed link idles in 100 ms passes.
void CVanterUSBDevice::LightingLoop(CDeviceThread& thread) {
    using Clock = CDeviceThread::Clock;
    Clock::time_point last = Clock::now();
    for (;;) {
        if (!m_link.IsOpen()) {
            if (thread.WaitFor(kIdlePass))
                break;
            last = Clock::now();
            continue;
        }
        int mode = 0;
        int speed = 0;
        {
            std::lock_guard<std::recursive_mutex> lock(m_frameLock);
            mode = m_lightState.selectItem;
            speed = m_lightState.speed;
        }
        Clock::time_point due = last + FrameDuration(mode, speed);
        if (thread.WaitUntil(due))
            break;
        Clock::time_point now = Clock::now();
        if (now < due)
            continue; // woken early: the lighting state changed
        // After a stall the schedule starts again instead of catching up.
        last = now - due > std::chrono::seconds(1) ? now : due;
        if (m_syncLighting.load())
            continue;
        StepMode(mode);
        m_frames.fetch_add(1);
    }
    ZLOG_TRACE(kCategory, "%s", m_traits.lightingExitTrace);
}

// ---------------------------------------------------------- event threads

bool CVanterUSBDevice::OpenEventChannel(const std::string& path, int kind) {
    bool receiver = link::DeviceCatalog::IsReceiverKind(static_cast<uint16_t>(kind));
    link::CHidChannel& channel =
        receiver ? m_eventLink.ReceiverChannel() : m_eventLink.WiredChannel();
    CDeviceThread& thread = EventThread(receiver);
    if (channel.IsOpen())
        return false;
    // A thread left from a channel closed elsewhere ends before the channel
    // changes under it.
    thread.Stop(m_traits.eventStopBoundMs);
    {
        std::lock_guard<std::mutex> lock(m_eventLink.TransferLock());
        if (!channel.Open(path, true, true))
            return false;
        if (receiver)
            m_eventLink.SetMode(link::kModeReceiver);
        else
            m_eventLink.SetOpen(true);
    }
    thread.Start([this, &channel](CDeviceThread& t) { EventLoop(t, channel); });
    return true;
}

void CVanterUSBDevice::CloseEventChannel(int kind) {
    bool receiver = link::DeviceCatalog::IsReceiverKind(static_cast<uint16_t>(kind));
    link::CHidChannel& channel =
        receiver ? m_eventLink.ReceiverChannel() : m_eventLink.WiredChannel();
    // The read waits without limit: closing the channel ends it, then the
    // thread sees its stop request.
    channel.Close();
    EventThread(receiver).Stop(m_traits.eventStopBoundMs, [&channel] { channel.Close(); });
    std::lock_guard<std::mutex> lock(m_eventLink.TransferLock());
    if (receiver)
        m_eventLink.SetMode(link::kModeWired);
    else
        m_eventLink.SetOpen(false);
}

bool CVanterUSBDevice::IsEventChannelOpen(int kind) {
    return link::DeviceCatalog::IsReceiverKind(static_cast<uint16_t>(kind))
               ? m_eventLink.ReceiverChannel().IsOpen()
               : m_eventLink.WiredChannel().IsOpen();
}

bool CVanterUSBDevice::IsSyncRequest(int code) const {
    return code == 0x401 || (code == 0x402 && m_traits.reReadOn402);
}

void CVanterUSBDevice::OnEventCode(int code, bool receiver) {
    (void)receiver;
    if (!IsSyncRequest(code))
        return;
    ZLOG_TRACE(kCategory, "接收到自动添加设备的同步信息要求");
    m_syncRequests.fetch_add(1);
    PostTabTimer(static_cast<int>(kSyncTimer), m_traits.syncDelayMs);
}

// The event code is the pressed usage of the report's usage array (or the
// first decoded value); -1 when the report carries none.
int CVanterUSBDevice::EventCodeOf(link::CHidChannel& channel) {
    link::HidDataItem* items = channel.DataItems(link::HidReportKind::Input);
    size_t count = channel.DataItemCount(link::HidReportKind::Input);
    for (size_t i = 0; i < count; ++i) {
        const link::HidDataItem& item = items[i];
        if (item.status != link::kHidStatusSuccess)
            continue;
        if (item.isButton && !item.usages.empty() && item.usages[0] != 0)
            return item.usages[0];
        if (!item.isButton && item.dataSet)
            return static_cast<int>(item.rawValue);
    }
    return -1;
}

void CVanterUSBDevice::EventLoop(CDeviceThread& thread, link::CHidChannel& channel) {
    std::vector<uint8_t> buffer(kEventBufferSize);
    while (!thread.StopRequested()) {
        if (!channel.IsOpen()) {
            if (thread.WaitFor(kIdlePass))
                break;
            continue;
        }
        size_t received = 0;
        if (!channel.ReadReport(buffer.data(), buffer.size(), received, link::kInfiniteTimeout)) {
            // Closed or failed: look again shortly rather than spin.
            if (thread.WaitFor(std::chrono::milliseconds(20)))
                break;
            continue;
        }
        if (!channel.UnpackInput(buffer.data(), received))
            continue;
        int code = EventCodeOf(channel);
        if (code > 0)
            OnEventCode(code, &channel == &m_eventLink.ReceiverChannel());
    }
    ZLOG_TRACE(kCategory, "%s", m_traits.eventExitTrace);
}

} // namespace zorvek
