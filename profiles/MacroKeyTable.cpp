/*
 * Holds the fixed tables of keyboard keys and mouse buttons a macro can contain, and the linear
 * lookups over them. Each key row ties a kernel key code and a name to either a modifier bit
 * (usage 0) or a key usage (modifier 0). Each button row ties a kernel button code and a name key
 * to one button bit. Lookups return a pointer into the static tables or null, and when several
 * rows match, the first in table order wins.
 */
#include "profiles/MacroKeyTable.h"

namespace zorvek::profiles {

namespace {

// Modifier row, key row.
constexpr MacroKeyRow M(const char* name, std::uint16_t code, std::uint8_t bit) {
    // A modifier row has usage 0 and a key row modifier 0; the ByUsage and ByModifier lookups
    // depend on this.
    return {name, code, bit, 0};
}
constexpr MacroKeyRow K(const char* name, std::uint16_t code, std::uint8_t usage) {
    return {name, code, 0, usage};
}

// The keys a macro can hold, in the order the key names are listed. The
// codes are the kernel's for the physical key (the usage the kernel's HID
// layer reports it for, where several keys share one code the usual one).
constexpr MacroKeyRow kKeys[] = {
    M("LCtrl", 29, 1),       M("LShift", 42, 2),     M("LAlt", 56, 4),
    M("LWin", 125, 8),       M("RCtrl", 97, 16),     M("RShift", 54, 32),
    M("RAlt", 100, 64),      M("RWin", 126, 128),    K("A", 30, 4),
    K("B", 48, 5),           K("C", 46, 6),          K("D", 32, 7),
    K("E", 18, 8),           K("F", 33, 9),          K("G", 34, 10),
    K("H", 35, 11),          K("I", 23, 12),         K("J", 36, 13),
    K("K", 37, 14),          K("L", 38, 15),         K("M", 50, 16),
    K("N", 49, 17),          K("O", 24, 18),         K("P", 25, 19),
    K("Q", 16, 20),          K("R", 19, 21),         K("S", 31, 22),
    K("T", 20, 23),          K("U", 22, 24),         K("V", 47, 25),
    K("W", 17, 26),          K("X", 45, 27),         K("Y", 21, 28),
    K("Z", 44, 29),          K("1", 2, 30),          K("2", 3, 31),
    K("3", 4, 32),           K("4", 5, 33),          K("5", 6, 34),
    K("6", 7, 35),           K("7", 8, 36),          K("8", 9, 37),
    K("9", 10, 38),          K("0", 11, 39),         K("Enter", 28, 40),
    K("Esc", 1, 41),         K("BackSpace", 14, 42), K("Tab", 15, 43),
    K("Space", 57, 44),      K("-", 12, 45),         K("=", 13, 46),
    K("[", 26, 47),          K("]", 27, 48),         K("xiegang", 43, 49),
    K(";", 39, 51),          K("'", 40, 52),         K("`", 41, 53),
    K("<", 51, 54),          K(".", 52, 55),         K("/", 53, 56),
    K("Caplk", 58, 57),      K("F1", 59, 58),        K("F2", 60, 59),
    K("F3", 61, 60),         K("F4", 62, 61),        K("F5", 63, 62),
    K("F6", 64, 63),         K("F7", 65, 64),        K("F8", 66, 65),
    K("F9", 67, 66),         K("F10", 68, 67),       K("F11", 87, 68),
    K("F12", 88, 69),        K("Print Scr", 99, 70), K("Scroll Lock", 70, 71),
    K("Pause", 119, 72),     K("Insert", 110, 73),   K("Home", 102, 74),
    K("Page Up", 104, 75),   K("Delete", 111, 76),   K("End", 107, 77),
    K("Page Down", 109, 78), K("Right", 106, 79),    K("Left", 105, 80),
    K("Down", 108, 81),      K("Up", 103, 82),       K("Num Lock", 69, 83),
    K("Num /", 98, 84),      K("Num *", 55, 85),     K("Num -", 74, 86),
    K("Num +", 78, 87),      K("Num Enter", 96, 88), K("Num 1", 79, 89),
    K("Num 2", 80, 90),      K("Num 3", 81, 91),     K("Num 4", 75, 92),
    K("Num 5", 76, 93),      K("Num 6", 77, 94),     K("Num 7", 71, 95),
    K("Num 8", 72, 96),      K("Num 9", 73, 97),     K("Num 0", 82, 98),
    K("Decimal", 83, 99),    K("App", 127, 101),     K("K45", 86, 100),
    K("K56", 89, 135),       K("K14", 124, 137),     K("K107", 121, 133),
    K("K131", 94, 139),      K("K132", 92, 138),     K("K133", 93, 136),
    K("K150", 123, 145),     K("K151", 122, 144),
};

// One bit per button, the "Button" value of a type 1 event; a combined value such as 3 matches no
// row.
constexpr MacroButtonRow kButtons[] = {
    {"mouse_key_left", kLinuxButtonLeft, 1},      {"mouse_key_right", kLinuxButtonRight, 2},
    {"mouse_key_middle", kLinuxButtonMiddle, 4},  {"mouse_key_back", kLinuxButtonSide, 8},
    {"mouse_key_forward", kLinuxButtonExtra, 16},
};

// Linear search in table order returning the first match; the pointer stays valid for the
// program's life because it points into a static array.
template <class Row, class Match>
const Row* Find(std::span<const Row> rows, Match match) {
    for (const Row& row : rows) {
        if (match(row))
            return &row;
    }
    return nullptr;
}

} // namespace

std::span<const MacroKeyRow> MacroKeyRows() {
    return kKeys;
}

std::span<const MacroButtonRow> MacroButtonRows() {
    return kButtons;
}

// Looks up by kernel code, as recording delivers it; keys with no row are dropped by the editor.
const MacroKeyRow* FindMacroKey(int code) {
    return Find(MacroKeyRows(), [code](const MacroKeyRow& r) { return r.code == code; });
}

const MacroKeyRow* FindMacroKeyByUsage(int usage) {
    // Zero would match every modifier row, whose usage is 0, and return LCtrl, so non-positive
    // usages find nothing.
    if (usage <= 0)
        return nullptr;
    return Find(MacroKeyRows(), [usage](const MacroKeyRow& r) { return r.usage == usage; });
}

const MacroKeyRow* FindMacroKeyByModifier(int bit) {
    // Likewise zero would match every key row, whose modifier is 0.
    if (bit <= 0)
        return nullptr;
    return Find(MacroKeyRows(), [bit](const MacroKeyRow& r) { return r.modifier == bit; });
}

const MacroButtonRow* FindMacroButton(int code) {
    return Find(MacroButtonRows(), [code](const MacroButtonRow& r) { return r.code == code; });
}

const MacroButtonRow* FindMacroButtonByBit(int bit) {
    return Find(MacroButtonRows(), [bit](const MacroButtonRow& r) { return r.bit == bit; });
}

std::string MacroKeyNameKey(const MacroKeyRow& row) {
    // For example the F1 row gives "keyboard_key_F1"; names with spaces keep them, as in
    // "keyboard_key_Page Up".
    return std::string("keyboard_key_") + row.name;
}

bool IsLockKey(int code) {
    // True only for Caps Lock, Num Lock and Scroll Lock, by their kernel codes.
    return code == kLinuxKeyCapsLock || code == kLinuxKeyNumLock || code == kLinuxKeyScrollLock;
}

} // namespace zorvek::profiles
