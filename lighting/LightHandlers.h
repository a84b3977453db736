#pragma once

#include "devices/ControlOutcome.h"
#include "lighting/LightColours.h"
#include "lighting/LightingDevices.h"
#include "profiles/ProfileRecords.h"
#include "ui/UiTypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace zorvek {
class CVanterUSBDevice;
}

// The reaction to the lighting controls. Every operation works on one device
// object and takes plain values, so the main window (with the value it read
// from the control) and the command-line tool (with a typed value, no page)
// run the same code; when the device's page has a lighting panel, the panel
// is brought up to date without raising notifications.
//
// "Commit" is, in this order: SetLightState, SaveProfile, ApplyLightInfo,
// WriteParams(0, 0). Operations clear the device's synchronised-lighting
// flag first unless they say otherwise. User-interface thread only.
namespace zorvek::lighting {

class CLightControlUI;
class CSyncLightingThread;

// What the lighting reaction asks of other features; empty hooks are skipped.
struct LightingHooks {
    // The keyboard selects a custom lighting group (before the state is stored).
    std::function<void(CVanterUSBDevice&, int group)> selectCustomGroup;
    // The keyboard refreshes its custom-lighting view (after the write).
    std::function<void(CVanterUSBDevice&)> refreshCustomView;
    // "music_setting_btn": the music window.
    std::function<void()> openMusicWindow;
};

// The lighting panel of the device's page ("LightControlItem"), or null.
CLightControlUI* PanelOf(CVanterUSBDevice& device);

profiles::LightRecord LightRecordOf(CVanterUSBDevice& device);
// SetLightState, SaveProfile, ApplyLightInfo, WriteParams(0, 0); returns the
// settings write's result code (1 written).
int CommitLight(CVanterUSBDevice& device, const profiles::LightRecord& record);

// What a value entry point did: nothing (empty) for a value out of its range,
// else the result code of the settings write that committed it (1 written;
// the change is stored in the profile either way).
using LightWrite = std::optional<int>;

LightWrite SetLightMode(CVanterUSBDevice& device, int mode);   // 0..255
LightWrite SetBrightness(CVanterUSBDevice& device, int value); // 0..4
LightWrite SetSpeed(CVanterUSBDevice& device, int value);      // 0..4
LightWrite SetDirection(CVanterUSBDevice& device, int flag);   // 1 first, 0 second
LightWrite SetMulticolour(CVanterUSBDevice& device, bool on);
// Keyboard only; each does nothing (empty) for another kind or a value out
// of its range. The synchronised-lighting flag is kept. The custom group is
// stored and written without ApplyLightInfo.
LightWrite SetCustomGroup(CVanterUSBDevice& device, int group, const LightingHooks& hooks = {});
LightWrite SetSubMode(CVanterUSBDevice& device, int subMode);
// A single colour from the palette (multicolour goes off); returns the
// settings write's result code.
int SetLightColour(CVanterUSBDevice& device, uint32_t argb);
// A preset colour button's colour; the synchronised-lighting flag is kept.
int SetPresetColour(CVanterUSBDevice& device, uint32_t argb);
// A light of the device's picture clicked: in the device's light-colour
// mode (the mouse's "User effect") the light takes the lighting's colour, or
// goes dark when it has that colour already; stored in the profile and shown
// (nothing is written to the device, which keeps no such colours). False in
// any other mode, for a light out of range or without a profile.
bool ToggleLightColour(CVanterUSBDevice& device, int led);
// Text typed into the colour edit of channel 0 (red), 1 (green) or 2 (blue):
// leading digits, above 255 gives 255 and empty gives 0, both shown again in
// the edit. Returns the component stored (nothing happens for another channel);
// written: the settings write's result code, when it was written.
EditComponent SetColourComponent(CVanterUSBDevice& device, int channel, std::string_view text,
                                 LightWrite* written = nullptr);

// Audio colours. The state is read back from the panel when there is one
// (else taken from the device), changed, and stored with SetAudioLightState,
// SaveProfile and ApplyLightInfo (no settings write).
enum class AudioTrigger {
    Mode,        // audio mode item selected: read back with the preview colour
    Multicolour, // "deng_7audiocolor_check": read back with the preview colour
    Side,        // "audio_BkColor_check" / "audio_FgColor_check": read back only
};
bool UpdateAudio(CVanterUSBDevice& device, AudioTrigger trigger);
// The palette's colour into the side being edited (multicolour off when the
// foreground colour changed).
bool SetAudioPaletteColour(CVanterUSBDevice& device, uint32_t argb);
// A preset button's colour into the side being edited (foreground: multicolour off).
bool SetAudioPresetColour(CVanterUSBDevice& device, uint32_t argb);
// An audio edit's text (clamped as the colour edits, the text is not rewritten).
bool SetAudioComponent(CVanterUSBDevice& device, int channel, std::string_view text);
// The record changes themselves (plain data).
void PutAudioColour(profiles::AudioLightRecord& record, uint32_t argb, bool foregroundResetsAlways);

// Same-mode synchronisation. The sync kind of (device kind, mode) and back;
// -1 when there is none.
int SyncKindOf(int deviceKind, int mode);
int ModeOfSyncKind(int deviceKind, int syncKind);
// Hands the sync state to the synchronised lighting, then gives every
// connected device of the lists (keyboards, mice, pads, headsets) the
// current device's state with its own mode for the sync kind, sets its
// synchronised-lighting flag, shows it and commits it. The current device is
// among the targets. Returns the number of targets; 0 when the current mode
// has no sync kind. written: the first failing write among the targets (1
// when every target took it; empty without targets).
int SynchroniseSameMode(CVanterUSBDevice& current, const LightingDevices& devices,
                        CSyncLightingThread& sync, LightWrite* written = nullptr);
// After the device list changed: same-mode is allowed while more than one
// device tab is visible; every panel learns it, and when it is not allowed
// every device's synchronised-lighting flag is cleared.
void ApplySameModeAllowed(const LightingDevices& devices, int visibleTabs);

// Game light events ("Game_Start", "Game_End", "Game_Kill", "Game_Death"):
// kind 0 keeps the current mode for the restore (1 for mode 0 or above 20)
// and shows mode; kinds 1 and 2 show mode; other kinds and a mode outside
// 0..255 change nothing. False when nothing changed. The caller (re)starts
// the 5000 ms restore timer in every case.
bool OnGameLightEvent(CVanterUSBDevice* device, intptr_t kind, intptr_t mode);
// The timer fired: the device's mode goes back to the kept one.
void RestoreAfterGame(CVanterUSBDevice* device);

// The notification entry: runs the reaction to a lighting control of the
// current device's panel, with the result of the settings writes it made.
// Not handled when msg is not a lighting notification or there is no
// current device.
ControlOutcome HandleLightingNotify(DuiLib::TNotifyUI& msg, CVanterUSBDevice* current,
                                    const LightingDevices& devices, CSyncLightingThread& sync,
                                    const LightingHooks& hooks = {});

} // namespace zorvek::lighting
