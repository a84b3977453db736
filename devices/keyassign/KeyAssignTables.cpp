/*
 * Holds the fixed data of key assignment: the choices of the panel's combo boxes, the mouse
 * function list, the key name table and the factory codes of the keyboard's logical keys. The
 * helpers Key, Mod, Consumer and Shortcut build each Assignment as (kind, parameter 1, parameter
 * 2). Every array is constexpr, and the factory code array is also computed at compile time. The
 * public functions hand out spans or references over these static arrays, and the Find functions
 * search the key name table in order, so nothing changes at run time.
 */
#include "devices/keyassign/KeyAssignTables.h"

namespace zorvek::keyassign {

namespace {

// A plain key: parameter 1 (the modifier bits) is 0 and parameter 2 is the keyboard usage, so
// Key(0x04) gives (kKeyboard, 0, 0x04), the assignment of the keyboard_key_A row.
constexpr Assignment Key(uint8_t usage) {
    return {kind::kKeyboard, 0, usage};
}
// A modifier with no key: its bit goes in parameter 1 and the usage is 0, so a row built this way
// matches only that one modifier pressed alone.
constexpr Assignment Mod(uint8_t bit) {
    return {kind::kKeyboard, bit, 0};
}
// Splits the 16-bit consumer usage into two bytes, the low byte in parameter 1 and the high byte
// in parameter 2: Consumer(0x0223) gives (kConsumer, 0x23, 0x02).
constexpr Assignment Consumer(uint16_t usage) {
    return {kind::kConsumer, static_cast<uint8_t>(usage & 0xFF), static_cast<uint8_t>(usage >> 8)};
}

// Combo order, not bit order: the middle button (0x04) comes before the right (0x02). Reordering
// these entries changes which choice each combo index selects.
constexpr NamedAssignment kMouseButtons[] = {
    {{kind::kMouseButton, 0x01, 0}, "mouse_key_left"},
    {{kind::kMouseButton, 0x04, 0}, "mouse_key_middle"},
    {{kind::kMouseButton, 0x02, 0}, "mouse_key_right"},
    {{kind::kMouseButton, 0x10, 0}, "mouse_key_forward"},
    {{kind::kMouseButton, 0x08, 0}, "mouse_key_back"},
};

// Parameter 1 numbers the DPI action 1 to 3. The combo lists add, sub, loop, while kMouseFunctions
// lists loop first, so the same action has different indexes in the two lists.
constexpr NamedAssignment kDpiFunctions[] = {
    {{kind::kDpi, 1, 0}, "mouse_key_DPI_add"},
    {{kind::kDpi, 2, 0}, "mouse_key_DPI_sub"},
    {{kind::kDpi, 3, 0}, "mouse_key_DPI_loop"},
};

// Each entry goes through Consumer, so its usage is stored split in two bytes, the same form as
// the consumer rows of kKeyNames; an equal assignment therefore finds its row there through
// FindKeyName.
constexpr NamedAssignment kMediaKeys[] = {
    {Consumer(0x0183), "media_text"},    {Consumer(0x00CD), "media_play"},
    {Consumer(0x00B7), "media_stop"},    {Consumer(0x00B6), "media_prev"},
    {Consumer(0x00B5), "media_next"},    {Consumer(0x00EA), "media_vol_sub"},
    {Consumer(0x00E9), "media_vol_add"}, {Consumer(0x00E2), "media_mute"},
    {Consumer(0x0223), "web_text"},      {Consumer(0x0227), "web_refresh"},
    {Consumer(0x0226), "wed_stop"},      {Consumer(0x0224), "wed_back"},
    {Consumer(0x0225), "wed_forward"},   {Consumer(0x022A), "wed_favorite"},
    {Consumer(0x0221), "web_search"},    {Consumer(0x0194), "media_mypc"},
    {Consumer(0x0192), "media_calc"},    {Consumer(0x018A), "media_mail"},
};

// Parameter 1 is one bit per action (1, 2, 4), the same values as the system rows of kKeyNames.
constexpr NamedAssignment kSystemKeys[] = {
    {{kind::kSystem, 1, 0}, "system_power"},
    {{kind::kSystem, 2, 0}, "system_sleep"},
    {{kind::kSystem, 4, 0}, "system_wake_up"},
};

// A shortcut is a key usage with the right Ctrl bit set, so it is a single keyboard assignment
// whose two parameters are both non-zero.
constexpr Assignment Shortcut(uint8_t usage) {
    return {kind::kKeyboard, modifier::kRightCtrl, usage};
}
constexpr NamedAssignment kShortcuts[] = {
    {Shortcut(0x12), "custem_open"},       {Shortcut(0x11), "custem_new"},
    {Shortcut(0x1D), "custem_undo"},       {Shortcut(0x16), "custem_save"},
    {Shortcut(0x06), "custem_copy"},       {Shortcut(0x1B), "custem_cut"},
    {Shortcut(0x19), "custem_paste"},      {Shortcut(0x09), "custem_find"},
    {Shortcut(0x04), "custem_select_all"}, {Shortcut(0x2D), "custem_narrow"},
    {Shortcut(0x2E), "custem_magnify"},
};

// Parameter 1 equals the entry's combo position, 0 to 3.
constexpr NamedAssignment kGuns[] = {
    {{kind::kGun, 0, 0}, "gun_1_txt"},
    {{kind::kGun, 1, 0}, "gun_2_txt"},
    {{kind::kGun, 2, 0}, "gun_3_txt"},
    {{kind::kGun, 3, 0}, "gun_4_txt"},
};

// The first kMouseFunctionButtons entries repeat kMouseButtons in the same order and must stay
// that way. The keyboard entry with both parameters 0 is an empty keyboard assignment with no key
// and no modifier. Two DPI entries follow in an order different from kDpiFunctions.
constexpr NamedAssignment kMouseFunctions[] = {
    {{kind::kMouseButton, 0x01, 0}, "mouse_key_left"},
    {{kind::kMouseButton, 0x04, 0}, "mouse_key_middle"},
    {{kind::kMouseButton, 0x02, 0}, "mouse_key_right"},
    {{kind::kMouseButton, 0x10, 0}, "mouse_key_forward"},
    {{kind::kMouseButton, 0x08, 0}, "mouse_key_back"},
    {{kind::kFire, 0x50, 0x02}, "mouse_key_fire_key"},
    {{kind::kKeyboard, 0, 0}, "mouse_key_shortcut_key"},
    {{kind::kKeyboard, modifier::kRightWin, 0}, "win_key_text"},
    {{kind::kSpecial, 0x02, 0}, "mouse_key_smart_key"},
    {{kind::kSpecial, 0x00, 0}, "close_text"},
    {{kind::kDpi, 3, 0}, "mouse_key_DPI_loop"},
    {{kind::kDpi, 1, 0}, "mouse_key_DPI_add"},
    {{kind::kDpi, 2, 0}, "mouse_key_DPI_sub"},
    {{kind::kDpiShift, 0, 0}, "mouse_key_DPI_shift"},
    {{kind::kShowWindow, 0, 0}, "show_window"},
};

// Callers use row indexes with the ranges the header gives (modifiers first, keyboard rows up to
// 113, then consumer, system, M keys, Fn, game mode). Inserting a row shifts every later index, so
// the header's ranges and the count check below must change with it.
constexpr KeyName kKeyNames[] = {
    // The modifiers: parameter 1 is their bit.
    {0xA2, Mod(modifier::kLeftCtrl), "keyboard_key_LCtrl"},
    {0xA0, Mod(modifier::kLeftShift), "keyboard_key_LShift"},
    {0xA4, Mod(modifier::kLeftAlt), "keyboard_key_LAlt"},
    {0x5B, Mod(modifier::kLeftWin), "keyboard_key_LWin"},
    {0xA3, Mod(modifier::kRightCtrl), "keyboard_key_RCtrl"},
    {0xA1, Mod(modifier::kRightShift), "keyboard_key_RShift"},
    {0xA5, Mod(modifier::kRightAlt), "keyboard_key_RAlt"},
    {0x5C, Mod(modifier::kRightWin), "keyboard_key_RWin"},
    // Letters, digits.
    {0x41, Key(0x04), "keyboard_key_A"},
    {0x42, Key(0x05), "keyboard_key_B"},
    {0x43, Key(0x06), "keyboard_key_C"},
    {0x44, Key(0x07), "keyboard_key_D"},
    {0x45, Key(0x08), "keyboard_key_E"},
    {0x46, Key(0x09), "keyboard_key_F"},
    {0x47, Key(0x0A), "keyboard_key_G"},
    {0x48, Key(0x0B), "keyboard_key_H"},
    {0x49, Key(0x0C), "keyboard_key_I"},
    {0x4A, Key(0x0D), "keyboard_key_J"},
    {0x4B, Key(0x0E), "keyboard_key_K"},
    {0x4C, Key(0x0F), "keyboard_key_L"},
    {0x4D, Key(0x10), "keyboard_key_M"},
    {0x4E, Key(0x11), "keyboard_key_N"},
    {0x4F, Key(0x12), "keyboard_key_O"},
    {0x50, Key(0x13), "keyboard_key_P"},
    {0x51, Key(0x14), "keyboard_key_Q"},
    {0x52, Key(0x15), "keyboard_key_R"},
    {0x53, Key(0x16), "keyboard_key_S"},
    {0x54, Key(0x17), "keyboard_key_T"},
    {0x55, Key(0x18), "keyboard_key_U"},
    {0x56, Key(0x19), "keyboard_key_V"},
    {0x57, Key(0x1A), "keyboard_key_W"},
    {0x58, Key(0x1B), "keyboard_key_X"},
    {0x59, Key(0x1C), "keyboard_key_Y"},
    {0x5A, Key(0x1D), "keyboard_key_Z"},
    {0x31, Key(0x1E), "keyboard_key_1"},
    {0x32, Key(0x1F), "keyboard_key_2"},
    {0x33, Key(0x20), "keyboard_key_3"},
    {0x34, Key(0x21), "keyboard_key_4"},
    {0x35, Key(0x22), "keyboard_key_5"},
    {0x36, Key(0x23), "keyboard_key_6"},
    {0x37, Key(0x24), "keyboard_key_7"},
    {0x38, Key(0x25), "keyboard_key_8"},
    {0x39, Key(0x26), "keyboard_key_9"},
    {0x30, Key(0x27), "keyboard_key_0"},
    // The main block's other keys.
    {0x0D, Key(0x28), "keyboard_key_Enter"},
    {0x1B, Key(0x29), "keyboard_key_Esc"},
    {0x08, Key(0x2A), "keyboard_key_BackSpace"},
    {0x09, Key(0x2B), "keyboard_key_Tab"},
    {0x20, Key(0x2C), "keyboard_key_Space"},
    {0xBD, Key(0x2D), "keyboard_key_-"},
    {0xBB, Key(0x2E), "keyboard_key_="},
    {0xDB, Key(0x2F), "keyboard_key_["},
    {0xDD, Key(0x30), "keyboard_key_]"},
    {0xDC, Key(0x31), "keyboard_key_xiegang"},
    {0xBA, Key(0x33), "keyboard_key_;"},
    {0xDE, Key(0x34), "keyboard_key_'"},
    {0xC0, Key(0x35), "keyboard_key_`"},
    {0xBC, Key(0x36), "keyboard_key_<"},
    {0xBE, Key(0x37), "keyboard_key_."},
    {0xBF, Key(0x38), "keyboard_key_/"},
    {0x14, Key(0x39), "keyboard_key_Caplk"},
    // Function keys.
    {0x70, Key(0x3A), "keyboard_key_F1"},
    {0x71, Key(0x3B), "keyboard_key_F2"},
    {0x72, Key(0x3C), "keyboard_key_F3"},
    {0x73, Key(0x3D), "keyboard_key_F4"},
    {0x74, Key(0x3E), "keyboard_key_F5"},
    {0x75, Key(0x3F), "keyboard_key_F6"},
    {0x76, Key(0x40), "keyboard_key_F7"},
    {0x77, Key(0x41), "keyboard_key_F8"},
    {0x78, Key(0x42), "keyboard_key_F9"},
    {0x79, Key(0x43), "keyboard_key_F10"},
    {0x7A, Key(0x44), "keyboard_key_F11"},
    {0x7B, Key(0x45), "keyboard_key_F12"},
    // Editing and navigation.
    {0x2C, Key(0x46), "keyboard_key_Print Scr"},
    {0x91, Key(0x47), "keyboard_key_Scroll Lock"},
    {0x13, Key(0x48), "keyboard_key_Pause"},
    {0x2D, Key(0x49), "keyboard_key_Insert"},
    {0x24, Key(0x4A), "keyboard_key_Home"},
    {0x21, Key(0x4B), "keyboard_key_Page Up"},
    {0x2E, Key(0x4C), "keyboard_key_Delete"},
    {0x23, Key(0x4D), "keyboard_key_End"},
    {0x22, Key(0x4E), "keyboard_key_Page Down"},
    {0x27, Key(0x4F), "keyboard_key_Right"},
    {0x25, Key(0x50), "keyboard_key_Left"},
    {0x28, Key(0x51), "keyboard_key_Down"},
    {0x26, Key(0x52), "keyboard_key_Up"},
    // Keypad.
    {0x90, Key(0x53), "keyboard_key_Num Lock"},
    {0x6F, Key(0x54), "keyboard_key_Num /"},
    {0x6A, Key(0x55), "keyboard_key_Num *"},
    {0x6D, Key(0x56), "keyboard_key_Num -"},
    {0x6B, Key(0x57), "keyboard_key_Num +"},
    {0x101, Key(0x58), "keyboard_key_Num Enter"},
    {0x61, Key(0x59), "keyboard_key_Num 1"},
    {0x62, Key(0x5A), "keyboard_key_Num 2"},
    {0x63, Key(0x5B), "keyboard_key_Num 3"},
    {0x64, Key(0x5C), "keyboard_key_Num 4"},
    {0x65, Key(0x5D), "keyboard_key_Num 5"},
    {0x66, Key(0x5E), "keyboard_key_Num 6"},
    {0x67, Key(0x5F), "keyboard_key_Num 7"},
    {0x68, Key(0x60), "keyboard_key_Num 8"},
    {0x69, Key(0x61), "keyboard_key_Num 9"},
    {0x60, Key(0x62), "keyboard_key_Num 0"},
    {0x6E, Key(0x63), "keyboard_key_Decimal"},
    {0x5D, Key(0x65), "keyboard_key_App"},
    // Keys of national layouts.
    {0xE2, Key(0x64), "keyboard_key_K45"},
    {0xC1, Key(0x87), "keyboard_key_K56"},
    {0xFF, Key(0x89), "keyboard_key_K14"},
    {0xC2, Key(0x85), "keyboard_key_K107"},
    {0xEB, Key(0x8B), "keyboard_key_K131"},
    {0xFF, Key(0x8A), "keyboard_key_K132"},
    {0xFF, Key(0x88), "keyboard_key_K133"},
    {0xE9, Key(0x91), "keyboard_key_K150"},
    {0xFF, Key(0x90), "keyboard_key_K151"},
    {0xBF, Key(0x32), "keyboard_key_K42"},
    // Consumer keys.
    {0xB7, Consumer(0x0192), "keyboard_key_Launch App2"},
    {0xAC, Consumer(0x0223), "keyboard_key_Browaer Home"},
    {0xB3, Consumer(0x00CD), "keyboard_key_Media Play Pause"},
    {0xAA, Consumer(0x0221), "keyboard_key_Browser Search"},
    {0xB4, Consumer(0x018A), "keyboard_key_Launch Mail"},
    {0xAF, Consumer(0x00E9), "keyboard_key_Volume Up"},
    {0xAD, Consumer(0x00E2), "keyboard_key_Volume Mute"},
    {0xB2, Consumer(0x00B7), "keyboard_key_Media Stop"},
    {0xAE, Consumer(0x00EA), "keyboard_key_Volume Down"},
    {0xAB, Consumer(0x022A), "keyboard_key_Browser Favorites"},
    {0xA7, Consumer(0x0225), "keyboard_key_Browser ForWard"},
    {0xA6, Consumer(0x0224), "keyboard_key_Browser Back"},
    {0xB1, Consumer(0x00B6), "keyboard_key_Media Prev Track"},
    {0xB0, Consumer(0x00B5), "keyboard_key_Media Next Track"},
    {0xB6, Consumer(0x0194), "keyboard_key_Computer"},
    {0xA8, Consumer(0x0227), "keyboard_key_Browser Refresh"},
    {0xA9, Consumer(0x0226), "wed_stop"},
    {0xB5, Consumer(0x0183), "keyboard_key_Launch Media Select"},
    // System keys.
    {0x103, {kind::kSystem, 1, 0}, "keyboard_key_Power"},
    {0x104, {kind::kSystem, 2, 0}, "keyboard_key_Sleep"},
    {0x105, {kind::kSystem, 4, 0}, "keyboard_key_Wakeup"},
    // The keyboard's own keys.
    {0, {kind::kMKey, 0xA2, 1}, "keyboard_key_M1"},
    {0, {kind::kMKey, 0xA2, 2}, "keyboard_key_M2"},
    {0, {kind::kMKey, 0xA2, 3}, "keyboard_key_M3"},
    {0, {kind::kMKey, 0xA2, 4}, "keyboard_key_M4"},
    {0, {kind::kMKey, 0xA2, 5}, "keyboard_key_M5"},
    {0, {kind::kSpecial, 0x01, 0}, "keyboard_key_FN"},
    {0, {kind::kSpecial, 0x1B, 0}, "keyboard_key_GM"},
};
// Keeps the row count in step with the ranges documented in the header; adding or removing a row
// stops the build until both agree.
static_assert(std::size(kKeyNames) == 142);

// Indexed by the mouse's logical key, which puts right before middle, unlike the combo order of
// kMouseButtons.
constexpr const char* kMouseKeyNames[] = {
    "mouse_key_left",      "mouse_key_right",     "mouse_key_middle",   "mouse_key_forward",
    "mouse_key_back",      "mouse_key_DPI_add",   "mouse_key_DPI_sub",  "mouse_key_DPI_loop",
    "mouse_key_smart_key", "mouse_key_DPI_shift", "mouse_key_fire_key",
};

// The keyboard's logical keys whose factory code is not (0x20, 0, usage).
struct SpecialCode {
    // Logical key index into kKeyboardCodes; it must be below kKeyboardLogicalKeys.
    int key;
    keytable::Code code;
};
// Applied after kKeyboardUsages, so each entry replaces what the usage pass gave its key: key 16
// has usage 0 there and ends as (kSpecial, 0x1B, 0).
constexpr SpecialCode kSpecialCodes[] = {
    {16, {kind::kSpecial, 0x1B, 0x00}},   {17, {kind::kSpecial, 0x24, 0x00}},
    {84, {kind::kKeyboard, 0x02, 0x00}},  {95, {kind::kKeyboard, 0x20, 0x00}},
    {105, {kind::kKeyboard, 0x01, 0x00}}, {106, {kind::kKeyboard, 0x08, 0x00}},
    {107, {kind::kKeyboard, 0x04, 0x00}}, {109, {kind::kKeyboard, 0x40, 0x00}},
    {110, {kind::kSpecial, 0x01, 0x00}},  {112, {kind::kKeyboard, 0x10, 0x00}},
    {120, {kind::kMKey, 0xA2, 0x01}},     {121, {kind::kMKey, 0xA2, 0x02}},
    {122, {kind::kMKey, 0xA2, 0x03}},     {123, {kind::kMKey, 0xA2, 0x04}},
    {124, {kind::kMKey, 0xA2, 0x05}},     {125, {kind::kKeyboard, 0x80, 0x00}},
};

// The keyboard usage of logical keys 0 to 125 (0: the key has a special
// code above, or none).
constexpr uint8_t kKeyboardUsages[126] = {
    0x29, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, // 0-9
    0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0,    0,    0,    0,    // 10-19
    0,    0x35, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, // 20-29
    0x26, 0x27, 0x2D, 0x2E, 0x2A, 0x49, 0x4A, 0x4B, 0x53, 0x54, // 30-39
    0x55, 0x56, 0x2B, 0x14, 0x1A, 0x08, 0x15, 0x17, 0x1C, 0x18, // 40-49
    0x0C, 0x12, 0x13, 0x2F, 0x30, 0x31, 0x4C, 0x4D, 0x4E, 0x5F, // 50-59
    0x60, 0x61, 0x32, 0x39, 0x04, 0x16, 0x07, 0x09, 0x0A, 0x0B, // 60-69
    0x0D, 0x0E, 0x0F, 0x33, 0x34, 0x28, 0x5C, 0x5D, 0x5E, 0x8A, // 70-79
    0x8B, 0x90, 0x91, 0x88, 0,    0x1D, 0x1B, 0x06, 0x19, 0x05, // 80-89
    0x11, 0x10, 0x36, 0x37, 0x38, 0,    0x52, 0x59, 0x5A, 0x5B, // 90-99
    0x87, 0x89, 0x64, 0x85, 0,    0,    0,    0,    0x2C, 0,    // 100-109
    0,    0x65, 0,    0x50, 0x51, 0x4F, 0x62, 0x63, 0x58, 0x57, // 110-119
    0,    0,    0,    0,    0,    0,                            // 120-125
};

// Works in two passes. First each key gets (kKeyboard, 0, usage) from kKeyboardUsages, then
// kSpecialCodes overwrite their keys. Key 0 ends as (kKeyboard, 0, 0x29); key 125 starts as
// (kKeyboard, 0, 0) and ends as (kKeyboard, 0x80, 0).
constexpr std::array<keytable::Code, kKeyboardLogicalKeys> MakeKeyboardCodes() {
    std::array<keytable::Code, kKeyboardLogicalKeys> codes{};
    for (int key = 0; key < kKeyboardLogicalKeys; ++key) {
        // The bounds check keeps the read inside the 126-entry usage table; keys 126 to 169 get
        // usage 0, the empty code the header describes.
        uint8_t usage = key < 126 ? kKeyboardUsages[key] : 0;
        codes[static_cast<size_t>(key)] = {kind::kKeyboard, 0, usage};
    }
    // This loop must run after the usage pass; in the reverse order the usage pass would overwrite
    // the special codes.
    for (const SpecialCode& s : kSpecialCodes)
        codes[static_cast<size_t>(s.key)] = s.code;
    return codes;
}

// Being constexpr, the table exists before any code runs, so no order of initialization matters to
// its callers.
constexpr std::array<keytable::Code, kKeyboardLogicalKeys> kKeyboardCodes = MakeKeyboardCodes();

} // namespace

// Each span views an array with static storage duration, so it stays valid for the whole program
// and may be kept.
std::span<const NamedAssignment> MouseButtons() {
    return kMouseButtons;
}
std::span<const NamedAssignment> DpiFunctions() {
    return kDpiFunctions;
}
std::span<const NamedAssignment> MediaKeys() {
    return kMediaKeys;
}
std::span<const NamedAssignment> SystemKeys() {
    return kSystemKeys;
}
std::span<const NamedAssignment> Shortcuts() {
    return kShortcuts;
}
std::span<const NamedAssignment> Guns() {
    return kGuns;
}
std::span<const NamedAssignment> MouseFunctions() {
    return kMouseFunctions;
}

// An index into this span is the row number that FindKeyName and the other Find functions return.
std::span<const KeyName> KeyNames() {
    return kKeyNames;
}

// Searches all 142 rows in order, comparing the whole assignment (kind and both parameters), and
// returns the first equal row. A modifier combined with a key, such as a Shortcut value, matches
// no row and gives -1, because Key rows have parameter 1 equal to 0 and Mod rows have parameter 2
// equal to 0.
int FindKeyName(Assignment code) {
    for (size_t i = 0; i < std::size(kKeyNames); ++i) {
        if (kKeyNames[i].code == code)
            return static_cast<int>(i);
    }
    return -1;
}

// Usage 0 returns -1 without a search. Any other usage is looked up as a plain key with no
// modifier: 0x04 finds the keyboard_key_A row, and a usage with no row gives -1.
int FindKeyboardUsage(uint8_t usage) {
    return usage == 0 ? -1 : FindKeyName(Key(usage));
}

// bit & (bit - 1) clears the lowest set bit, so the result is non-zero only when more than one bit
// is set. For 0x04, 0x04 & 0x03 = 0 and the bit is looked up; for 0x06, 0x06 & 0x05 = 0x04 and the
// call returns -1. Zero is refused by the first test.
int FindModifier(uint8_t bit) {
    return bit == 0 || (bit & (bit - 1)) != 0 ? -1 : FindKeyName(Mod(bit));
}

// A reference to the compile-time table, indexed by logical key 0 to 169; it stays valid for the
// whole program.
const std::array<keytable::Code, kKeyboardLogicalKeys>& KeyboardFactoryCodes() {
    return kKeyboardCodes;
}

// The eleven names, indexed by the mouse's logical key.
std::span<const char* const> MouseKeyNames() {
    return kMouseKeyNames;
}

} // namespace zorvek::keyassign
