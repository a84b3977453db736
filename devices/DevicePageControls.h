#pragma once

#include <string_view>

// The control names every device page shares: what the device object looks
// for in its page and the function tabs of the profile panel. The layouts
// of resources/skin/XML/DeviceXml carry them (a test checks that).
namespace zorvek::page {

inline constexpr const char* kSelectPanel = "SelectPanel";
inline constexpr const char* kProfilePanel = "DeviceProfileItem";
inline constexpr const char* kLightPanel = "LightControlItem";
inline constexpr const char* kFunctionSwitch = "device_function_switch";
inline constexpr const char* kKeyFunctionSwitch = "device_key_function_switch";
// Prefixes of the picture's buttons: "key_" + key, "light_" + LED.
inline constexpr const char* kKeyButton = "key_";
inline constexpr const char* kLightButton = "light_";

// The function tabs of the profile panel.
inline constexpr const char* kLightingTab = "deng_Op_tab";
inline constexpr const char* kKeysTab = "key_Op_tab";
inline constexpr const char* kMacrosTab = "macro_Op_tab";
inline constexpr const char* kSystemTab = "system_Op_tab";
inline constexpr const char* kCursorTab = "cursor_Op_tab";
inline constexpr const char* kVoiceTab = "6533_voice_Op_tab";
inline constexpr const char* kMagicTab = "magic_Op_tab";
inline constexpr const char* kSurroundTab = "Virtual7.1_Op_tab";

// The function page a tab selects (SetFunctionPage): lighting 1, keys 3,
// settings 4 (the system and the cursor tab alike), macros 5, and the
// headset's voice, voice changer and surround pages 6, 7 and 8. 0 for a
// name that is no function tab.
int FunctionPageOfTab(std::string_view tab);

} // namespace zorvek::page
