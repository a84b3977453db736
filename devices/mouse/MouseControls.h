#pragma once

// The control names of the mouse page (resources/skin/XML/DeviceXml/
// mousedevice.xml carries them; a test checks that). Prefixed names take the
// stage, rate or page number as their suffix.
namespace zorvek::mouse::controls {

// Settings sub-pages and their option buttons.
inline constexpr const char* kSettingsTabs = "mouse_device_seting_layout";
inline constexpr const char* kSettingsOptions = "mouse_option_layout";
inline constexpr const char* kSettingsOption = "mouse_device_seting_option_";
inline constexpr const char* kTip = "device_tishi_info";

// DPI stages 0..4.
inline constexpr const char* kDpiSlider = "DPI_slider_";
inline constexpr const char* kDpiEdit = "DPI_edit_";
inline constexpr const char* kDpiLayout = "DPI_layout_";
inline constexpr const char* kDpiEnable = "DPI_enable_check_";
inline constexpr const char* kDpiSelect = "DPI_select_check_";
inline constexpr const char* kDpiColour = "DPI_color_option_";

// Report rate 0..4 and the system settings.
inline constexpr const char* kReportRate = "polling_rate_option_";
inline constexpr const char* kPointerSpeed = "pointer_speed_slider";
inline constexpr const char* kPointerPrecision = "pointer_precision_check";
inline constexpr const char* kScrollSpeed = "scroll_speed_slider";
inline constexpr const char* kScrollPage = "scrolls_page_check";
inline constexpr const char* kDoubleClick = "double_click_slider";

// Controls a mouse layout may carry and the shipped one does not: a second
// set of light buttons, a button showing the logo LED (its user data is
// "logo"; the catalog gives no mouse a logo LED today) and a free-standing
// DPI slider with its edit. The page works with and without them.
inline constexpr const char* kExtraLight = "light_0_";
inline constexpr const char* kLogoUserData = "logo";
inline constexpr const char* kFreeDpiSlider = "noviq_DPI_slider_";
inline constexpr const char* kFreeDpiEdit = "noviq_DPI_edit_";

} // namespace zorvek::mouse::controls
