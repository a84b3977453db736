/*
 * Ties the mouse's page controls, its profile data (m_data) and the device link together.
 * Connecting reads the info block and key table from the mouse, loads the profile, takes over the
 * active on-device settings block and refreshes the page. Page notifications go through
 * HandlePageNotify to handlers. These update m_stages or the three packed m_system words and store
 * them in the profile; the DPI and report-rate handlers also write a new settings block to the
 * device. m_deviceLock guards the settings read from the device, which the event thread also
 * changes. m_frameLock guards the lighting state and LED frames that the lighting thread uses.
 */
#include "devices/CVanterMouseDevice.h"

#include "common/Log.h"
#include "devices/ButtonNames.h"
#include "devices/ILightPanel.h"
#include "profiles/CMacroList.h"
#include "profiles/EventImage.h"
#include "ui/CDeviceKeyButtonUI.h"
#include "ui/CEditUI.h"
#include "ui/CMpDevicePowerUI.h"
#include "ui/COptionUI.h"
#include "ui/CSliderUI.h"
#include "ui/CTabLayoutUI.h"
#include "ui/WindowImplBase.h"

#include <algorithm>
#include <cstring>

namespace zorvek {

using namespace DuiLib;
using profiles::DpiStage;
using profiles::KeyAssignment;

namespace {

constexpr const char* kCategory = "mouse";
// Each on-device profile's settings block starts at its number times 128 in parameter memory, so
// profile 2 starts at offset 256. ReadSettings and WriteParams both use this stride.
constexpr uint32_t kProfileStride = 128;
// Key tables are buffers of 512 bytes at three bytes per key. Bytes past the mouse's key count
// stay zero.
constexpr size_t kKeyTableRoom = 512;
// MirrorNoviqEdit clamps the noviq DPI edits to this range.
constexpr int kNoviqMin = 200;
constexpr int kNoviqMax = 6500;
constexpr const char* kActiveThumb = "Control/SliderBar1_Thumb.png";
constexpr const char* kOtherThumb = "Control/SliderBar2_Thumb.png";

// Packs the stage colour as opaque ARGB, the form the colour options take. For example, red 0x12,
// green 0x34 and blue 0x56 give 0xFF123456.
uint32_t StageArgb(const DpiStage& s) {
    return 0xFF000000u | static_cast<uint32_t>(s.red) << 16 | static_cast<uint32_t>(s.green) << 8 |
           s.blue;
}

// Two assignments are equal when all three of their bytes match.
bool SameAssignment(const uint8_t* a, const uint8_t* b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

} // namespace

// Kind 2, reached through the receiver; its own mode 5 runs on its own interval table.
CVanterMouseDevice::CVanterMouseDevice() {
    KindTraits traits;
    traits.reachedByReceiver = true;
    traits.ownMode = 5;
    traits.ownModeIntervals = {16, 12, 8, 4, 2};
    SetKind(2, kXmlTag, traits);
}

// The threads call StepMode and OnEventCode: they end before the mouse's
// members go.
CVanterMouseDevice::~CVanterMouseDevice() {
    // Stopping the threads first keeps StepMode and OnEventCode from running on members that are
    // being destroyed.
    StopThreads();
}

template <typename T>
T* CVanterMouseDevice::Control(const std::string& name) {
    // Null when the page has no control of that name or the control is of another type, so every
    // caller checks the pointer.
    return dynamic_cast<T*>(FindPageControl(name.c_str()));
}

template <typename T>
T* CVanterMouseDevice::Control(const char* prefix, int index) {
    // For example, ("DPI_slider_", 3) looks up "DPI_slider_3".
    return Control<T>(std::string(prefix) + std::to_string(index));
}

// ------------------------------------------------------------------ page

void CVanterMouseDevice::InitPage() {
    // Without a page layout nothing is bound. The extra buttons are collected before the base sets
    // up the page, and the settings tabs then open on their first page.
    if (GetPageLayout().empty())
        return;
    BindExtraButtons();
    CVanterUSBDevice::InitPage();
    ShowSettingsPage(0);
}

// The second set of LED buttons ("light_0_" + n) and the logo button of the
// picture.
void CVanterMouseDevice::BindExtraButtons() {
    // Both are reset first, so each call rebuilds them from the panel's current children.
    m_extraLights.clear();
    m_logoButton = nullptr;
    auto* panel = dynamic_cast<CContainerUI*>(m_selectPanel);
    if (!panel)
        return;
    for (int i = 0; i < panel->GetCount(); ++i) {
        auto* button = dynamic_cast<CDeviceKeyButtonUI*>(panel->GetItemAt(i));
        if (!button)
            continue;
        // A button whose user data is "logo" becomes the logo button and is not treated as an LED
        // button.
        if (button->GetUserData() == "logo") {
            m_logoButton = button;
            continue;
        }
        ButtonName name;
        if (!ParseButtonName(button->GetName(), name) || name.prefix != "light_0_")
            continue;
        // m_extraLights is indexed by the button's number and grows to fit, with null in the gaps.
        // For example, light_0_0 and light_0_3 give four slots, where 1 and 2 stay null and
        // PaintLightButton skips them.
        auto at = static_cast<size_t>(name.number);
        if (at >= m_extraLights.size())
            m_extraLights.resize(at + 1, nullptr);
        m_extraLights[at] = button;
        // Each button starts white at full brightness until the lighting frames repaint it.
        button->SetLightPaint(0xFFFFFF, 255, true);
    }
}

void CVanterMouseDevice::SetFunctionPage(int page) {
    CVanterUSBDevice::SetFunctionPage(page);
    // The tip is hidden on every function-page change, after the base has switched the page.
    if (CControlUI* tip = FindPageControl("device_tishi_info"))
        tip->SetVisible(false);
}

void CVanterMouseDevice::SelectKey(int index) {
    CVanterUSBDevice::SelectKey(index);
    // Every other key is unselected, and all keys are unselected when index is out of range.
    for (int i = 0; i < GetKeyCount(); ++i) {
        if (CDeviceKeyButtonUI* button = GetKeyButton(i))
            button->SetKeySelected(i == index ? 1 : 0);
    }
}

void CVanterMouseDevice::MarkChangedKeys() {
    for (size_t i = 0; i < m_keys.size(); ++i) {
        CDeviceKeyButtonUI* button = GetKeyButton(static_cast<int>(i));
        if (!button)
            continue;
        // A key counts as changed when its three assignment bytes differ from its default. The
        // flag is set and the set mark is shown together, and both are reversed for an unchanged
        // key.
        bool changed = !SameAssignment(m_keys[i].assignment, m_keys[i].defaultAssignment);
        button->SetKeyFlag(changed ? 1 : 0);
        button->SetKeySetMarkHidden(changed ? 0 : 1);
    }
}

// ------------------------------------------------------------- connecting

void CVanterMouseDevice::OnConnect() {
    // Order matters here. The key table comes first so key slots exist for later writes. The
    // profile comes next. ReadSettings then replaces the profile's lighting and active stage with
    // the device's and saves them, and only after that is the page refreshed and lighting started.
    ReadDeviceKeys();
    LoadProfile();
    ReadSettings();
    RefreshPage();
    StartLightingThread();
}

// A sync re-reads only the settings block, not the key table or the profile.
void CVanterMouseDevice::SyncFromDevice() {
    ReadSettings();
    RefreshPage();
}

bool CVanterMouseDevice::ReadDeviceKeys() {
    link::CDeviceLink& link = Link();
    // Any failed link step returns false, and the earlier table and slot map stay in place.
    if (!LinkReachable())
        return false;
    if (link.Begin() != link::kResultOk)
        return false;
    std::array<uint8_t, link::kInfoBlockSize> info{};
    if (link.ReadInfo(info.data()) != link::kResultOk)
        return false;
    m_info = info;
    // Info byte 5 is the mouse's key count, and the block size is three bytes per key, so 8 keys
    // give 24 bytes. A count of 0 reads nothing.
    int keys = info[5];
    if (keys == 0 || !link.SetBlockSize(static_cast<uint16_t>(keys * 3)))
        return false;
    std::vector<uint8_t> table(kKeyTableRoom, 0);
    if (link.ReadKeymap(table.data()) != link::kResultOk)
        return false;
    m_deviceKeys = table;
    link.End();
    // Maps each key index to its slot in the device table. GetUsedMacros and WriteKeyTable rely on
    // this map.
    m_keySlots = mouse::BuildKeyPositionMap(table.data(), table.size(), keys);
    mouse::DpiRange range = GetDpiRange();
    // Sliders count in range steps while edits show DPI, so an edit's maximum is maxSlider times
    // step. For example, 100 steps of 50 allow 5000.
    for (int s = 0; s < mouse::kStages; ++s) {
        if (auto* slider = Control<CSliderUI>("DPI_slider_", s)) {
            slider->SetMinValue(0);
            slider->SetMaxValue(range.maxSlider);
        }
        if (auto* edit = Control<CEditUI>("DPI_edit_", s)) {
            edit->SetMinValue(0);
            edit->SetMaxValue(range.maxSlider * range.step);
        }
    }
    return true;
}

int CVanterMouseDevice::ReadSettings() {
    SetSyncLighting(false);
    {
        std::lock_guard<std::mutex> lock(m_deviceLock);
        // The previous settings are copied before the link is tried, so after a failed read
        // m_previousSettings equals m_settings.
        m_previousSettings = m_settings;
    }
    link::CDeviceLink& link = Link();
    if (!LinkReachable())
        return 0;
    // Parameter byte 0 holds the active on-device profile number, which selects the block at
    // active * 128.
    uint8_t active = 0;
    if (link.ReadParams(0, &active, 1) != link::kResultOk)
        return 0;
    mouse::SettingsBlock block{};
    if (link.ReadParams(active * kProfileStride, block.data(), block.size()) != link::kResultOk)
        return 0;
    // Byte 1 arrives as the device's effect code and becomes the page's mode number through the
    // mode codes. Byte 9 is cleared before the block is kept.
    block[1] = mouse::ModeOfEffectCode(m_modeCodes, block[1]);
    block[9] = 0;
    // These are the eight lighting bytes as the page uses them: mode, brightness, speed step
    // (converted from the raw byte 3), then bytes 4 to 8.
    std::array<uint8_t, 8> lighting = {block[1], block[2], mouse::SpeedStepOf(block[3]),
                                       block[4], block[5], block[6],
                                       block[7], block[8]};
    {
        std::lock_guard<std::mutex> lock(m_deviceLock);
        m_settings = block;
        m_activeProfile = active;
        m_deviceLighting = lighting;
    }
    // The record starts from the current one, so fields the block does not carry keep their
    // values. Mode, brightness, speed, the multicolour flag and the colour come from the device.
    profiles::LightRecord state = GetLightRecord();
    state.selectItem = lighting[0];
    state.light = lighting[1];
    state.speed = lighting[2];
    state.multiColor = lighting[4];
    state.red = lighting[5];
    state.green = lighting[6];
    state.blue = lighting[7];
    uint32_t w0, w1, w2, w3;
    {
        // The lighting thread reads m_lightState, so it is replaced under the frame lock.
        std::lock_guard<std::recursive_mutex> lock(m_frameLock);
        m_lightState = state;
    }
    LightStateWords(w0, w1, w2, w3);
    SetLightState(w0, w1, w2, w3);
    // Block byte 12 is the active DPI stage. After it is stored, the profile is saved, and the
    // method returns 1; every earlier failure returns 0.
    m_data.SetDpiStageActive(block[12]);
    SaveProfile();
    return 1;
}

mouse::SettingsBlock CVanterMouseDevice::DeviceSettings() const {
    std::lock_guard<std::mutex> lock(m_deviceLock);
    // These getters return copies taken under m_deviceLock, because OnEventCode changes the same
    // fields from the event thread.
    return m_settings;
}

int CVanterMouseDevice::ActiveDeviceProfile() const {
    std::lock_guard<std::mutex> lock(m_deviceLock);
    return m_activeProfile;
}

std::array<uint8_t, 8> CVanterMouseDevice::DeviceLighting() const {
    std::lock_guard<std::mutex> lock(m_deviceLock);
    return m_deviceLighting;
}

mouse::DpiRange CVanterMouseDevice::GetDpiRange() const {
    // The range comes from the last info block read (ReadDeviceKeys, WriteKeyTable or
    // WriteMacros), and it is all zeros before any read.
    return mouse::DpiRangeOf(m_info.data(), m_info.size());
}

// ---------------------------------------------------------------- profile

int CVanterMouseDevice::LoadProfile() {
    BindProfileFiles();
    // The mode codes translate the lighting both ways, also without a page.
    LoadNameLists();
    // Without a profile path of its own, the device's default profile is loaded.
    const std::string& path =
        m_data.GetProfilePath().empty() ? m_data.GetDefaultProfilePath() : m_data.GetProfilePath();
    m_data.LoadDeviceSection(path);
    m_keys = m_data.GetKeyList();
    MarkChangedKeys();
    ApplyLightInfo();
    m_stages = m_data.GetDpiStages();
    // The system record is held as three packed words. The On... handlers edit these by bit field
    // and convert them back on storing.
    m_system = mouse::ToWords(m_data.GetMouseSystem());
    return 1;
}

void CVanterMouseDevice::ReloadProfile() {
    LoadProfile();
    RefreshPage();
}

void CVanterMouseDevice::SetKeyAssignments(const std::vector<KeyAssignment>& keys) {
    // The change goes only to memory and the profile data. It is neither saved nor written to the
    // mouse.
    m_keys = keys;
    m_data.SetKeyList(keys);
}

void CVanterMouseDevice::RefreshPage() {
    LoadNameLists();
    MarkChangedKeys();
    if (ILightPanel* panel = LightPanel()) {
        panel->ShowLightRecord(GetLightRecord());
        const profiles::AudioLightRecord& a = m_audioLight;
        auto word = [](uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
            // Packs four bytes with the first one lowest, so (1, 2, 3, 4) gives 0x04030201.
            return static_cast<uint32_t>(b0) | static_cast<uint32_t>(b1) << 8 |
                   static_cast<uint32_t>(b2) << 16 | static_cast<uint32_t>(b3) << 24;
        };
        panel->ShowAudioLightRecord(word(a.audioMode, a.bkRed, a.bkGreen, a.bkBlue),
                                    word(a.fgRed, a.fgGreen, a.fgBlue, a.multiColor), a.colorType);
    }
    for (int s = 0; s < mouse::kStages; ++s) {
        bool present = s < static_cast<int>(m_stages.size());
        // A stage past the end of the profile's list is shown from a default-constructed DpiStage.
        const DpiStage stage = present ? m_stages[static_cast<size_t>(s)] : DpiStage{};
        SetDpiEnabled(s, stage.enabled != 0);
        ShowDpiStage(s, stage.DpiX());
        SetDpiColour(s, StageArgb(stage));
    }
    ShowActiveStage(m_data.GetDpiStageActive());
    profiles::MouseSystemRecord system = mouse::FromWords(m_system.w0, m_system.w1, m_system.w2);
    ShowReportRate(system.reportRate);
    if (auto* slider = Control<CSliderUI>("pointer_speed_slider"))
        slider->SetValue(system.mouseSpeed);
    if (auto* check = Control<COptionUI>("pointer_precision_check"))
        check->Selected(system.pointerPrecision != 0, false);
    SetScroll(system.scrollPage != 0, system.wheelScrollLines);
    if (auto* slider = Control<CSliderUI>("double_click_slider"))
        slider->SetValue(system.doubleClickTime);
}

// --------------------------------------------------------------- writing

mouse::SettingsBlock CVanterMouseDevice::BuildSettings(int first) {
    // The block is built from m_data and not from m_stages or m_system, so handlers store their
    // change before they call WriteParams.
    mouse::SettingsInput in;
    in.first = static_cast<uint8_t>(first);
    in.light = m_data.GetLightInfo();
    in.modeCodes = m_modeCodes;
    in.reportRate = static_cast<uint8_t>(m_data.GetMouseSystem().reportRate);
    in.stages = m_data.GetDpiStages();
    in.activeStage = static_cast<uint8_t>(m_data.GetDpiStageActive());
    in.flag = 1;
    in.width = static_cast<uint16_t>(GetScreenWidth());
    in.height = static_cast<uint16_t>(GetScreenHeight());
    in.correct = m_data.GetCorrectInfo();
    return mouse::BuildSettingsBlock(in);
}

// Returns 1 when the block is written, 0 when the link is or becomes unreachable, or the link's
// own failing result. Reachability is checked again before each step.
int CVanterMouseDevice::WriteParams(int profile, int first) {
    mouse::SettingsBlock block = BuildSettings(first);
    link::CDeviceLink& link = Link();
    if (!LinkReachable())
        return 0;
    int result = link.Begin();
    if (result != link::kResultOk)
        return result;
    if (!LinkReachable())
        return 0;
    result = link.WriteParams(static_cast<uint32_t>(profile) * kProfileStride, block.data(),
                              block.size());
    if (result != link::kResultOk)
        return result;
    if (!LinkReachable())
        return 0;
    result = link.End();
    return result == link::kResultOk ? 1 : result;
}

int CVanterMouseDevice::MacroCount() const {
    // Loads the macro list from the data folder on every call, so the count follows the files as
    // they are now.
    profiles::CMacroList list;
    list.SetMacroFolder(DataFolder());
    list.LoadMacroList();
    return static_cast<int>(list.Entries().size());
}

std::vector<int> CVanterMouseDevice::GetUsedMacros() {
    std::vector<int> used;
    int count = MacroCount();
    // Keys are walked in the iteration order of m_keySlots, and each macro number is listed once
    // in order of first use. WriteKeyTable uses the same order to renumber macros. Keys without a
    // slot, keys past m_keys and macro numbers at or above the count are left out.
    for (const auto& [key, slot] : m_keySlots) {
        if (slot == mouse::kNoSlot || key >= static_cast<int>(m_keys.size()))
            continue;
        const uint8_t* a = m_keys[static_cast<size_t>(key)].assignment;
        if (mouse::IsMacroKind(a[0]) && a[1] < count &&
            std::find(used.begin(), used.end(), a[1]) == used.end())
            used.push_back(a[1]);
    }
    return used;
}

void CVanterMouseDevice::PruneMacroKeys() {
    int count = MacroCount();
    bool changed = false;
    for (KeyAssignment& key : m_keys) {
        // A macro key whose macro no longer exists gets its default back. Any such change is
        // stored, saved and shown once, after the loop.
        if (mouse::IsMacroKind(key.assignment[0]) && key.assignment[1] >= count) {
            std::memcpy(key.assignment, key.defaultAssignment, 3);
            changed = true;
        }
    }
    if (!changed)
        return;
    m_data.SetKeyList(m_keys);
    SaveProfile();
    RefreshPage();
}

int CVanterMouseDevice::WriteProfileKeys(int bank) {
    return WriteKeyTable(bank, m_keys);
}

// Macro numbers in the table follow the order in which the keys first use
// them, the order GetUsedMacros lists them and WriteMacros stores them; a
// macro that no longer exists gives the key its default back. Without a key
// table read from the mouse nothing is written: a table of zeros would clear
// every key.
int CVanterMouseDevice::WriteKeyTable(int bank, const std::vector<KeyAssignment>& assignments) {
    link::CDeviceLink& link = Link();
    if (!LinkReachable())
        return 0;
    std::array<uint8_t, link::kInfoBlockSize> info{};
    if (link.ReadInfo(info.data()) != link::kResultOk)
        return 0;
    m_info = info;
    // The key count is bounded both by the info block and by the table kept from ReadDeviceKeys.
    int keys = std::min<int>(info[5], static_cast<int>(m_deviceKeys.size() / 3));
    if (keys == 0 || m_keySlots.empty()) {
        ZLOG_WARN(kCategory, "no key table read from the mouse; keys not written");
        return 0;
    }
    std::vector<uint8_t> table(kKeyTableRoom, 0);
    // The table starts from the bytes read from the mouse, so slots with no assignment keep the
    // device's own bytes.
    std::copy_n(m_deviceKeys.begin(), keys * 3, table.begin());
    int macros = MacroCount();
    std::vector<int> used;
    for (const auto& [key, slot] : m_keySlots) {
        if (slot == mouse::kNoSlot || slot >= keys || key >= static_cast<int>(assignments.size()))
            continue;
        const KeyAssignment& record = assignments[static_cast<size_t>(key)];
        uint8_t a[3] = {record.assignment[0], record.assignment[1], record.assignment[2]};
        if (mouse::IsMacroKind(a[0])) {
            // Macro numbers are renumbered in order of first use. For example, keys using macros
            // 5, 2 and 5 get 0, 1 and 0 in the table.
            if (a[1] < macros) {
                auto it = std::find(used.begin(), used.end(), a[1]);
                if (it == used.end())
                    it = used.insert(used.end(), a[1]);
                a[1] = static_cast<uint8_t>(it - used.begin());
            } else {
                std::memcpy(a, record.defaultAssignment, 3);
            }
        }
        // Each slot takes three bytes, so slot 4 starts at byte 12.
        std::memcpy(table.data() + slot * 3, a, 3);
    }
    // The block size is set to three bytes per key before the write begins.
    if (!link.SetBlockSize(static_cast<uint16_t>(keys * 3)) || !LinkReachable())
        return 0;
    if (link.Begin() != link::kResultOk)
        return 0;
    int result = link.WriteKeymap(static_cast<uint32_t>(bank), table.data());
    if (result != link::kResultOk)
        return result;
    if (!LinkReachable())
        return 0;
    link.End();
    return 1;
}

// 0 when written (or nothing to write), -1 on failure, or how far the image
// is over the mouse's macro memory (nothing written then).
int CVanterMouseDevice::WriteMacros(const std::vector<int>& macroNumbers) {
    link::CDeviceLink& link = Link();
    // With the link closed, an empty macro list still counts as written.
    if (!link.IsOpen())
        return macroNumbers.empty() ? 0 : -1;
    if (!link.QueryWireless())
        return -1;
    std::array<uint8_t, link::kInfoBlockSize> info{};
    if (link.ReadInfo(info.data()) != link::kResultOk)
        return -1;
    m_info = info;
    std::vector<uint8_t> image;
    // Info byte 6 gives the macro memory in 128-byte units, so 4 means 512 bytes.
    size_t memory = static_cast<size_t>(info[6]) * 128;
    int built = profiles::BuildMacroImage(DataFolder(), macroNumbers, memory, image);
    // A nonzero answer from BuildMacroImage is returned unchanged, and nothing is sent.
    if (built != 0)
        return built;
    if (image.empty())
        return 0;
    if (!LinkReachable() || link.Begin() != link::kResultOk)
        return -1;
    if (link.WriteMacros(image.data(), image.size()) != link::kResultOk)
        return -1;
    if (LinkReachable())
        link.End();
    return 0;
}

void CVanterMouseDevice::QueryPower() {
    link::CDeviceLink& link = Link();
    // Nothing is read while the power query is held or the link is unreachable.
    if (IsPowerQueryHold() || !LinkReachable())
        return;
    uint8_t power[6] = {};
    if (link.ReadPower(power, sizeof power, 0) != link::kResultOk)
        return;
    // Byte 3 of the report is replaced by the receiver flag. Byte 4 goes to the main window as the
    // message's first parameter.
    power[3] = link.IsReceiverMode() ? 1 : 0;
    if (CMpDevicePowerUI* panel = GetPowerPanel())
        panel->ShowPowerReport(power, sizeof power);
    if (WindowImplBase* window = GetMainWindow())
        window->SendMessage(kPowerMessage, power[4], 0);
}

// ----------------------------------------------------------------- events

// 0x403 (wired only) flashes every LED in the reactive mode; 0x10pp and
// 0x11sp tell that the user switched the on-device profile (and stage) on
// the mouse. The page is refreshed on the user-interface thread.
void CVanterMouseDevice::OnEventCode(int code, bool receiver) {
    if (code == 0x403) {
        if (receiver)
            return;
        // The frame lock is taken because StepReactive changes m_reactiveLeds on the lighting
        // thread. Outside mode 6, the event does nothing.
        std::lock_guard<std::recursive_mutex> lock(m_frameLock);
        if (m_lightState.selectItem != 6)
            return;
        for (ReactiveLed& led : m_reactiveLeds) {
            // A xorshift of 13, 17 and 5 steps picks each LED's wheel colour, from 0 to 191.
            m_random ^= m_random << 13;
            m_random ^= m_random >> 17;
            m_random ^= m_random << 5;
            // Each LED restarts in state 1 at level 255, so StepReactive moves it to state 2 at
            // once and fades it by 15 per frame. The fade reaches 0 after 17 frames.
            led = {1, 255, static_cast<uint8_t>(m_random % 192)};
        }
        return;
    }
    int high = code >> 8;
    if (high == 0x10 || high == 0x11) {
        if (!Link().IsOpen())
            return;
        {
            std::lock_guard<std::mutex> lock(m_deviceLock);
            // The low nibble is the profile. For 0x11, bits 4 to 7 hold the stage that goes into
            // settings byte 12; for example, 0x1123 means profile 3 and stage 2.
            m_activeProfile = code & 0x0F;
            if (high == 0x11)
                m_settings[12] = static_cast<uint8_t>((code >> 4) & 0x0F);
        }
        // This runs on the event thread, so the page refresh is posted to the user-interface
        // thread.
        RefreshLater();
        return;
    }
    CVanterUSBDevice::OnEventCode(code, receiver);
}

void CVanterMouseDevice::RefreshLater() {
    PostToUi([this] { RefreshPage(); });
}

CVanterMouseDevice::ReactiveLed CVanterMouseDevice::GetReactiveLed(int led) const {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    // An LED index out of range gives a default ReactiveLed.
    if (led < 0 || led >= mouse::kLedCount)
        return {};
    return m_reactiveLeds[static_cast<size_t>(led)];
}

// ------------------------------------------------------------- lighting

void CVanterMouseDevice::StepMode(int mode) {
    // Modes 9 and 11 and up, as well as any negative mode, play the custom effect list.
    switch (mode) {
    case 0:
        StepWave();
        break;
    case 1:
        StepSpectrum();
        break;
    case 2:
        StepBreathing();
        break;
    case 3:
        StepSteady();
        break;
    case 4:
        StepFlash();
        break;
    case 5:
        StepRipple();
        break;
    case 6:
        StepReactive();
        break;
    case 7:
        StepBreathingPreset();
        break;
    case 8:
        StepFlashPreset();
        break;
    case 10:
        StepDark();
        break;
    default:
        PlayEffectList();
        break;
    }
}

uint8_t CVanterMouseDevice::Bright() const {
    return lighting::BrightnessOf(m_lightState.light);
}

void CVanterMouseDevice::FillColumn(int column, Rgb colour, uint8_t brightness) {
    // LED indices outside the frame are skipped.
    for (int led : mouse::ColumnLeds(column)) {
        if (led < 0 || led >= static_cast<int>(m_ledColours.size()))
            continue;
        m_ledColours[static_cast<size_t>(led)] = {colour.red, colour.green, colour.blue,
                                                  brightness};
    }
}

void CVanterMouseDevice::StepWave() {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    EffectInput in = MakeEffectInput();
    uint8_t bright = Bright();
    const auto& wheel = lighting::ColourWheel();
    const auto& wave = lighting::WaveCurve();
    if (in.multicolour) {
        // Position steps around the 192-colour wheel, and each column is offset by 7. For example,
        // at position 10, column 2 takes wheel[(10 + 1 + 14) % 192], which is wheel[25].
        m_effect.position = lighting::Step(in.forward, 192, m_effect.position, 1);
        for (int c = 0; c < mouse::kColumns; ++c)
            FillColumn(c, wheel[(m_effect.position + 1 + 7 * c) % 192], bright);
        return;
    }
    m_effect.position = lighting::Step(in.forward, 96, m_effect.position, 1);
    for (int c = 0; c < mouse::kColumns; ++c) {
        size_t index = (m_effect.position + 1 + 7 * c) % 96;
        // With one colour, the 96-entry wave curve scales the brightness: a brightness of 200 with
        // a curve value of 128 gives 100.
        FillColumn(c, in.colour, static_cast<uint8_t>(bright * wave[index] / 256));
    }
}

void CVanterMouseDevice::StepRipple() {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    EffectInput in = MakeEffectInput();
    uint8_t bright = Bright();
    m_effect.position = lighting::Step(in.forward, 192, m_effect.position, 1);
    m_reactive.Trigger();
    m_reactive.RotateRing(in.forward);
    const auto& wheel = lighting::ColourWheel();
    for (int c = 0; c < mouse::kColumns; ++c) {
        // Each column's ripple intensity decays by the current mode and then scales the
        // brightness. In multicolour mode the columns sit 12 wheel entries apart.
        m_reactive.Decay(c, m_lightState.selectItem);
        Rgb colour = in.multicolour ? wheel[(m_effect.position + 12 * c) % 192] : in.colour;
        FillColumn(
            c, colour,
            static_cast<uint8_t>(bright * m_reactive.intensity[static_cast<size_t>(c)] / 256));
    }
}

void CVanterMouseDevice::StepReactive() {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    EffectInput in = MakeEffectInput();
    uint8_t bright = Bright();
    const auto& wheel = lighting::ColourWheel();
    size_t count = std::min(m_ledColours.size(), m_reactiveLeds.size());
    for (size_t i = 0; i < count; ++i) {
        ReactiveLed& led = m_reactiveLeds[i];
        if (led.state == 1) {
            // State 1 rises by 15 to 255 and then switches to state 2, and state 2 falls by 15 to
            // 0. Any other state keeps its level.
            led.level = static_cast<uint8_t>(std::min(led.level + 15, 255));
            if (led.level == 255)
                led.state = 2;
        } else if (led.state == 2) {
            led.level = static_cast<uint8_t>(std::max(led.level - 15, 0));
        }
        Rgb colour = in.multicolour ? wheel[led.colour % 192] : in.colour;
        m_ledColours[i] = {colour.red, colour.green, colour.blue,
                           static_cast<uint8_t>(bright * led.level / 256)};
    }
}

void CVanterMouseDevice::PaintLightButton(CDeviceKeyButtonUI* button, const LedColour& led) {
    // Buttons that are null or hidden are skipped. A button is invalidated only when SetLightPaint
    // returns true.
    if (!button || !button->IsVisible())
        return;
    uint32_t word = CDeviceKeyButtonUI::MakeLightWord(led.red, led.green, led.blue);
    if (button->SetLightPaint(word, led.brightness, true))
        button->Invalidate();
}

// The extra light buttons and the logo follow their LEDs; the base paints
// the light buttons.
void CVanterMouseDevice::RenderLights() {
    if (GetLightControl()) {
        for (size_t i = 0; i < m_extraLights.size(); ++i) {
            // The LED word is unpacked with red in the low byte, then green and blue, and
            // brightness in the top byte.
            uint32_t c = GetLedColour(static_cast<int>(i));
            PaintLightButton(m_extraLights[i],
                             {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                              static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 24)});
        }
        if (m_logoButton && m_logoLedIndex >= 0) {
            uint32_t c = GetLedColour(m_logoLedIndex);
            PaintLightButton(m_logoButton,
                             {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                              static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 24)});
        }
    }
    CVanterUSBDevice::RenderLights();
}

// ------------------------------------------------- main window operations

DpiStage& CVanterMouseDevice::StageAt(int index) {
    // The index is clamped to 0 up to kStages - 1, and the list grows to hold it. This lets a
    // handler set a stage the profile did not have.
    auto at = static_cast<size_t>(std::clamp(index, 0, mouse::kStages - 1));
    if (at >= m_stages.size())
        m_stages.resize(at + 1);
    return m_stages[at];
}

void CVanterMouseDevice::StoreStages() {
    // Stages are stored and saved to the profile file, but nothing is written to the mouse here.
    m_data.SetDpiStages(m_stages);
    SaveProfile();
}

void CVanterMouseDevice::StoreSystem() {
    m_data.SetMouseSystem(mouse::FromWords(m_system.w0, m_system.w1, m_system.w2));
    SaveProfile();
}

void CVanterMouseDevice::SetDpiStage(int index) {
    // Only the profile data and the page change here; there is no save and no device write.
    m_data.SetDpiStageActive(index);
    ShowActiveStage(index);
}

void CVanterMouseDevice::SetDpiStages(const std::vector<DpiStage>& stages) {
    m_stages = stages;
    m_data.SetDpiStages(stages);
}

void CVanterMouseDevice::SetSystemStages(uint32_t w0, uint32_t w1, uint32_t w2) {
    m_system = {w0, w1, w2};
    m_data.SetMouseSystem(mouse::FromWords(w0, w1, w2));
}

void CVanterMouseDevice::ShowDpiStage(int index, int value) {
    if (auto* slider = Control<CSliderUI>("DPI_slider_", index))
        slider->SetValue(value);
    if (auto* edit = Control<CEditUI>("DPI_edit_", index))
        edit->SetText(std::to_string(mouse::DpiShown(GetDpiRange(), value)));
}

int CVanterMouseDevice::ReadDpiEdit(int index) {
    auto* edit = Control<CEditUI>("DPI_edit_", index);
    // A missing edit reads as 0 before conversion to a slider value.
    int typed = edit ? mouse::ParseDpiText(edit->GetText()) : 0;
    return mouse::DpiSliderValue(GetDpiRange(), typed);
}

void CVanterMouseDevice::SetDpiEnabled(int index, bool on) {
    if (CControlUI* layout = Control<CControlUI>("DPI_layout_", index))
        layout->SetEnabled(on);
    if (auto* check = Control<COptionUI>("DPI_enable_check_", index))
        check->Selected(on, false);
    // Turning a stage on re-enables every enable check, while turning one off applies the
    // last-enabled rule.
    if (on) {
        for (int s = 0; s < mouse::kStages; ++s) {
            if (auto* check = Control<COptionUI>("DPI_enable_check_", s))
                check->SetEnabled(true);
        }
        return;
    }
    ApplyLastEnabledRule();
}

// The last enabled stage cannot be switched off.
void CVanterMouseDevice::ApplyLastEnabledRule() {
    COptionUI* last = nullptr;
    int selected = 0;
    for (int s = 0; s < mouse::kStages; ++s) {
        auto* check = Control<COptionUI>("DPI_enable_check_", s);
        if (check && check->IsSelected()) {
            ++selected;
            last = check;
        }
    }
    // When exactly one stage is enabled, its check is disabled; when none is selected, nothing
    // changes.
    if (selected == 1)
        last->SetEnabled(false);
}

bool CVanterMouseDevice::IsDpiEnabled(int index) {
    if (auto* check = Control<COptionUI>("DPI_enable_check_", index))
        return check->IsSelected();
    return index >= 0 && index < static_cast<int>(m_stages.size()) &&
           m_stages[static_cast<size_t>(index)].enabled != 0;
}

uint32_t CVanterMouseDevice::GetDpiColour(int index) {
    // The colour is read from the option when the page has one, and otherwise from the stage
    // record.
    if (CControlUI* option = Control<CControlUI>("DPI_color_option_", index))
        return option->GetBkColor();
    if (index < 0 || index >= static_cast<int>(m_stages.size()))
        return 0;
    return StageArgb(m_stages[static_cast<size_t>(index)]);
}

void CVanterMouseDevice::SetDpiColour(int index, uint32_t argb) {
    if (CControlUI* option = Control<CControlUI>("DPI_color_option_", index))
        option->SetBkColor(argb);
}

// The active stage's slider has its own thumb, its enable check cannot be
// switched off and its select check is on.
void CVanterMouseDevice::ShowActiveStage(int active) {
    for (int s = 0; s < mouse::kStages; ++s) {
        bool on = s == active;
        if (auto* slider = Control<CSliderUI>("DPI_slider_", s))
            slider->SetThumbImage(on ? kActiveThumb : kOtherThumb);
        if (auto* check = Control<COptionUI>("DPI_enable_check_", s))
            check->SetEnabled(!on);
        if (auto* check = Control<COptionUI>("DPI_select_check_", s))
            check->Selected(on, false);
    }
    ApplyLastEnabledRule();
}

void CVanterMouseDevice::ShowReportRate(int stage) {
    // A stage outside 0 to 4 shows option 0.
    if (stage < 0 || stage > 4)
        stage = 0;
    for (int i = 0; i < 5; ++i) {
        if (auto* option = Control<COptionUI>("polling_rate_option_", i))
            option->Selected(i == stage, false);
    }
}

void CVanterMouseDevice::SetScroll(bool byPage, int lines) {
    if (auto* check = Control<COptionUI>("scrolls_page_check"))
        check->Selected(byPage, false);
    if (auto* slider = Control<CSliderUI>("scroll_speed_slider"))
        slider->SetValue(lines);
}

namespace {

int SliderValue(CSliderUI* slider, int* maximum) {
    // A missing slider gives 0 both as the value and as the maximum.
    if (maximum)
        *maximum = slider ? slider->GetMaxValue() : 0;
    return slider ? slider->GetValue() : 0;
}

} // namespace

int CVanterMouseDevice::GetPointerSpeed(int* maximum) {
    return SliderValue(Control<CSliderUI>("pointer_speed_slider"), maximum);
}

bool CVanterMouseDevice::GetPointerPrecision() {
    auto* check = Control<COptionUI>("pointer_precision_check");
    return check && check->IsSelected();
}

int CVanterMouseDevice::GetScrollSpeed(int* maximum) {
    return SliderValue(Control<CSliderUI>("scroll_speed_slider"), maximum);
}

int CVanterMouseDevice::GetDoubleClick(int* maximum) {
    return SliderValue(Control<CSliderUI>("double_click_slider"), maximum);
}

// ------------------------------------------------------- page controls

void CVanterMouseDevice::OnDpiMoving(int stage, int sliderValue) {
    ShowDpiStage(stage, sliderValue);
}

int CVanterMouseDevice::OnDpiValueChanged(int stage, int sliderValue) {
    if (stage < 0 || stage >= mouse::kStages)
        return 0;
    // The value is clamped to 16 bits because it is stored as two bytes. For example, 300 becomes
    // low byte 0x2C and high byte 0x01.
    sliderValue = std::clamp(sliderValue, 0, 0xFFFF);
    ShowDpiStage(stage, sliderValue);
    DpiStage& s = StageAt(stage);
    s.dpiXLow = static_cast<uint8_t>(sliderValue);
    s.dpiXHigh = static_cast<uint8_t>(sliderValue >> 8);
    StoreStages();
    // The new block goes to on-device profile slot 0.
    return WriteParams(0, 0);
}

int CVanterMouseDevice::OnDpiEditDone(int stage) {
    return OnDpiValueChanged(stage, ReadDpiEdit(stage));
}

int CVanterMouseDevice::OnDpiEnabled(int stage, bool on) {
    if (stage < 0 || stage >= mouse::kStages)
        return 0;
    SetDpiEnabled(stage, on);
    StageAt(stage).enabled = on ? 1 : 0;
    StoreStages();
    return WriteParams(0, 0);
}

// Selecting a stage also takes every slider's value into its stage (a stage
// the profile does not have is left out).
int CVanterMouseDevice::OnDpiSelected(int stage) {
    if (stage < 0 || stage >= mouse::kStages)
        return 0;
    SetDpiStage(stage);
    for (int i = 0; i < mouse::kStages && i < static_cast<int>(m_stages.size()); ++i) {
        DpiStage& s = m_stages[static_cast<size_t>(i)];
        auto* slider = Control<CSliderUI>("DPI_slider_", i);
        // A missing slider keeps the stage's own value.
        int v = slider ? slider->GetValue() : s.DpiX();
        ShowDpiStage(i, v);
        s.dpiXLow = static_cast<uint8_t>(v);
        s.dpiXHigh = static_cast<uint8_t>(v >> 8);
    }
    StoreStages();
    return WriteParams(0, 0);
}

// A stage outside 0..4 is taken as 0, the option the page shows for it.
int CVanterMouseDevice::OnReportRate(int stage) {
    if (stage < 0 || stage > 4)
        stage = 0;
    ShowReportRate(stage);
    // The report rate occupies bits 16 to 23 of w2. For example, stage 3 turns w2 0x12345678 into
    // 0x12035678.
    m_system.w2 = (m_system.w2 & 0xFF00FFFFu) | static_cast<uint32_t>(stage) << 16;
    StoreSystem();
    return WriteParams(0, 0);
}

void CVanterMouseDevice::OnPointerSpeed(int value) {
    // Pointer speed is the upper half of w0 and double-click time the lower half. Both are only
    // stored in the profile, never written to the mouse.
    m_system.w0 = (m_system.w0 & 0xFFFFu) | static_cast<uint32_t>(value & 0xFFFF) << 16;
    StoreSystem();
}

void CVanterMouseDevice::OnPointerPrecision(bool on) {
    // Pointer precision is the lower half of w1 and scroll-by-page is bit 16 of w1.
    m_system.w1 = (m_system.w1 & 0xFFFF0000u) | (on ? 1u : 0u);
    StoreSystem();
}

void CVanterMouseDevice::OnScrollSpeed(int lines) {
    // Changing the scroll speed also switches scrolling by page off.
    SetScroll(false, lines);
    OnScrollByPage(false, lines);
}

void CVanterMouseDevice::OnScrollByPage(bool byPage, int lines) {
    SetScroll(byPage, lines);
    m_system.w1 = (m_system.w1 & 0xFFFFu) | (byPage ? 1u << 16 : 0u);
    // The scroll line count is the lower half of w2, next to the report rate.
    m_system.w2 = (m_system.w2 & 0xFFFF0000u) | static_cast<uint32_t>(lines & 0xFFFF);
    StoreSystem();
}

void CVanterMouseDevice::OnDoubleClick(int value) {
    m_system.w0 = (m_system.w0 & 0xFFFF0000u) | static_cast<uint32_t>(value & 0xFFFF);
    StoreSystem();
}

int CVanterMouseDevice::ApplyDpiColour(int stage, uint32_t argb) {
    if (stage < 0 || stage >= mouse::kStages)
        return 0;
    DpiStage& s = StageAt(stage);
    // The stage keeps the colour's three bytes, and the option is shown opaque whatever the alpha
    // was.
    s.red = static_cast<uint8_t>(argb >> 16);
    s.green = static_cast<uint8_t>(argb >> 8);
    s.blue = static_cast<uint8_t>(argb);
    SetDpiColour(stage, 0xFF000000u | (argb & 0xFFFFFFu));
    StoreStages();
    return WriteParams(0, 0);
}

void CVanterMouseDevice::ShowSettingsPage(int page) {
    auto* tabs = Control<CTabLayoutUI>("mouse_device_seting_layout");
    if (!tabs)
        return;
    // A page outside the tab range opens page 0. Only the option whose number matches the page is
    // selected.
    if (page < 0 || page >= tabs->GetCount())
        page = 0;
    tabs->SelectItem(page);
    auto* options = Control<CContainerUI>("mouse_option_layout");
    for (int i = 0; options && i < options->GetCount(); ++i) {
        auto* option = dynamic_cast<COptionUI*>(options->GetItemAt(i));
        if (!option)
            continue;
        ButtonName name;
        bool mine = ParseButtonName(option->GetName(), name) &&
                    name.prefix == "mouse_device_seting_option_" && name.number == page;
        option->Selected(mine, false);
    }
}

void CVanterMouseDevice::MirrorNoviqSlider(int index) {
    auto* slider = Control<CSliderUI>("noviq_DPI_slider_", index);
    auto* edit = Control<CEditUI>("noviq_DPI_edit_", index);
    if (slider && edit)
        edit->SetText(std::to_string(slider->GetValue()));
}

void CVanterMouseDevice::MirrorNoviqEdit(int index) {
    auto* edit = Control<CEditUI>("noviq_DPI_edit_", index);
    if (!edit)
        return;
    // The typed value is clamped to 200 to 6500, so 9000 shows as 6500. It goes to the edit and
    // slider only.
    int value = std::clamp(mouse::ParseDpiText(edit->GetText()), kNoviqMin, kNoviqMax);
    edit->SetText(std::to_string(value));
    if (auto* slider = Control<CSliderUI>("noviq_DPI_slider_", index))
        slider->SetValue(value);
}

bool CVanterMouseDevice::HandlePageNotify(TNotifyUI& msg) {
    if (!msg.pSender)
        return false;
    const std::string& type = msg.sType;
    const std::string& control = msg.pSender->GetName();
    auto* option = dynamic_cast<COptionUI*>(msg.pSender);
    auto* slider = dynamic_cast<CSliderUI*>(msg.pSender);
    // Flags for the four notification kinds the handlers act on.
    bool value = type == notify::kValueChanged;
    bool moving = type == notify::kMoveValueChanged;
    bool select = type == notify::kSelectChanged;
    bool leave = type == notify::kKillFocus;
    // Controls with fixed names are matched first. All others must parse as a prefix followed by a
    // number.
    if (control == "pointer_speed_slider" && value && slider) {
        OnPointerSpeed(slider->GetValue());
    } else if (control == "pointer_precision_check" && select && option) {
        OnPointerPrecision(option->IsSelected());
    } else if (control == "scroll_speed_slider" && value && slider) {
        OnScrollSpeed(slider->GetValue());
    } else if (control == "scrolls_page_check" && select && option) {
        OnScrollByPage(option->IsSelected(), GetScrollSpeed());
    } else if (control == "double_click_slider" && value && slider) {
        OnDoubleClick(slider->GetValue());
    } else {
        ButtonName name;
        if (!ParseButtonName(control, name))
            return false;
        const std::string& p = name.prefix;
        int n = name.number;
        // Select and option handlers act only when the control turns on, so unselecting the
        // previous option does nothing. A click on a colour option is reported as handled without
        // action here, and anything else returns false.
        if (p == "DPI_slider_" && moving && slider)
            OnDpiMoving(n, slider->GetValue());
        else if (p == "DPI_slider_" && value && slider)
            OnDpiValueChanged(n, slider->GetValue());
        else if (p == "DPI_edit_" && leave)
            OnDpiEditDone(n);
        else if (p == "DPI_enable_check_" && select && option)
            OnDpiEnabled(n, option->IsSelected());
        else if (p == "DPI_select_check_" && select && option && option->IsSelected())
            OnDpiSelected(n);
        else if (p == "polling_rate_option_" && select && option && option->IsSelected())
            OnReportRate(n);
        else if (p == "mouse_device_seting_option_" && select && option && option->IsSelected())
            ShowSettingsPage(n);
        else if (p == "noviq_DPI_slider_" && (moving || value))
            MirrorNoviqSlider(n);
        else if (p == "noviq_DPI_edit_" && leave)
            MirrorNoviqEdit(n);
        else
            return p == "DPI_color_option_" && type == notify::kClick;
    }
    // True means the notification was handled here.
    return true;
}

} // namespace zorvek
