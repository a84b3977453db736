/*
 * Turns lighting-control notifications and direct calls into changes of one device's lighting
 * record. Each change unpacks the record from the device's four state words and edits bytes. It
 * then packs the record back, saves the profile and reapplies the light info, and most changes
 * also write the parameters to the device. When the device's page has a lighting panel, the panel
 * is updated along the way. Notifications are routed by type and control name to the same entry
 * points the header exposes. Same-mode synchronisation maps a mode through a per-kind table to a
 * shared sync kind and back, and game events keep the old mode in the record for a later restore.
 */
#include "lighting/LightHandlers.h"

#include "devices/CVanterUSBDevice.h"
#include "lighting/CLightControlUI.h"
#include "lighting/CSyncLightingThread.h"
#include "link/DeviceCatalog.h"
#include "profiles/LightRecordWords.h"
#include "ui/CColorPaletteUI.h"
#include "ui/CComboUI.h"
#include "ui/COptionUI.h"
#include "ui/CSliderUI.h"

#include <array>
#include <charconv>
#include <string>

namespace zorvek::lighting {

using profiles::AudioLightRecord;
using profiles::LightRecord;

namespace {

// Brightness and speed sliders accept steps 0 to kMaxStep only.
constexpr int kMaxStep = 4;
// Modes and groups are stored in one byte, so values above this are rejected before Byte truncates
// them.
constexpr int kMaxMode = 255;
constexpr int kKeyboard = link::kKindKeyboard;

// Modes of sync kinds 0 to 4 per device kind.
struct SyncRow {
    int kind;
    std::array<int, 5> modes;
};
// The position in modes is the sync kind. For example, device kind 1 in mode 23 has sync kind 2,
// and a kind-2 device plays sync kind 2 as mode 4.
constexpr SyncRow kSyncModes[] = {
    {1, {26, 6, 23, 4, 28}},
    {2, {2, 3, 4, 1, 10}},
    {3, {2, 3, 4, 1, 8}},
    {7, {2, 3, 4, 1, 8}},
};

// A linear scan of the table; null means the device kind takes no part in same-mode
// synchronisation.
const SyncRow* SyncRowOf(int deviceKind) {
    for (const SyncRow& row : kSyncModes)
        if (row.kind == deviceKind)
            return &row;
    return nullptr;
}

// Truncates to the low byte; callers range-check first where the value can exceed 255.
uint8_t Byte(int value) {
    return static_cast<uint8_t>(value);
}

void StoreLight(CVanterUSBDevice& device, const LightRecord& record) {
    // The record travels as four packed words; PackLightRecord and UnpackLightRecord must stay
    // inverse for edits to survive a round trip.
    std::array<uint32_t, 4> w = profiles::PackLightRecord(record);
    device.SetLightState(w[0], w[1], w[2], w[3]);
}

void SetColourBytes(LightRecord& record, uint32_t argb) {
    record.red = RedOf(argb);
    record.green = GreenOf(argb);
    record.blue = BlueOf(argb);
    // Any single colour turns multicolour off.
    record.multiColor = 0;
}

// A single colour: stored, shown, then written; returns the write's result.
int CommitColour(CVanterUSBDevice& device, uint32_t argb, bool showPalette) {
    // The order matters. The record is stored before SaveProfile so the profile sees the new
    // colour, and the panel is updated before WriteParams. The panel therefore shows the colour
    // even when the write fails.
    LightRecord record = LightRecordOf(device);
    SetColourBytes(record, argb);
    StoreLight(device, record);
    device.SaveProfile();
    device.ApplyLightInfo();
    if (CLightControlUI* panel = PanelOf(device))
        panel->ShowColour(argb, showPalette);
    return device.WriteParams(0, 0);
}

// A change of one byte group of the record, committed with the sync flag off.
template <class Change>
int ChangeAndCommit(CVanterUSBDevice& device, Change change) {
    // The flag is cleared before the record is read, so a failing write still leaves the device
    // out of synchronisation.
    device.SetSyncLighting(false);
    LightRecord record = LightRecordOf(device);
    change(record);
    return CommitLight(device, record);
}

// Brightness or speed: a step 0..4 shown on its slider and stored in its byte.
LightWrite SetSliderStep(CVanterUSBDevice& device, int value, uint8_t LightRecord::*field,
                         void (CLightControlUI::*show)(int)) {
    // Out-of-range steps return empty before anything is touched, including the sync flag and the
    // slider.
    if (value < 0 || value > kMaxStep)
        return std::nullopt;
    if (CLightControlUI* panel = PanelOf(device))
        (panel->*show)(value);
    // field selects which record byte (light or speed) takes the step, and show selects which
    // panel slider displays it.
    return ChangeAndCommit(device, [value, field](LightRecord& r) { r.*field = Byte(value); });
}

// ---- audio

bool ReadAudio(CVanterUSBDevice& device, bool takeColour, AudioLightRecord& record) {
    // With a panel, the record comes from the panel's controls and may fail; without one, the
    // device's stored audio state is used and reading always succeeds.
    if (CLightControlUI* panel = PanelOf(device))
        return panel->GetAudioLightRecord(takeColour, record);
    record = device.GetAudioLightState();
    return true;
}

void StoreAudio(CVanterUSBDevice& device, const AudioLightRecord& record) {
    std::array<uint32_t, 3> w = profiles::PackAudioRecord(record);
    device.SetAudioLightState(w[0], w[1], w[2]);
    // The panel is shown the packed words, so it displays exactly what was stored.
    if (CLightControlUI* panel = PanelOf(device))
        panel->ShowAudioLightRecord(w[0], w[1], w[2]);
    device.SaveProfile();
    device.ApplyLightInfo();
}

template <class Change>
bool ChangeAudio(CVanterUSBDevice& device, bool takeColour, Change change) {
    // The sync flag is cleared even when ReadAudio then fails and nothing is stored.
    device.SetSyncLighting(false);
    AudioLightRecord record;
    if (!ReadAudio(device, takeColour, record))
        return false;
    change(record);
    StoreAudio(device, record);
    return true;
}

// ---- notifications

int Channel(std::string_view name, std::string_view prefix) {
    // The name must be exactly the prefix plus one letter. "deng_edit_G" gives 1, while
    // "deng_edit_GG" and "deng_edit_X" give -1.
    if (name.size() != prefix.size() + 1 || name.substr(0, prefix.size()) != prefix)
        return -1;
    switch (name.back()) {
    case 'R':
        return 0;
    case 'G':
        return 1;
    case 'B':
        return 2;
    default:
        return -1;
    }
}

// The decimal index after prefix ("color_option_12" -> 12); -1 otherwise.
int IndexAfter(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix)
        return -1;
    std::string_view digits = name.substr(prefix.size());
    int value = -1;
    // from_chars must consume every remaining character, so "light_3x" gives -1. A sign is
    // accepted and yields a negative index, which callers treat as no match.
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size() ? value : -1;
}

int ComboIndex(DuiLib::CControlUI* sender) {
    auto* combo = dynamic_cast<DuiLib::CComboUI*>(sender);
    // A sender of another control type yields -1, which the range checks downstream reject.
    return combo ? combo->GetCurSel() : -1;
}

bool OptionSelected(DuiLib::CControlUI* sender) {
    auto* option = dynamic_cast<DuiLib::COptionUI*>(sender);
    return option && option->IsSelected();
}

// A notification that was one of the lighting's, with what it wrote.
ControlOutcome Handled(LightWrite written = std::nullopt) {
    // The lighting recognised the control. written stays empty when no settings write happened.
    return {true, written};
}

ControlOutcome OnItemSelect(const std::string& name, DuiLib::CControlUI* sender,
                            CVanterUSBDevice& device, const LightingHooks& hooks) {
    // The index is read once before the name is known; only combo senders give a real selection.
    int index = ComboIndex(sender);
    if (name == "light_combo_modeSelect")
        return Handled(SetLightMode(device, index));
    if (name == "light_combo_custommodeSelect")
        return Handled(SetCustomGroup(device, index, hooks));
    if (name == "light_combo_ZZCCmodeSelect")
        return Handled(SetSubMode(device, index));
    // Audio changes never produce a settings write, so the outcome carries no result.
    if (name == "light_combo_audiomodeSelect") {
        UpdateAudio(device, AudioTrigger::Mode);
        return Handled();
    }
    return {};
}

ControlOutcome OnSelectChanged(const std::string& name, DuiLib::CControlUI* sender,
                               CVanterUSBDevice& device) {
    // The left-direction check stores fx 1 and the right one stores 0.
    if (name == "deng_FXL_check")
        return Handled(SetDirection(device, 1));
    if (name == "deng_FXR_check")
        return Handled(SetDirection(device, 0));
    if (name == "deng_7color_check")
        return Handled(SetMulticolour(device, OptionSelected(sender)));
    if (name == "deng_7audiocolor_check")
        UpdateAudio(device, AudioTrigger::Multicolour);
    else if (name == "audio_BkColor_check" || name == "audio_FgColor_check")
        UpdateAudio(device, AudioTrigger::Side);
    else
        return {};
    return Handled();
}

ControlOutcome OnClick(const std::string& name, DuiLib::CControlUI* sender,
                       CVanterUSBDevice& device, const LightingDevices& devices,
                       CSyncLightingThread& sync, const LightingHooks& hooks) {
    LightWrite written;
    // Prefixes are tested in this order. "audiocolor_option_" and "light_" cannot be confused with
    // "color_option_" because IndexAfter requires the prefix at the start of the name. A
    // non-numeric tail such as "light_combo_..." gives -1.
    if (IndexAfter(name, "color_option_") >= 0) {
        // Preset buttons carry their colour as the control's background colour. This path keeps
        // the synchronised-lighting flag.
        written = SetPresetColour(device, sender->GetBkColor());
    } else if (IndexAfter(name, "audiocolor_option_") >= 0) {
        SetAudioPresetColour(device, sender->GetBkColor());
    } else if (int led = IndexAfter(name, "light_"); led >= 0) {
        ToggleLightColour(device, led);
    } else if (name == "deng_same_mode") {
        // Only the last branch with a write fills written; the others leave it empty.
        SynchroniseSameMode(device, devices, sync, &written);
    } else if (name == "music_setting_btn") {
        if (hooks.openMusicWindow)
            hooks.openMusicWindow();
    } else {
        return {};
    }
    return Handled(written);
}

ControlOutcome OnValueChanged(const std::string& name, DuiLib::CControlUI* sender,
                              CVanterUSBDevice& device) {
    // Value changes from anything but a slider are left unhandled, even for a lighting name.
    auto* slider = dynamic_cast<DuiLib::CSliderUI*>(sender);
    if (!slider)
        return {};
    if (name == "deng_light_slider")
        return Handled(SetBrightness(device, slider->GetValue()));
    if (name == "deng_speed_slider")
        return Handled(SetSpeed(device, slider->GetValue()));
    return {};
}

ControlOutcome OnColourChanged(const std::string& name, DuiLib::CControlUI* sender,
                               CVanterUSBDevice& device) {
    auto* palette = dynamic_cast<DuiLib::CColorPaletteUI*>(sender);
    if (!palette)
        return {};
    if (name == "deng_Color_Pallet") {
        // Clears the flag here and passes false for showPalette, unlike SetLightColour which
        // passes true.
        device.SetSyncLighting(false);
        return Handled(CommitColour(device, palette->GetSelectColor(), false));
    }
    if (name == "deng_audioColor_Pallet") {
        SetAudioPaletteColour(device, palette->GetSelectColor());
        return Handled();
    }
    return {};
}

// textchanged, killfocus and return all arrive here, so each of them parses the edit's text and
// commits again.
ControlOutcome OnEditText(const std::string& name, DuiLib::CControlUI* sender,
                          CVanterUSBDevice& device) {
    if (int channel = Channel(name, "deng_edit_"); channel >= 0) {
        LightWrite written;
        SetColourComponent(device, channel, sender->GetText(), &written);
        return Handled(written);
    }
    if (int channel = Channel(name, "deng_audioedit_"); channel >= 0) {
        SetAudioComponent(device, channel, sender->GetText());
        return Handled();
    }
    return {};
}

} // namespace

CLightControlUI* PanelOf(CVanterUSBDevice& device) {
    return dynamic_cast<CLightControlUI*>(device.FindControl("LightControlItem"));
}

LightRecord LightRecordOf(CVanterUSBDevice& device) {
    // Zero-initialised in case GetLightState leaves words unset.
    std::array<uint32_t, 4> w{};
    device.GetLightState(w[0], w[1], w[2], w[3]);
    return profiles::UnpackLightRecord(w);
}

int CommitLight(CVanterUSBDevice& device, const LightRecord& record) {
    StoreLight(device, record);
    device.SaveProfile();
    device.ApplyLightInfo();
    return device.WriteParams(0, 0);
}

LightWrite SetLightMode(CVanterUSBDevice& device, int mode) {
    // Nothing changes, not even the sync flag, for a mode out of range.
    if (mode < 0 || mode > kMaxMode)
        return std::nullopt;
    device.SetSyncLighting(false);
    // The panel is set before the record is read, but the panel's mode is not what gets stored.
    // The stored value is record.selectItem, taken from the argument.
    if (CLightControlUI* panel = PanelOf(device))
        panel->SetMode(mode);
    LightRecord record = LightRecordOf(device);
    record.selectItem = Byte(mode);
    return CommitLight(device, record);
}

LightWrite SetBrightness(CVanterUSBDevice& device, int value) {
    return SetSliderStep(device, value, &LightRecord::light, &CLightControlUI::SetBrightness);
}

LightWrite SetSpeed(CVanterUSBDevice& device, int value) {
    return SetSliderStep(device, value, &LightRecord::speed, &CLightControlUI::SetSpeed);
}

LightWrite SetDirection(CVanterUSBDevice& device, int flag) {
    // Any nonzero flag becomes 1.
    uint8_t fx = flag != 0 ? 1 : 0;
    if (CLightControlUI* panel = PanelOf(device))
        panel->SetDirection(fx);
    return ChangeAndCommit(device, [fx](LightRecord& r) { r.fx = fx; });
}

LightWrite SetMulticolour(CVanterUSBDevice& device, bool on) {
    if (CLightControlUI* panel = PanelOf(device))
        panel->SetMulticolour(on);
    return ChangeAndCommit(device, [on](LightRecord& r) { r.multiColor = on ? 1 : 0; });
}

LightWrite SetCustomGroup(CVanterUSBDevice& device, int group, const LightingHooks& hooks) {
    // Returns empty for a non-keyboard device or a group out of range. Unlike the other setters,
    // this path never clears the sync flag.
    if (device.GetDeviceType() != kKeyboard || group < 0 || group > kMaxMode)
        return std::nullopt;
    // The hook runs before the record is read, so anything it stores into the device's state is
    // read back here.
    if (hooks.selectCustomGroup)
        hooks.selectCustomGroup(device, group);
    LightRecord record = LightRecordOf(device);
    record.customGroup = Byte(group);
    StoreLight(device, record);
    device.SaveProfile();
    // ApplyLightInfo is skipped. The result is kept so refreshCustomView runs after the write,
    // whatever its outcome.
    int written = device.WriteParams(0, 0);
    if (hooks.refreshCustomView)
        hooks.refreshCustomView(device);
    return written;
}

LightWrite SetSubMode(CVanterUSBDevice& device, int subMode) {
    if (device.GetDeviceType() != kKeyboard || subMode < 0 || subMode > kMaxMode)
        return std::nullopt;
    LightRecord record = LightRecordOf(device);
    record.zzccLedMode = Byte(subMode);
    return CommitLight(device, record);
}

int SetLightColour(CVanterUSBDevice& device, uint32_t argb) {
    device.SetSyncLighting(false);
    return CommitColour(device, argb, true);
}

int SetPresetColour(CVanterUSBDevice& device, uint32_t argb) {
    return CommitColour(device, argb, true);
}

bool ToggleLightColour(CVanterUSBDevice& device, int led) {
    LightRecord record = LightRecordOf(device);
    // A negative LedColourMode means the device has no light-colour mode. The toggle works only
    // while the current mode is that mode.
    if (device.LedColourMode() < 0 || record.selectItem != device.LedColourMode())
        return false;
    device.SetSyncLighting(false);
    // The lighting's current colour is passed so the device can compare it with the light's colour
    // and either set the light or darken it.
    if (!device.ToggleLedColour(led, record.red, record.green, record.blue))
        return false;
    device.SaveProfile();
    device.ApplyLightInfo();
    return true;
}

EditComponent SetColourComponent(CVanterUSBDevice& device, int channel, std::string_view text,
                                 LightWrite* written) {
    // The text is parsed before the channel check, so an invalid channel still returns the parsed
    // component with no side effects.
    EditComponent component = ParseEditComponent(text);
    if (channel < 0 || channel > 2)
        return component;
    device.SetSyncLighting(false);
    CLightControlUI* panel = PanelOf(device);
    // The rewrite only reaches the edit when there is a panel. For example, typing "300" into red
    // shows "255" and stores red 255.
    if (panel && component.rewrite)
        panel->SetEditText(channel, std::to_string(component.value));
    LightRecord record = LightRecordOf(device);
    // Channel 0, 1 and 2 index red, green and blue by address, so one assignment writes the chosen
    // byte.
    uint8_t* bytes[] = {&record.red, &record.green, &record.blue};
    *bytes[channel] = component.value;
    record.multiColor = 0;
    StoreLight(device, record);
    device.SaveProfile();
    device.ApplyLightInfo();
    // The panel is synchronised after the record is stored but before the write. The display
    // therefore matches the stored colour even if WriteParams fails.
    if (panel) {
        panel->SetMulticolour(false);
        uint32_t colour = MakeArgb(record.red, record.green, record.blue);
        if (auto* palette =
                dynamic_cast<DuiLib::CColorPaletteUI*>(panel->FindControl("deng_Color_Pallet")))
            palette->SetSelectColor(colour);
        // The preview follows the colour as it does for the palette.
        if (DuiLib::CControlUI* preview = panel->FindControl("deng_colordp_btn"))
            preview->SetBkColor(colour);
    }
    int result = device.WriteParams(0, 0);
    if (written)
        *written = result;
    return component;
}

// ------------------------------------------------------------------ audio

void PutAudioColour(AudioLightRecord& record, uint32_t argb, bool foregroundResetsAlways) {
    // colorType 1 means the foreground is being edited; any other value edits the background.
    if (record.colorType == 1) {
        // The comparison must happen before the bytes are overwritten. For example, the same red
        // picked twice leaves multicolour alone unless foregroundResetsAlways is set.
        bool changed = record.fgRed != RedOf(argb) || record.fgGreen != GreenOf(argb) ||
                       record.fgBlue != BlueOf(argb);
        record.fgRed = RedOf(argb);
        record.fgGreen = GreenOf(argb);
        record.fgBlue = BlueOf(argb);
        if (changed || foregroundResetsAlways)
            record.multiColor = 0;
    } else {
        record.bkRed = RedOf(argb);
        record.bkGreen = GreenOf(argb);
        record.bkBlue = BlueOf(argb);
    }
}

bool UpdateAudio(CVanterUSBDevice& device, AudioTrigger trigger) {
    // An empty change re-reads the panel and stores what it shows. Only the Side trigger reads
    // without taking the preview colour.
    return ChangeAudio(device, trigger != AudioTrigger::Side, [](AudioLightRecord&) {});
}

bool SetAudioPaletteColour(CVanterUSBDevice& device, uint32_t argb) {
    return ChangeAudio(device, true,
                       [argb](AudioLightRecord& r) { PutAudioColour(r, argb, false); });
}

bool SetAudioPresetColour(CVanterUSBDevice& device, uint32_t argb) {
    return ChangeAudio(device, false,
                       [argb](AudioLightRecord& r) { PutAudioColour(r, argb, true); });
}

bool SetAudioComponent(CVanterUSBDevice& device, int channel, std::string_view text) {
    if (channel < 0 || channel > 2)
        return false;
    // The rewrite flag is ignored, so "300" stores 255 while the edit keeps showing "300".
    uint8_t value = ParseEditComponent(text).value;
    return ChangeAudio(device, false, [channel, value](AudioLightRecord& r) {
        // The side is chosen from the record as read, as in PutAudioColour. A foreground edit
        // always turns multicolour off.
        bool fore = r.colorType == 1;
        uint8_t* side[] = {fore ? &r.fgRed : &r.bkRed, fore ? &r.fgGreen : &r.bkGreen,
                           fore ? &r.fgBlue : &r.bkBlue};
        *side[channel] = value;
        if (fore)
            r.multiColor = 0;
    });
}

// -------------------------------------------------------------- same mode

int SyncKindOf(int deviceKind, int mode) {
    // The first match wins. An unknown device kind or a mode missing from the row gives -1.
    if (const SyncRow* row = SyncRowOf(deviceKind))
        for (size_t i = 0; i < row->modes.size(); ++i)
            if (row->modes[i] == mode)
                return static_cast<int>(i);
    return -1;
}

int ModeOfSyncKind(int deviceKind, int syncKind) {
    const SyncRow* row = SyncRowOf(deviceKind);
    // Rejects unknown device kinds and sync kinds outside 0 to 4.
    if (!row || syncKind < 0 || syncKind >= static_cast<int>(row->modes.size()))
        return -1;
    return row->modes[static_cast<size_t>(syncKind)];
}

int SynchroniseSameMode(CVanterUSBDevice& current, const LightingDevices& devices,
                        CSyncLightingThread& sync, LightWrite* written) {
    LightRecord source = LightRecordOf(current);
    // The sync kind comes from the current device's kind and mode. A mode with no sync kind leaves
    // every device and the sync thread untouched.
    int syncKind = SyncKindOf(current.GetDeviceType(), source.selectItem);
    if (syncKind < 0)
        return 0;
    // The sync thread gets the state before any target is written, so it can animate even if
    // writes fail.
    sync.SetState({Byte(syncKind), source.light, source.speed, source.fx, source.multiColor,
                   source.red, source.green, source.blue});
    struct List {
        const std::vector<CVanterUSBDevice*>& devices;
        int kind;
    };
    const List lists[] = {{devices.keyboards, link::kKindKeyboard},
                          {devices.mice, link::kKindMouse},
                          {devices.pads, link::kKindMousePad},
                          {devices.headsets, link::kKindHeadset}};
    int targets = 0;
    for (const List& list : lists) {
        // Looked up once per list. A kind without a row gives -1, which skips every device of that
        // list.
        int mode = ModeOfSyncKind(list.kind, syncKind);
        for (CVanterUSBDevice* target : list.devices) {
            // Null entries and devices whose link is closed are skipped without counting.
            if (!target || !target->Link().IsOpen() || mode < 0)
                continue;
            // Each target copies every byte of the source and replaces only the mode, which
            // becomes the target's own mode for the sync kind.
            LightRecord record = source;
            record.selectItem = Byte(mode);
            // The flag is set before the commit. Unlike the other setters, this path marks the
            // device as synchronised.
            target->SetSyncLighting(true);
            if (CLightControlUI* panel = PanelOf(*target))
                panel->ShowLightRecord(record);
            LightWrite result = CommitLight(*target, record);
            // Folds each result into written through FirstFailure, so an earlier failing code is
            // kept over later ones.
            if (written)
                *written = FirstFailure(*written, result);
            ++targets;
        }
    }
    return targets;
}

void ApplySameModeAllowed(const LightingDevices& devices, int visibleTabs) {
    // One visible tab or none disallows same-mode.
    bool allowed = visibleTabs > 1;
    for (const auto* list : {&devices.keyboards, &devices.mice, &devices.pads, &devices.headsets})
        for (CVanterUSBDevice* device : *list) {
            if (!device)
                continue;
            if (CLightControlUI* panel = PanelOf(*device))
                panel->SetSameModeAllowed(allowed);
            // Clearing happens only when disallowed; allowing it again does not restore any flag.
            if (!allowed)
                device->SetSyncLighting(false);
        }
}

// ------------------------------------------------------------ game events

bool OnGameLightEvent(CVanterUSBDevice* device, intptr_t kind, intptr_t mode) {
    // Null devices, kinds other than 0 to 2, and modes outside 0 to 255 change nothing.
    if (!device || kind < 0 || kind > 2 || mode < 0 || mode > kMaxMode)
        return false;
    LightRecord record = LightRecordOf(*device);
    if (kind == 0) {
        uint8_t current = record.selectItem;
        // Only kind 0 saves the mode to restore. Current 5 is kept as 5, while current 0 or 25 is
        // kept as 1. Kinds 1 and 2 leave the saved mode as it was.
        record.oldLedMode = current == 0 || current > 20 ? 1 : current;
    }
    record.selectItem = Byte(static_cast<int>(mode));
    device->SetSyncLighting(false);
    if (CLightControlUI* panel = PanelOf(*device))
        panel->SetMode(record.selectItem);
    // The write's result is not reported; true means the record was changed and committed.
    CommitLight(*device, record);
    return true;
}

void RestoreAfterGame(CVanterUSBDevice* device) {
    if (!device)
        return;
    LightRecord record = LightRecordOf(*device);
    // The mode comes from oldLedMode as saved in the record by a kind-0 event. The sync flag is
    // left as it is.
    record.selectItem = record.oldLedMode;
    if (CLightControlUI* panel = PanelOf(*device))
        panel->SetMode(record.selectItem);
    CommitLight(*device, record);
}

// ---------------------------------------------------------- notifications

ControlOutcome HandleLightingNotify(DuiLib::TNotifyUI& msg, CVanterUSBDevice* current,
                                    const LightingDevices& devices, CSyncLightingThread& sync,
                                    const LightingHooks& hooks) {
    // Without a current device or sender, the notification is left unhandled.
    if (!current || !msg.pSender)
        return {};
    const std::string& type = msg.sType;
    // Copied into a std::string so the name comparisons below work on owned text.
    const std::string name = msg.pSender->GetName();
    if (type == "itemselect")
        return OnItemSelect(name, msg.pSender, *current, hooks);
    if (type == "selectchanged")
        return OnSelectChanged(name, msg.pSender, *current);
    if (type == "click")
        return OnClick(name, msg.pSender, *current, devices, sync, hooks);
    if (type == "valuechanged")
        return OnValueChanged(name, msg.pSender, *current);
    if (type == "colorchanged")
        return OnColourChanged(name, msg.pSender, *current);
    // Edit notifications of three types share one route, so the value is committed on each of
    // them.
    if (type == "textchanged" || type == "killfocus" || type == "return")
        return OnEditText(name, msg.pSender, *current);
    // Any other type is left for other handlers.
    return {};
}

} // namespace zorvek::lighting
