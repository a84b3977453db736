#pragma once

// The control names of the keyboard page (resources/skin/XML/DeviceXml/
// keyboarddevice.xml carries them; a test checks that). Prefixed names take
// the option number as their suffix.
namespace zorvek::keyboard::controls {

// The picture's container and the panels the page holds.
inline constexpr const char* kPicture = "keyboard_device_key_light";
inline constexpr const char* kMacroPanel = "MacroControlItem";
inline constexpr const char* kKeySetPanel = "KeySetControlItem";

// Settings: polling rate 0..3, the three lock flags, repeat rate and delay.
inline constexpr const char* kPollingRate = "polling_rate_option_";
inline constexpr const char* kWinLock = "winlockflag_option";
inline constexpr const char* kWLock = "wflag_option";
inline constexpr const char* kKey6Lock = "6flag_option";
inline constexpr const char* kRepeatRate = "repeat_rate_slider";
inline constexpr const char* kRepeatDelay = "repeat_delay_check_";
inline constexpr const char* kRepeatDelayLabel = "repeat_delay_time_label1";
inline constexpr const char* kRepeatInput = "repeat_input_richedit";
inline constexpr const char* kResetRepeat = "reset_repeat_btn";
// The hidden label that translates language keys.
inline constexpr const char* kTextTest = "text_test";
inline constexpr const char* kRepeatDelayText = "Repeat_Delay_Time";
inline constexpr const char* kRepeatInputText = "Repeat_input_text";

// Custom colours (lighting mode 20): the bar under the picture with its two
// buttons (the lights chosen take the lighting colour, or go dark), and the
// group combo of the lighting panel.
inline constexpr const char* kCustomBar = "keyboard_custom_layout";
inline constexpr const char* kCustomBright = "custom_bright_color_btn";
inline constexpr const char* kCustomOff = "custom_off_color_btn";
inline constexpr const char* kCustomGroup = "light_combo_custommodeSelect";

// The key layer a key of the picture is chosen on (0 first, 1 second).
inline constexpr const char* kLayerOption = "key_layer_option_";

// The lighting page shows the picture (view 0) or the lighting panel (1).
inline constexpr const char* kViewSwitch = "keyboard_view_switch";
inline constexpr const char* kViewOption = "keyboard_view_option_";

} // namespace zorvek::keyboard::controls
