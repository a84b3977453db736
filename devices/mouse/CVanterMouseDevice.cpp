/*
 * Specialises the USB device for the mouse: its traits, a MousePage (m_page) that drives the page
 * controls, and a MouseCore (m_mouse) that handles keys, profiles and writes. Most methods forward
 * to the base, the page or m_mouse and then refresh the page. Background threads call StepMode and
 * OnEventCode; m_flash and m_musicBands, which they share with the interface thread, are touched
 * here only inside Core().Lighting().Step callbacks. Recoil images are written either inline or by
 * a separate writer with a completion callback.
 */
#include "devices/mouse/CVanterMouseDevice.h"

#include "devices/DevicePageControls.h"
#include "devices/mouse/MouseControls.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zorvek {

using namespace DuiLib;

namespace {

// "User effect": the lights in the user's own colours.
constexpr int kUserEffectMode = 9;

// Traits handed to the base with SetKind: reached through a receiver, settings laid out per
// profile with kProfileStride, and kUserEffectMode as the LED colour mode.
DeviceCore::Traits MouseTraits() {
    DeviceCore::Traits traits;
    traits.reachedByReceiver = true;
    traits.settingsStride = MouseCore::kProfileStride;
    traits.settingsSize = mouse::kSettingsSize;
    traits.lighting.ownMode = 5;
    traits.lighting.ownModeIntervals = {16, 12, 8, 4, 2};
    traits.ledColourMode = kUserEffectMode;
    return traits;
}

} // namespace

CVanterMouseDevice::CVanterMouseDevice() {
    // Runs in the constructor so the base has the kind, tag and traits before Configure or
    // InitPage.
    SetKind(link::kKindMouse, kXmlTag, MouseTraits());
}

// The threads call StepMode and OnEventCode: they end before the mouse's
// members go.
CVanterMouseDevice::~CVanterMouseDevice() {
    StopThreads();
}

void CVanterMouseDevice::Configure(const DeviceSetup& setup) {
    // The logo LED index is taken from the mouse preset before the base configures the rest.
    if (setup.isMouse)
        m_page.SetLogoLedIndex(setup.mousePreset);
    CVanterUSBDevice::Configure(setup);
}

// ------------------------------------------------------------------ page

void CVanterMouseDevice::InitPage() {
    // Without a page layout nothing is bound, and the base's InitPage is skipped too.
    if (Setup().pageLayout.empty())
        return;
    // The page is bound to the selected panel before the base's InitPage runs, then opened at
    // settings sub-page 0.
    m_page.Bind(SelectPanel());
    CVanterUSBDevice::InitPage();
    m_page.ShowSettingsPage(0);
}

void CVanterMouseDevice::SetFunctionPage(int page) {
    CVanterUSBDevice::SetFunctionPage(page);
    // The tip is hidden on every function page change.
    if (CControlUI* tip = FindPageControl(mouse::controls::kTip))
        tip->SetVisible(false);
}

void CVanterMouseDevice::SelectKey(int index) {
    CVanterUSBDevice::SelectKey(index);
    Picture().HighlightKey(index);
}

ControlOutcome CVanterMouseDevice::HandlePageNotify(TNotifyUI& msg) {
    // The mouse page sees each notification first; an outcome that tests true stops it reaching
    // the base.
    if (ControlOutcome outcome = m_page.HandleNotify(msg))
        return outcome;
    return CVanterUSBDevice::HandlePageNotify(msg);
}

// The settings tabs open the settings page at its own sub-page: the cursor
// tab at the DPI stages, the system tab at pointer, wheel and double click.
void CVanterMouseDevice::ShowFunctionTab(const std::string& tab) {
    CVanterUSBDevice::ShowFunctionTab(tab);
    if (tab == page::kCursorTab)
        m_page.ShowSettingsPage(0);
    else if (tab == page::kSystemTab)
        m_page.ShowSettingsPage(1);
}

bool CVanterMouseDevice::PickableColour(const std::string& control, uint32_t& current) {
    // Only DPI stage colour controls are pickable; a name that maps outside 0..kStages-1, or to
    // -1, is declined.
    int stage = MousePage::DpiColourStage(control);
    if (stage < 0 || stage >= mouse::kStages)
        return false;
    current = m_page.GetDpiColour(stage);
    return true;
}

std::optional<int> CVanterMouseDevice::ApplyPickedColour(const std::string& control,
                                                         uint32_t argb) {
    int stage = MousePage::DpiColourStage(control);
    if (stage < 0 || stage >= mouse::kStages)
        return std::nullopt;
    return m_page.ApplyDpiColour(stage, argb);
}

void CVanterMouseDevice::RefreshPage() {
    ShowLighting();
    m_page.Show();
    RefreshKeyList();
}

// ------------------------------------------------------------- connecting

void CVanterMouseDevice::OnConnect() {
    // Profile, page and lighting thread start whatever the key read gave, but the reported result
    // is the settings read only when the keys were read, otherwise kResultNoAnswer.
    const bool keys = ReadDeviceKeys();
    LoadProfile();
    const int settings = ReadSettings();
    RefreshPage();
    StartLightingThread();
    TellConnected(keys ? settings : link::kResultNoAnswer);
}

void CVanterMouseDevice::SyncFromDevice() {
    ReadSettings();
    RefreshPage();
}

int CVanterMouseDevice::ReadKeysAlone() {
    return m_mouse.ReadDeviceKeys() ? link::kResultOk : link::kResultNoAnswer;
}

bool CVanterMouseDevice::ReadDeviceKeys() {
    if (TakeKeyReads() != link::kResultOk)
        return false;
    // DPI ranges are shown only after a successful key read.
    m_page.ShowDpiRanges();
    return true;
}

void CVanterMouseDevice::QueryPower() {
    ReportPower();
}

// ---------------------------------------------------------------- profile

int CVanterMouseDevice::LoadProfile() {
    int result = m_mouse.LoadProfile();
    RefreshKeyList();
    return result;
}

void CVanterMouseDevice::ReloadProfile() {
    LoadProfile();
    RefreshPage();
}

void CVanterMouseDevice::PruneMacroKeys() {
    // The page is refreshed only when pruning reports a change.
    if (m_mouse.PruneMacroKeys())
        RefreshPage();
}

std::vector<int> CVanterMouseDevice::GetUsedMacros() {
    return m_mouse.UsedMacros();
}

// --------------------------------------------------------------- writing

int CVanterMouseDevice::WriteParams(int profile, int first) {
    return m_mouse.WriteParams(profile, first);
}

int CVanterMouseDevice::WriteKeyTable(int bank,
                                      const std::vector<profiles::KeyAssignment>& assignments) {
    return m_mouse.WriteKeyTable(bank, assignments);
}

int CVanterMouseDevice::WriteProfileKeys(int bank) {
    // Sends the profile's current key assignments to the bank.
    return m_mouse.WriteKeyTable(bank, m_mouse.Keys());
}

int CVanterMouseDevice::WriteMacros(const std::vector<int>& macroNumbers) {
    return m_mouse.WriteMacros(macroNumbers);
}

// ----------------------------------------------------------------- events

// 0x403 (wired only) flashes every LED in the reactive mode; 0x10pp and
// 0x11sp tell that the user switched the on-device profile (and stage) on
// the mouse. The page is refreshed on the user-interface thread.
void CVanterMouseDevice::OnEventCode(int code, bool receiver) {
    if (code == 0x403) {
        if (receiver)
            return;
        Core().Lighting().Step([this](DeviceLighting::Frame& f) {
            // Testing the state and starting the flash happen in one Step callback, so both use
            // the same frame; the flash starts only when selectItem is 6.
            if (f.state.selectItem == 6)
                mouse::StartFlash(m_flash);
        });
        return;
    }
    if (MouseCore::IsProfileEvent(code)) {
        // The refresh is posted to the interface thread, and only when TakeProfileEvent accepts
        // the event.
        if (m_mouse.TakeProfileEvent(code))
            PostToUi([this] { RefreshPage(); });
        return;
    }
    CVanterUSBDevice::OnEventCode(code, receiver);
}

mouse::ReactiveLed CVanterMouseDevice::GetReactiveLed(int led) {
    // Out-of-range LEDs give a default state; in range, the state is copied inside a Step
    // callback.
    if (led < 0 || led >= mouse::kLedCount)
        return {};
    mouse::ReactiveLed state;
    Core().Lighting().Step(
        [&](DeviceLighting::Frame&) { state = m_flash.leds[static_cast<size_t>(led)]; });
    return state;
}

void CVanterMouseDevice::FeedSpectrum(const float* values, int count) {
    std::array<int32_t, kMusicBands> bands{};
    // Null values or a negative count give all-zero bands, and extra values are ignored.
    int taken = values ? std::clamp(count, 0, kMusicBands) : 0;
    for (int i = 0; i < taken; ++i) {
        // Non-finite values become 0 and the rest are clamped to 0..2e9 before truncation so the
        // int32_t cast cannot overflow: -3.5 gives 0, 7.9 gives 7, 1e12 gives 2000000000.
        float v = std::isfinite(values[i]) ? std::clamp(values[i], 0.f, 2e9f) : 0.f;
        bands[static_cast<size_t>(i)] = static_cast<int32_t>(v);
    }
    // The bands are built first and copied in with one Step callback.
    Core().Lighting().Step([&](DeviceLighting::Frame&) { m_musicBands = bands; });
}

std::array<int32_t, CVanterMouseDevice::kMusicBands> CVanterMouseDevice::MusicBands() {
    std::array<int32_t, kMusicBands> bands{};
    Core().Lighting().Step([&](DeviceLighting::Frame&) { bands = m_musicBands; });
    return bands;
}

// ------------------------------------------------------------- lighting

void CVanterMouseDevice::StepMode(int mode) {
    // Mode numbers not listed here go to the effect list.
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
    case kUserEffectMode:
        // A custom effect the light configuration names for the mode plays;
        // without one every light shows the colour the user gave it.
        if (Core().Lighting().Player().StepCount() == 0)
            Core().Lighting().StepCustomColours();
        else
            Core().Lighting().PlayEffectList();
        break;
    default:
        Core().Lighting().PlayEffectList();
        break;
    }
}

void CVanterMouseDevice::StepWave() {
    Core().Lighting().Step(
        [](DeviceLighting::Frame& f) { mouse::StepWave(f.effect, f.input, f.leds); });
}

void CVanterMouseDevice::StepRipple() {
    Core().Lighting().Step([](DeviceLighting::Frame& f) {
        mouse::StepRipple(f.effect, f.reactive, f.state.selectItem, f.input, f.leds);
    });
}

void CVanterMouseDevice::StepReactive() {
    Core().Lighting().Step(
        [this](DeviceLighting::Frame& f) { mouse::StepReactive(m_flash, f.input, f.leds); });
}

// The extra light buttons and the logo follow their LEDs; the base paints
// the light buttons.
void CVanterMouseDevice::RenderLights() {
    // Extras are painted only when a light control exists, and before the base paints the light
    // buttons.
    if (GetLightControl())
        m_page.PaintExtras(Core().Lighting());
    CVanterUSBDevice::RenderLights();
}

RecoilWrite CVanterMouseDevice::WriteShoot() {
    // Writes the image from the data folder over the current link within this call.
    return WriteRecoilImage(Link(), Core().DataFolder());
}

RecoilWrite CVanterMouseDevice::WriteShoot(std::function<void(int)> done) {
    RecoilWrite outcome;
    // The image is read and checked first; a refused image returns at once and no write starts.
    std::vector<uint8_t> image = CheckedRecoilImage(Core().DataFolder(), outcome);
    if (outcome.refused)
        return outcome;
    // The caller gets kResultPending; the image moves into the task, which writes it over the link
    // it is given, and done goes to RunApart with it.
    outcome.result = link::kResultPending;
    RunApart(
        DeviceWriter::Kind::Recoil,
        [image = std::move(image)](link::CDeviceLink& link) {
            return WriteRecoilImage(link, image);
        },
        std::move(done));
    return outcome;
}

} // namespace zorvek
