/*
 * Maps a notification type and sender name to the area that owns the event and a main-window
 * action. FindRoute makes three passes over one static table: entries with an empty name match any
 * sender of their type; then non-prefix entries must equal the name exactly; then prefix entries
 * are compared, case-insensitively, with the name after its trailing digits are stripped. Within
 * each pass the first entry in table order wins. RouteOwnerName gives every owner a readable name.
 */
#include "core/EventRoutes.h"

#include <cctype>

namespace zorvek::core {

namespace {

using O = RouteOwner;
using A = MainAction;

// These type strings must equal the notification type the toolkit sends, character for character;
// a type spelled differently matches no route.
constexpr const char* kClick = "click";
constexpr const char* kSelect = "selectchanged";
constexpr const char* kValue = "valuechanged";
constexpr const char* kMoveValue = "movevaluechanged";
constexpr const char* kItemSelect = "itemselect";
constexpr const char* kKillFocus = "killfocus";
constexpr const char* kSetFocus = "setfocus";
// The same edit is routed by type: its focus changes go to Macros with KeyCapture, while its key
// presses go to KeyPicture.
constexpr const char* kKeyDown = "keydown";
constexpr const char* kItemClick = "itemclick";
constexpr const char* kTextChanged = "textchanged";
constexpr const char* kColour = "colorchanged";
constexpr const char* kEnter = "msenter";
constexpr const char* kLeave = "msleave";
// Three names route this type: the two key-light panels go to Lighting and "SelectPanel" goes to
// KeyPicture.
constexpr const char* kSelectEnd = "click_select_end";
constexpr const char* kReturn = "return";

// Builds an exact-name entry; the action defaults to Delegate.
constexpr RouteEntry E(const char* type, const char* name, O owner, A action = A::Delegate) {
    return {type, name, false, owner, action};
}
// Builds a prefix entry. It matches only a name that ends in digits, so "key_12" matches "key_"
// but a sender named "key_" alone does not.
constexpr RouteEntry P(const char* type, const char* prefix, O owner, A action = A::Delegate) {
    return {type, prefix, true, owner, action};
}

// A type and name can appear under several types, as "DPI_slider_" does for valuechanged and
// movevaluechanged; each pair resolves on its own. The two empty-name entries at the end match
// every sender of their type.
constexpr RouteEntry kRoutes[] = {
    // Clicks: window level first.
    E(kClick, "closebtn", O::MainWindow, A::CloseToTray),
    E(kClick, "nodevice_ok_btn", O::MainWindow, A::HideWindow),
    E(kClick, "control_light_status", O::MainWindow, A::ToggleLightControl),
    E(kClick, "minbtn", O::MainWindow, A::SystemCommand),
    E(kClick, "maxbtn", O::MainWindow, A::SystemCommand),
    E(kClick, "restorebtn", O::MainWindow, A::SystemCommand),
    E(kClick, "skinbtn", O::SkinWindow, A::OpenSkin),
    E(kClick, "setbtn", O::SettingsWindow, A::OpenSettings),
    P(kClick, "windowdeviceset_", O::MainWindow, A::OpenDesktopSettings),
    P(kClick, "key_", O::KeyPicture),
    P(kClick, "noviqms_key_", O::KeyPicture),
    P(kClick, "light_", O::Lighting),
    P(kClick, "color_option_", O::Lighting),
    P(kClick, "DPI_color_option_", O::Lighting),
    E(kClick, "custom_bright_color_btn", O::Lighting),
    E(kClick, "custom_off_color_btn", O::Lighting),
    E(kClick, "deng_same_mode", O::Lighting),
    E(kClick, "Close_bkColor_btn", O::Lighting),
    P(kClick, "audiocolor_option_", O::AudioLighting),
    E(kClick, "music_setting_btn", O::AudioLighting),
    E(kClick, "default_btn", O::MouseSettings),
    E(kClick, "reset_repeat_btn", O::KeyboardSettings),
    E(kClick, "device_add_btn", O::Profiles),
    E(kClick, "device_sub_btn", O::Profiles),
    E(kClick, "device_export_btn", O::Profiles),
    E(kClick, "device_import_btn", O::Profiles),
    E(kClick, "device_copy_btn", O::Profiles),
    E(kClick, "device_reset_btn", O::Profiles),
    E(kClick, "device_profile_edit_save_btn", O::Profiles),
    E(kClick, "profile_fun_spread_btn", O::Profiles),
    E(kClick, "key_butt_keysave", O::KeyPicture),
    E(kClick, "key_butt_keydefalut", O::KeyPicture),
    E(kClick, "key_butt_keycancel", O::KeyPicture),
    E(kClick, "key_butt_prosave", O::KeyPicture),
    E(kClick, "macro_btn_starredio", O::Macros),
    E(kClick, "macro_btn_stopredio", O::Macros),
    E(kClick, "macro_btn_name_add", O::Macros),
    E(kClick, "macro_btn_name_sub", O::Macros),
    E(kClick, "macro_btn_name_edit", O::Macros),
    E(kClick, "macro_btn_save", O::Macros),
    E(kClick, "macro_btn_cancel", O::Macros),
    E(kClick, "macro_btn_export", O::Macros),
    E(kClick, "macro_btn_import", O::Macros),
    E(kClick, "macro_btn_up", O::Macros),
    E(kClick, "macro_btn_down", O::Macros),
    E(kClick, "macro_btn_uptop", O::Macros),
    E(kClick, "macro_btn_downbottom", O::Macros),
    E(kClick, "macro_btn_delete", O::Macros),
    E(kClick, "macro_btn_deleteall", O::Macros),
    E(kClick, "macro_inset_moveleftkey_btn", O::Macros),
    E(kClick, "macro_inset_moverightkey_btn", O::Macros),
    E(kClick, "macro_inset_moveupkey_btn", O::Macros),
    E(kClick, "macro_inset_movedownkey_btn", O::Macros),
    E(kClick, "shootdate_save_btn", O::Recoil),
    E(kClick, "shootdate_reset_btn", O::Recoil),
    E(kClick, "shootdate_import_btn", O::Recoil),
    E(kClick, "shootdate_export_btn", O::Recoil),
    E(kClick, "bullet_selected_prev", O::Recoil),
    E(kClick, "bullet_selected_next", O::Recoil),
    E(kClick, "hs_EQ_btn_save", O::Headset),
    E(kClick, "hs_EQ_btn_delete", O::Headset),
    E(kClick, "device_select_prev", O::DeviceStrip, A::StepStrip),
    E(kClick, "device_select_next", O::DeviceStrip, A::StepStrip),
    // Options and checks.
    P(kSelect, "DPI_enable_check_", O::MouseSettings),
    P(kSelect, "DPI_select_check_", O::MouseSettings),
    P(kSelect, "polling_rate_option_", O::MouseSettings),
    P(kSelect, "mouse_device_seting_option_", O::MouseSettings),
    E(kSelect, "pointer_precision_check", O::MouseSettings),
    E(kSelect, "scrolls_page_check", O::MouseSettings),
    P(kSelect, "repeat_delay_check_", O::KeyboardSettings),
    E(kSelect, "winlockflag_option", O::KeyboardSettings),
    E(kSelect, "wflag_option", O::KeyboardSettings),
    E(kSelect, "6flag_option", O::KeyboardSettings),
    P(kSelect, "key_ComBox_check_", O::KeyboardSettings),
    P(kSelect, "key_layer_option_", O::KeyboardSettings),
    P(kSelect, "keyboard_view_option_", O::KeyboardSettings),
    P(kSelect, "shoot_gun_op_", O::Recoil),
    P(kSelect, "macro_page_option_", O::Recoil), // the mouse's macro or recoil panel
    P(kSelect, "bullet_op_", O::Recoil),
    E(kSelect, "bullet_x_check", O::Recoil),
    E(kSelect, "bullet_y_check", O::Recoil),
    P(kSelect, "magic_option_", O::Headset),
    E(kSelect, "magic_enable_option", O::Headset),
    P(kSelect, "6533_eq_option_", O::Headset),
    E(kSelect, "6533_MicIn_option", O::Headset),
    E(kSelect, "6533_MicMoniter_option", O::Headset),
    E(kSelect, "deng_FXL_check", O::Lighting),
    E(kSelect, "deng_FXR_check", O::Lighting),
    E(kSelect, "deng_7color_check", O::Lighting),
    E(kSelect, "deng_7audiocolor_check", O::AudioLighting),
    E(kSelect, "audio_BkColor_check", O::AudioLighting),
    E(kSelect, "audio_FgColor_check", O::AudioLighting),
    E(kSelect, "deng_Op_tab", O::DevicePage),
    E(kSelect, "key_Op_tab", O::DevicePage),
    E(kSelect, "macro_Op_tab", O::DevicePage),
    E(kSelect, "system_Op_tab", O::DevicePage),
    E(kSelect, "cursor_Op_tab", O::DevicePage),
    E(kSelect, "6533_voice_Op_tab", O::DevicePage),
    E(kSelect, "magic_Op_tab", O::DevicePage),
    E(kSelect, "Virtual7.1_Op_tab", O::DevicePage),
    E(kSelect, "synchro_device_select", O::DeviceStrip),
    E(kSelect, "device_select", O::DeviceStrip, A::SelectDeviceTab),
    // Sliders.
    P(kValue, "DPI_slider_", O::MouseSettings),
    E(kValue, "pointer_speed_slider", O::MouseSettings),
    E(kValue, "scroll_speed_slider", O::MouseSettings),
    E(kValue, "double_click_slider", O::MouseSettings),
    E(kValue, "repeat_rate_slider", O::KeyboardSettings),
    P(kValue, "6533_eq_hz_slider_", O::Headset),
    E(kValue, "6533_MicIn_slider", O::Headset),
    E(kValue, "6533_MicMoniter_slider", O::Headset),
    E(kValue, "deng_light_slider", O::Lighting),
    E(kValue, "deng_speed_slider", O::Lighting),
    E(kValue, "R_light_slider", O::Lighting, A::ColourSlider),
    E(kValue, "G_light_slider", O::Lighting, A::ColourSlider),
    E(kValue, "B_light_slider", O::Lighting, A::ColourSlider),
    P(kMoveValue, "noviq_DPI_slider_", O::MouseSettings),
    P(kMoveValue, "DPI_slider_", O::MouseSettings),
    // Combo boxes.
    E(kItemSelect, "device_profile_combo", O::Profiles),
    E(kItemSelect, "light_combo_modeSelect", O::Lighting),
    E(kItemSelect, "light_combo_custommodeSelect", O::Lighting),
    E(kItemSelect, "light_combo_ZZCCmodeSelect", O::Lighting),
    E(kItemSelect, "light_combo_audiomodeSelect", O::AudioLighting),
    E(kItemSelect, "keyset_function_combo", O::KeyPicture),
    E(kItemSelect, "keyset_mousekey_combo", O::KeyPicture),
    E(kItemSelect, "keyset_mouseswing_combo", O::KeyPicture),
    E(kItemSelect, "keyset_mousewheel_combo", O::KeyPicture),
    E(kItemSelect, "keyset_mousedpi_combo", O::KeyPicture),
    E(kItemSelect, "keyset_media_combo", O::KeyPicture),
    E(kItemSelect, "keyset_system_combo", O::KeyPicture),
    E(kItemSelect, "keyset_macro_combo", O::KeyPicture),
    E(kItemSelect, "keyset_macro_over_combo", O::KeyPicture),
    E(kItemSelect, "keyset_gunkey_combo", O::KeyPicture),
    E(kItemSelect, "keyset_combokey_combo", O::KeyPicture),
    E(kItemSelect, "device_setkeyinfo_list", O::KeyPicture),
    E(kItemSelect, "macro_name_list", O::Macros),
    E(kItemSelect, "custom_eq_name_combo", O::Headset),
    // Edits losing the focus.
    P(kKillFocus, "noviq_DPI_edit_", O::MouseSettings),
    P(kKillFocus, "DPI_edit_", O::MouseSettings),
    E(kKillFocus, "deng_edit_R", O::Lighting),
    E(kKillFocus, "deng_edit_G", O::Lighting),
    E(kKillFocus, "deng_edit_B", O::Lighting),
    E(kKillFocus, "deng_audioedit_R", O::AudioLighting),
    E(kKillFocus, "deng_audioedit_G", O::AudioLighting),
    E(kKillFocus, "deng_audioedit_B", O::AudioLighting),
    E(kKillFocus, "bullet_x_eidt", O::Recoil),
    E(kKillFocus, "bullet_y_eidt", O::Recoil),
    E(kKillFocus, "bullet_delay_eidt", O::Recoil),
    E(kKillFocus, "macro_delay", O::Macros),
    E(kKillFocus, "keyset_mouseswing_num_edit", O::KeyPicture),
    E(kKillFocus, "keyset_mouseswing_delay_edit", O::KeyPicture),
    E(kKillFocus, "keyset_mouseswing_speed_edit", O::KeyPicture),
    E(kKillFocus, "keyset_mousewheel_num_edit", O::KeyPicture),
    E(kKillFocus, "keyset_mousewheel_delay_edit", O::KeyPicture),
    E(kKillFocus, "keyset_mousewheel_speed_edit", O::KeyPicture),
    E(kKillFocus, "keyset_mousefire_interval_edit", O::KeyPicture),
    E(kKillFocus, "keyset_mousefire_num_edit", O::KeyPicture),
    E(kKillFocus, "keyset_macro_cycle_edit", O::KeyPicture),
    E(kKillFocus, "keyset_keyboard_text_edit", O::Macros, A::KeyCapture),
    E(kSetFocus, "keyset_keyboard_text_edit", O::Macros, A::KeyCapture),
    E(kKeyDown, "keyset_keyboard_text_edit", O::KeyPicture),
    // The rest.
    E(kColour, "deng_Color_Pallet", O::Lighting),
    E(kColour, "deng_audioColor_Pallet", O::AudioLighting),
    P(kEnter, "noviqms_key_", O::KeyPicture),
    P(kLeave, "noviqms_key_", O::KeyPicture),
    E(kReturn, "device_profile_name_edit", O::Profiles),
    E(kReturn, "custom_eq_name_edit", O::Headset),
    E(kItemClick, "macro_action", O::Macros),
    E(kTextChanged, "macro_action", O::Macros),
    E(kSelectEnd, "device_key_light", O::Lighting),
    E(kSelectEnd, "mouse_device_key_light", O::Lighting),
    // The device pictures' panel: the keyboard chooses lights for its custom colours.
    E(kSelectEnd, "SelectPanel", O::KeyPicture),
    E("click_wpadd", "", O::Ignored),
    E("click_wpselect", "", O::Ignored),
};

// Compares byte by byte with tolower after the unsigned char cast, since tolower on a negative
// char is undefined. Only the prefix pass uses it, so "dpi_slider_" equals "DPI_slider_" there,
// while exact names stay case-sensitive.
bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace

// Splits a name into the part before its trailing decimal digits and their value. For
// "DPI_slider_12", digits stops at 11, giving "DPI_slider_" and 12. Leading digits stay in the
// prefix, as in "6533_eq_option_3".
IndexedName SplitIndexedName(std::string_view name) {
    size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
        --digits;
    // The result is index -1 when there are no trailing digits or more than nine. Nine digits at
    // most, 999999999, still fits an int, so the loop below cannot overflow. A name made only of
    // digits, such as "123", gives an empty prefix and 123.
    if (digits == name.size() || name.size() - digits > 9)
        return {name, -1};
    int index = 0;
    for (size_t i = digits; i < name.size(); ++i)
        index = index * 10 + (name[i] - '0');
    return {name.substr(0, digits), index};
}

std::span<const RouteEntry> RouteTable() {
    // The span views the static array, so it stays valid for the whole program.
    return kRoutes;
}

const RouteEntry* FindRoute(std::string_view type, std::string_view name) {
    // Types whose entries ignore the sender's name.
    for (const RouteEntry& entry : kRoutes) {
        // name[0] being zero marks an empty name. Only the click_wpadd and click_wpselect types
        // have such entries, and no other entry uses those types, so this pass never hides a named
        // entry.
        if (type == entry.type && entry.name[0] == '\0')
            return &entry;
    }
    for (const RouteEntry& entry : kRoutes) {
        // Prefix entries are skipped here, so a sender cannot match them by its exact name.
        if (type == entry.type && !entry.prefix && name == entry.name)
            return &entry;
    }
    IndexedName split = SplitIndexedName(name);
    // A name without trailing digits can match only in the first two passes.
    if (split.index < 0)
        return nullptr;
    for (const RouteEntry& entry : kRoutes) {
        // The whole stripped prefix must be equal, not merely start the same: "noviq_DPI_edit_4"
        // strips to "noviq_DPI_edit_" and never matches "DPI_edit_", and "DPI_color_option_2"
        // never matches "color_option_".
        if (type == entry.type && entry.prefix && SameNoCase(split.prefix, entry.name))
            return &entry;
    }
    // Null means no entry fits, and the caller decides what to do with the event.
    return nullptr;
}

const char* RouteOwnerName(RouteOwner owner) {
    switch (owner) {
    case RouteOwner::MainWindow:
        return "main window";
    case RouteOwner::DeviceStrip:
        return "device strip";
    case RouteOwner::DevicePage:
        return "device page";
    case RouteOwner::MouseSettings:
        return "mouse settings";
    case RouteOwner::KeyboardSettings:
        return "keyboard settings";
    case RouteOwner::Headset:
        return "headset";
    case RouteOwner::KeyPicture:
        return "key picture";
    case RouteOwner::Recoil:
        return "recoil";
    case RouteOwner::Lighting:
        return "lighting";
    case RouteOwner::AudioLighting:
        return "audio lighting";
    case RouteOwner::Profiles:
        return "profiles";
    case RouteOwner::Macros:
        return "macros";
    case RouteOwner::SkinWindow:
        return "skin window";
    case RouteOwner::SettingsWindow:
        return "settings window";
    case RouteOwner::Ignored:
        return "ignored";
    }
    // Reached only for a value outside the listed owners, such as an integer cast to RouteOwner.
    return "?";
}

} // namespace zorvek::core
