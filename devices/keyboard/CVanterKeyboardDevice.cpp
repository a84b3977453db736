/*
 * Is the keyboard device object: it routes the base device's virtual operations to KeyboardCore
 * (m_keyboard), KeyboardPage (m_page) and the effect and music state. Page calls pick the first or
 * second key layer by m_page's layer. OnConnect reads keys, loads the profile, reads settings,
 * refreshes the page and only then starts the lighting thread. Event threads and the lighting
 * thread reach m_effects and m_music only inside Core().Lighting().Step callbacks, and read only
 * atomics outside them. StepMode selects an effect from the mode tables below, and the live modes'
 * frames are then streamed to the keyboard.
 */
#include "devices/keyboard/CVanterKeyboardDevice.h"

#include "devices/ButtonNames.h"
#include "devices/CDeviceProfileUI.h"
#include "devices/DevicePageControls.h"
#include "devices/keyassign/KeyAssignPage.h"
#include "devices/keyboard/KeyboardControls.h"
#include "link/LinkResult.h"
#include "ui/CDeviceKeyButtonUI.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace zorvek {

using namespace DuiLib;
namespace kb = keyboard;

namespace {

// Function page 1 is the lighting page: RenderLights paints real colours only there, and
// custom-colour key picks are accepted only there.
constexpr int kLightingPage = 1;
// The key button with index 110 is enabled on function page 1 and disabled on page 2.
constexpr int kFnKey = 110;

DeviceCore::Traits KeyboardTraits() {
    DeviceCore::Traits traits;
    traits.reachedByReceiver = true;
    traits.settingsStride = kb::kProfileStride;
    traits.settingsSize = kb::kSettingsSize;
    traits.lighting.intervals = {8, 5, 3, 1, 0};
    traits.lighting.ownMode = 2;
    traits.lighting.ownModeIntervals = {12, 8, 5, 0, 0};
    traits.lighting.fixedFirst = 16;
    traits.lighting.fixedLast = 19;
    traits.lighting.fixedInterval = 3;
    traits.lighting.everyPassMode = kb::kModeMusic;
    traits.lighting.exitTrace = "KB灯光线程设定退出";
    return traits;
}

// The effects of the mode table by their mode index: the base's, and the
// grid's without and with the per-key intensities.
using BaseStep = void (CVanterUSBDevice::*)();
// The three tables are scanned linearly by mode, and the first match wins; a mode missing from all
// of them falls through to the explicit checks in StepEffect and StepGridEffect. Base entries are
// member pointers called on this object.
constexpr std::pair<int, BaseStep> kBaseEffects[] = {
    {4, &CVanterUSBDevice::StepSpectrum},   {5, &CVanterUSBDevice::StepBreathingPreset},
    {6, &CVanterUSBDevice::StepSteady},     {23, &CVanterUSBDevice::StepFlash},
    {26, &CVanterUSBDevice::StepBreathing}, {27, &CVanterUSBDevice::StepFlashPreset},
    {28, &CVanterUSBDevice::StepDark}};
using PlainStep = void (*)(kb::EffectState&, const EffectInput&, std::span<LedColour>);
constexpr std::pair<int, PlainStep> kPlainEffects[] = {
    {1, kb::StepWaveColumns},  {2, kb::StepWaveColumns2}, {3, kb::StepWaveKeys},
    {11, kb::StepColourCycle}, {12, kb::StepWaveRows},    {18, kb::StepWaveBlock}};
using ReactiveStep = void (*)(kb::EffectState&, ReactiveBuffers&, const EffectInput&,
                              std::span<LedColour>);
constexpr std::pair<int, ReactiveStep> kReactiveEffects[] = {
    {8, kb::StepRipple}, {9, kb::StepRipple2}, {10, kb::StepRain},  {13, kb::StepEdgeRipple},
    {14, kb::StepPairs}, {16, kb::StepMasks},  {21, kb::StepSnake}, {24, kb::StepRainColumns}};

// Non-finite input gives 0. Clamping to half the int32 range keeps the cast defined, since
// INT32_MAX as a float rounds to 2^31; 1e12 becomes 1073741824.
int32_t Whole(float value) {
    if (!std::isfinite(value))
        return 0;
    return static_cast<int32_t>(
        std::clamp(value, static_cast<float>(INT32_MIN) / 2, static_cast<float>(INT32_MAX) / 2));
}

} // namespace

// SetKind runs first so the traits are in place before the core's audio light is read into the
// music state.
CVanterKeyboardDevice::CVanterKeyboardDevice() {
    SetKind(link::kKindKeyboard, kXmlTag, KeyboardTraits());
    m_frameLeds.reserve(kb::kLogicalKeys);
    kb::ClearMusic(m_music);
    m_music.audio = Core().AudioLight();
}

// The threads call StepMode and OnEventCode: they end before the keyboard's
// members go.
CVanterKeyboardDevice::~CVanterKeyboardDevice() {
    // Threads call StepMode and OnEventCode, which touch the members, so they must stop before
    // those members are destroyed.
    StopThreads();
}

// ------------------------------------------------------------------ page

void CVanterKeyboardDevice::InitPage() {
    // Without a page layout nothing is built and the layer is left unset.
    if (Setup().pageLayout.empty())
        return;
    CVanterUSBDevice::InitPage();
    m_page.SetLayer(0);
    m_page.ShowTexts();
}

void CVanterKeyboardDevice::RefreshPage() {
    ShowLighting();
    m_page.Show();
    RefreshKeyList();
}

void CVanterKeyboardDevice::SetFunctionPage(int page) {
    CVanterUSBDevice::SetFunctionPage(page);
    // Pages other than 1 and 2 leave the key 110 button as it was.
    if (page != 1 && page != 2)
        return;
    if (CDeviceKeyButtonUI* fn = GetKeyButton(kFnKey))
        fn->SetEnabled(page == 1);
}

void CVanterKeyboardDevice::SelectKey(int index) {
    // A key picked on the second layer is that layer's; the panel shows it.
    if (m_page.Layer() == 1) {
        SelectKey2(index);
        KeyPage().ShowKey(index);
    } else {
        CVanterUSBDevice::SelectKey(index);
    }
    Picture().HighlightKey(index);
}

std::vector<profiles::KeyAssignment> CVanterKeyboardDevice::GetStoredKeys() {
    // The stored second list can be shorter than the working one. The missing entries are appended
    // from the working copy with their default assignment as the assignment: 3 stored and 5
    // working gives entries 3 and 4 at defaults.
    if (KeyLayer() != 1)
        return CVanterUSBDevice::GetStoredKeys();
    std::vector<profiles::KeyAssignment> stored = m_keyboard.Data().GetSecondKeyList();
    const std::vector<profiles::KeyAssignment>& working = m_keyboard.SecondKeysFull();
    for (size_t i = stored.size(); i < working.size(); ++i) {
        stored.push_back(working[i]);
        std::copy(std::begin(working[i].defaultAssignment), std::end(working[i].defaultAssignment),
                  std::begin(stored.back().assignment));
    }
    return stored;
}

void CVanterKeyboardDevice::SetStoredKeys(const std::vector<profiles::KeyAssignment>& keys) {
    if (KeyLayer() == 1)
        m_keyboard.Data().SetSecondKeyList(keys);
    else
        CVanterUSBDevice::SetStoredKeys(keys);
}

ControlOutcome CVanterKeyboardDevice::HandlePageNotify(TNotifyUI& msg) {
    // The layer is taken before the notify so that a layer switch made by it can be detected and
    // the key list reloaded.
    int layer = m_page.Layer();
    if (ControlOutcome outcome = m_page.HandleNotify(msg)) {
        // Another layer: the list, the marks and the panel show its keys
        // and the key chosen on it.
        if (m_page.Layer() != layer)
            RefreshKeyList();
        return outcome;
    }
    // On the lighting page in mode 20 a key of the picture takes the colour.
    ButtonName name;
    if (msg.sType == notify::kClick && msg.pSender && GetFunctionPage() == kLightingPage &&
        GetLightRecord().selectItem == kb::kModeCustom &&
        ParseButtonName(msg.pSender->GetName(), name) && name.prefix == page::kKeyButton) {
        // 0: the key has no light, nothing was written.
        int result = PickCustomColour(name.number);
        // PickCustomColour returns 0 when it wrote nothing, which becomes an empty result while
        // the notify still counts as handled.
        return {true, result ? std::optional<int>(result) : std::nullopt};
    }
    return CVanterUSBDevice::HandlePageNotify(msg);
}

bool CVanterKeyboardDevice::PickableColour(const std::string& control, uint32_t& current) {
    if (!KeyboardPage::IsCustomButton(control))
        return false;
    current = m_page.CustomButtonColour(control);
    return true;
}

std::optional<int> CVanterKeyboardDevice::ApplyPickedColour(const std::string& control,
                                                            uint32_t argb) {
    if (!KeyboardPage::IsCustomButton(control))
        return std::nullopt;
    return m_page.ApplyCustomColour(control, argb);
}

// While the lighting is released, or another page than the lighting shows,
// the picture's lights are off.
void CVanterKeyboardDevice::RenderLights() {
    // The base renders only on the lighting page; every other page shows the picture unlit.
    if (GetFunctionPage() == kLightingPage)
        CVanterUSBDevice::RenderLights();
    else
        Picture().PaintOff();
}

// ------------------------------------------------------------- connecting

void CVanterKeyboardDevice::OnConnect() {
    // When the key read fails, the connection reports no answer whatever ReadSettings returned.
    const bool keys = ReadDeviceKeys();
    LoadProfile();
    const int settings = ReadSettings();
    RefreshPage();
    StartLightingThread();
    TellConnected(keys ? settings : link::kResultNoAnswer);
}

// After 0x402 (the keyboard changed its profiles itself) the profile list
// and the profile are read again first.
void CVanterKeyboardDevice::SyncFromDevice() {
    // exchange clears the flag as it reads it, so each 0x402 causes at most one profile re-read.
    if (m_last402.exchange(false)) {
        if (auto* profiles = dynamic_cast<CDeviceProfileUI*>(FindPageControl(page::kProfilePanel)))
            profiles->InitProfileList();
        LoadProfile();
    }
    ReadSettings();
    RefreshPage();
}

// In custom-colour mode the keyboard's bank of the group is read as well
// (on the writer's thread when the window reads); the lighting and the
// profile take it afterwards.
int CVanterKeyboardDevice::ReadSettings() {
    int result = m_keyboard.ReadSettings();
    // The bank is read only after a settings read returning 1 in custom mode. RunApart does not
    // wait: the shared pointer keeps the buffer alive for the callback, which takes the bank only
    // on kResultOk.
    if (result != 1 || GetLightRecord().selectItem != kb::kModeCustom)
        return result;
    auto read = std::make_shared<KeyboardCore::ColourBankRead>();
    RunApart(DeviceWriter::Kind::BankRead, m_keyboard.BankRead(read), [this, read](int made) {
        if (made == link::kResultOk)
            m_keyboard.TakeBank(*read);
    });
    return result;
}

// ---------------------------------------------------------------- profile

int CVanterKeyboardDevice::LoadProfile() {
    // The key list and the music's audio state follow every profile load.
    int result = m_keyboard.LoadProfile();
    RefreshKeyList();
    TakeAudio();
    return result;
}

void CVanterKeyboardDevice::ReloadProfile() {
    LoadProfile();
    RefreshPage();
}

// The custom colours come from the profile's group, not its light list.
int CVanterKeyboardDevice::ApplyLightInfo() {
    // The base applies the light list; the custom colours are then loaded from the group and shown
    // for the current mode.
    int result = CVanterUSBDevice::ApplyLightInfo();
    m_keyboard.LoadGroupColours();
    m_page.ShowCustom(GetLightRecord().selectItem);
    return result;
}

void CVanterKeyboardDevice::PruneMacroKeys() {
    if (m_keyboard.PruneMacroKeys())
        RefreshPage();
}

std::vector<int> CVanterKeyboardDevice::GetUsedMacros() {
    return m_keyboard.UsedMacros();
}

void CVanterKeyboardDevice::SetAudioLightState(uint32_t w0, uint32_t w1, uint32_t w2) {
    CVanterUSBDevice::SetAudioLightState(w0, w1, w2);
    // The profile stores the core's audio state after the base has updated it, and the effects
    // then take the same copy.
    m_keyboard.StoreAudioLight(Core().AudioLight());
    TakeAudio();
}

void CVanterKeyboardDevice::TakeAudio() {
    profiles::AudioLightRecord audio = Core().AudioLight();
    // The record is copied outside the frame lock and assigned inside it, so the lighting thread
    // never sees a half-written audio state.
    Core().Lighting().Step([&](DeviceLighting::Frame&) { m_music.audio = audio; });
}

// --------------------------------------------------------------- writing

int CVanterKeyboardDevice::WriteProfileKeys2(int bank) {
    if (m_keyboard.SecondKeys().empty())
        return 0;
    return m_keyboard.WriteKeyTable2(bank, m_keyboard.SecondKeys());
}

// ---------------------------------------------------------- custom colours

void CVanterKeyboardDevice::SetCustomGroup(int group) {
    profiles::LightRecord record = GetLightRecord();
    // The group is clamped to a byte: 300 becomes 255 and -1 becomes 0. It is stored in the core's
    // light state and in the profile data, then saved.
    record.customGroup = static_cast<uint8_t>(std::clamp(group, 0, 255));
    Core().StoreLightState(record, ProfileData());
    m_keyboard.Data().SetCustomLightGroup(record.customGroup);
    SaveProfile();
}

void CVanterKeyboardDevice::LoadCustomColours() {
    m_keyboard.LoadGroupColours();
    m_page.ShowCustom(GetLightRecord().selectItem);
    // The colours are loaded, shown and then written to the keyboard, in that order.
    m_keyboard.WriteCustomColours();
}

int CVanterKeyboardDevice::PickCustomColour(int led) {
    profiles::LightRecord record = GetLightRecord();
    // Outside custom mode, or with an LED outside 0..GetLedCount()-1, nothing is written and 0 is
    // returned.
    if (record.selectItem != kb::kModeCustom || led < 0 || led >= GetLedCount())
        return 0;
    const int leds[] = {led};
    return m_keyboard.SetCustomColours(leds, {record.red, record.green, record.blue});
}

// ------------------------------------------------------------------ music

void CVanterKeyboardDevice::FeedSpectrum(const float* values, int count) {
    std::array<int32_t, kb::kBands> bands{};
    // A null array reads nothing, and a count above kBands reads only the first kBands values;
    // unread bands stay 0.
    int taken = values ? std::clamp(count, 0, kb::kBands) : 0;
    for (int i = 0; i < taken; ++i)
        bands[static_cast<size_t>(i)] = Whole(values[i]);
    Core().Lighting().Step([&](DeviceLighting::Frame& f) {
        // The mode is taken from the frame state under the same lock as the feed.
        kb::FeedSpectrum(m_music, m_effects, bands.data(), taken, f.state.selectItem);
    });
}

void CVanterKeyboardDevice::SetMusicStyleColour(bool on, Rgb colour) {
    Core().Lighting().Step([&](DeviceLighting::Frame&) {
        m_music.styled = on;
        m_music.styleColour = colour;
    });
}

void CVanterKeyboardDevice::FeedLevels(const float* values, int count) {
    std::array<int32_t, kb::kLevels> levels{};
    int taken = values ? std::clamp(count, 0, kb::kLevels) : 0;
    for (int i = 0; i < taken; ++i)
        levels[static_cast<size_t>(i)] = Whole(values[i]);
    Core().Lighting().Step(
        [&](DeviceLighting::Frame&) { kb::FeedLevels(m_music, levels.data(), taken); });
}

void CVanterKeyboardDevice::SetGameColour(int red, int green, int blue) {
    // Each component is clamped to 0..255 and packed red, green, blue from the low byte up into
    // one atomic, so any thread may set it while the lighting thread reads it.
    auto byte = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    m_gameColour.store(byte(red) | byte(green) << 8 | byte(blue) << 16);
}

Rgb CVanterKeyboardDevice::GetGameColour() const {
    uint32_t c = m_gameColour.load();
    return {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16)};
}

// ----------------------------------------------------------------- events

void CVanterKeyboardDevice::QueryPower() {
    ReportPower();
}

// 0x404 is counted; 0x5ss and 0x6ss (wired only) are key presses and
// releases of key slot ss; 0x10pp and 0x11lp tell that the user switched
// the on-device profile (and layer) on the keyboard; 0x402 is remembered
// for the re-read.
void CVanterKeyboardDevice::OnEventCode(int code, bool receiver) {
    // For 0x512, high is 5 and slot 0x12 is a press (action 1); 0x612 is its release (action 2).
    // Key reports that arrive through the receiver are dropped.
    int high = code >> 8;
    if (code == 0x404) {
        m_events404.fetch_add(1);
        return;
    }
    if (high == 0x05 || high == 0x06) {
        if (!receiver)
            OnKeyReport(code & 0xFF, high == 0x05 ? 1 : 2);
        return;
    }
    if (KeyboardCore::IsProfileEvent(code)) {
        if (m_keyboard.TakeProfileEvent(code))
            PostToUi([this] { RefreshPage(); });
        return;
    }
    // 0x402 is still passed on to the base after being flagged.
    if (code == 0x402)
        m_last402.store(true);
    CVanterUSBDevice::OnEventCode(code, receiver);
}

void CVanterKeyboardDevice::OnKeyReport(int slot, int action) {
    int key = m_keyboard.KeyOfSlot(slot);
    // Slots with no key are ignored and not counted.
    if (key < 0)
        return;
    m_keyReports.fetch_add(1);
    Core().Lighting().Step([&](DeviceLighting::Frame& f) {
        kb::ReactToKey(m_effects, f.reactive, f.state.selectItem, key, action);
    });
}

kb::EffectState CVanterKeyboardDevice::Effects() {
    kb::EffectState copy;
    Core().Lighting().Step([&](DeviceLighting::Frame&) { copy = m_effects; });
    return copy;
}

kb::MusicState CVanterKeyboardDevice::Music() {
    kb::MusicState copy;
    Core().Lighting().Step([&](DeviceLighting::Frame&) { copy = m_music; });
    return copy;
}

// ------------------------------------------------------------- lighting

// One frame of the mode; the host-driven modes then go to the keyboard as a
// live frame.
void CVanterKeyboardDevice::StepMode(int mode) {
    StepEffect(mode);
    // Only live modes copy the LEDs out and stream them; all other modes stop after the effect
    // step.
    if (!kb::IsLiveMode(mode))
        return;
    Core().Lighting().CopyLeds(m_frameLeds);
    m_keyboard.StreamFrame(m_frameLeds);
}

void CVanterKeyboardDevice::StepEffect(int mode) {
    DeviceLighting& lighting = Core().Lighting();
    // Base effects and custom colours run directly, without the grid's reset-on-change logic.
    for (const auto& [m, step] : kBaseEffects) {
        if (m == mode)
            return (this->*step)();
    }
    if (mode == kb::kModeCustom)
        return lighting.StepCustomColours();
    // The game colour is read before taking the frame lock.
    Rgb game = GetGameColour();
    bool played = false;
    lighting.Step([&](DeviceLighting::Frame& f) {
        // m_steppedMode starts at -1, so the first stepped mode always resets and initialises its
        // effect.
        if (mode != m_steppedMode) {
            // A new mode starts its effect afresh.
            m_steppedMode = mode;
            kb::ResetEffects(m_effects, f.reactive, m_music);
            kb::InitEffect(mode, m_effects, f.reactive);
        }
        played = StepGridEffect(mode, game, f);
    });
    // 0, 19 and the modes above 30 play the custom effect list.
    if (!played)
        lighting.PlayEffectList();
}

bool CVanterKeyboardDevice::StepGridEffect(int mode, Rgb game, DeviceLighting::Frame& f) {
    kb::EffectState& s = m_effects;
    for (const auto& [m, step] : kPlainEffects) {
        if (m == mode) {
            step(s, f.input, f.leds);
            return true;
        }
    }
    for (const auto& [m, step] : kReactiveEffects) {
        if (m == mode) {
            step(s, f.reactive, f.input, f.leds);
            return true;
        }
    }
    // Modes 7 and 22 share StepReactive with the mode passed in; 15 passes 2 and 25 passes 1 to
    // StepTwinkle.
    if (mode == 7 || mode == 22)
        kb::StepReactive(s, f.reactive, mode, f.input, f.leds);
    else if (mode == 15 || mode == 25)
        kb::StepTwinkle(s, f.input, mode == 15 ? 2 : 1, f.leds);
    else if (mode == 17)
        kb::InitFixedColour(f.input, f.leds);
    else if (mode == kb::kModeMusic)
        kb::StepMusic(m_music, s, f.reactive, f.input, f.leds);
    else if (mode == kb::kModeGame)
        kb::StepGameColour(game, f.input, f.leds);
    else
        return false;
    return true;
}

} // namespace zorvek
