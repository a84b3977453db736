#pragma once

// Control names of the headset's audio page: the sound panel
// ("Voice6533ControlItem", microphone, monitoring, equaliser), the voice
// changer panel ("MagicControlItem") and the surround page. The layouts of
// resources/skin/XML/CustomControlXML carry them (a test checks that).
namespace zorvek::headset::audio::controls {

inline constexpr const char* kVoicePanel = "Voice6533ControlItem";
inline constexpr const char* kMagicPanel = "MagicControlItem";
inline constexpr const char* kSurroundPanel = "VirtualSetItem";

// The voice changer.
inline constexpr const char* kMagicEnable = "magic_enable_option";
inline constexpr const char* kMagicLayout = "magic_option_layout";
inline constexpr const char* kMagicOption = "magic_option_"; // + 1..4
inline constexpr const char* kMagicStatus = "magic_status_label";

// Microphone and monitoring.
inline constexpr const char* kMicOption = "6533_MicIn_option";
inline constexpr const char* kMicSlider = "6533_MicIn_slider";
inline constexpr const char* kMonitorOption = "6533_MicMoniter_option";
inline constexpr const char* kMonitorSlider = "6533_MicMoniter_slider";
inline constexpr const char* kNoiseOption = "6533_noise_option";
inline constexpr const char* kVoiceStatus = "6533_status_label";

// The equaliser.
inline constexpr const char* kEqLayout = "6533_eq_layout";
inline constexpr const char* kEqOption = "6533_eq_option_";    // + 1..13
inline constexpr const char* kEqSlider = "6533_eq_hz_slider_"; // + 0..9
inline constexpr const char* kCustomLayout = "custom_eq_option_layout";
inline constexpr const char* kNameEdit = "custom_eq_name_edit";
inline constexpr const char* kNameCombo = "custom_eq_name_combo";
inline constexpr const char* kSave = "hs_EQ_btn_save";
inline constexpr const char* kDelete = "hs_EQ_btn_delete";

// The surround page: its controls have no Linux counterpart and stay off.
inline constexpr const char* kSurroundOption = "virtual_surround_option";
inline constexpr const char* kRoomOption = "virtual_room_option";
inline constexpr const char* kRoomSize = "virtual_room_size_slider";

} // namespace zorvek::headset::audio::controls
