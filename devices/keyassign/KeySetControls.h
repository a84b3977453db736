/*
 * Collects as string constants the control names that key assignment looks up: two on the device
 * page, the panel's own controls and the four buttons. Each value must equal the name in its
 * layout, spelling included (such as "defalut"), so any change here needs the same change there.
 */
#pragma once

// The control names of key assignment: the panel's sub-layout
// (resources/skin/XML/CustomControlXML/KeySetControl.xml) and what a device
// page carries for it. A test checks them against the layouts.
namespace zorvek::keyassign::controls {

// On the device page.
inline constexpr const char* kPanel = "KeySetControlItem";
inline constexpr const char* kKeyList = "device_setkeyinfo_list";

// The panel.
inline constexpr const char* kLayout = "keyset_layout";
inline constexpr const char* kKeyLabel = "keyset_key_label";
inline constexpr const char* kFunctionCombo = "keyset_function_combo";
inline constexpr const char* kTabs = "function_switch_tablayout";
inline constexpr const char* kOtherLabel = "keyset_other_label";
inline constexpr const char* kMouseCombo = "keyset_mousekey_combo";
inline constexpr const char* kSwingCombo = "keyset_mouseswing_combo";
// The swing group and the wheel group each pair a combo with three edits, for count, delay and
// speed.
inline constexpr const char* kSwingCount = "keyset_mouseswing_num_edit";
inline constexpr const char* kSwingDelay = "keyset_mouseswing_delay_edit";
inline constexpr const char* kSwingSpeed = "keyset_mouseswing_speed_edit";
inline constexpr const char* kWheelCombo = "keyset_mousewheel_combo";
inline constexpr const char* kWheelCount = "keyset_mousewheel_num_edit";
inline constexpr const char* kWheelDelay = "keyset_mousewheel_delay_edit";
inline constexpr const char* kWheelSpeed = "keyset_mousewheel_speed_edit";
inline constexpr const char* kDpiCombo = "keyset_mousedpi_combo";
inline constexpr const char* kFireInterval = "keyset_mousefire_interval_edit";
inline constexpr const char* kFireShots = "keyset_mousefire_num_edit";
inline constexpr const char* kKeyEdit = "keyset_keyboard_text_edit";
// Only a prefix: the full name adds one digit, so the first of the five options is
// "key_ComBox_check_0".
inline constexpr const char* kModifierOption = "key_ComBox_check_"; // + 0..4
inline constexpr const char* kMediaCombo = "keyset_media_combo";
inline constexpr const char* kSystemCombo = "keyset_system_combo";
inline constexpr const char* kMacroCombo = "keyset_macro_combo";
inline constexpr const char* kPlayModeCombo = "keyset_macro_over_combo";
inline constexpr const char* kRepeatLayout = "keyset_macro_cycle_layout";
inline constexpr const char* kRepeatEdit = "keyset_macro_cycle_edit";
inline constexpr const char* kGunCombo = "keyset_gunkey_combo";
inline constexpr const char* kShortcutCombo = "keyset_combokey_combo";

// The buttons (routed by the main window to the current device's page).
inline constexpr const char* kDefaultButton = "key_butt_keydefalut";
inline constexpr const char* kApplyButton = "key_butt_keysave";
inline constexpr const char* kCancelButton = "key_butt_keycancel";
inline constexpr const char* kSaveButton = "key_butt_prosave";

} // namespace zorvek::keyassign::controls
