#pragma once

#include "devices/KeyTableRules.h"
#include "devices/keyassign/Assignment.h"

#include <array>
#include <cstdint>
#include <span>

// The fixed tables of key assignment: the choices of the key-setting
// panel's combo boxes (in combo order, each with the language key that names
// it), the mouse function list, the key name table and the factory codes by
// which the keyboard's logical keys are found in its key table. Plain data.
namespace zorvek::keyassign {

// One choice of a panel combo box or list: its assignment and its name.
struct NamedAssignment {
    Assignment code;
    const char* name; // language key
};

// The panel's combo boxes, index = position in the combo.
std::span<const NamedAssignment> MouseButtons(); // "keyset_mousekey_combo", 5
std::span<const NamedAssignment> DpiFunctions(); // "keyset_mousedpi_combo", 3
std::span<const NamedAssignment> MediaKeys();    // "keyset_media_combo", 18
std::span<const NamedAssignment> SystemKeys();   // "keyset_system_combo", 3
std::span<const NamedAssignment> Shortcuts();    // "keyset_combokey_combo", 11
std::span<const NamedAssignment> Guns();         // "keyset_gunkey_combo", 4
// The 15 mouse functions; entries 0 to 4 are the five mouse buttons.
std::span<const NamedAssignment> MouseFunctions();
inline constexpr int kMouseFunctionButtons = 5;

// One row of the key name table: the key's Windows virtual-key code (0 or
// 0xFF where the key has none), its assignment and its name.
struct KeyName {
    uint16_t virtualKey;
    Assignment code;
    const char* name; // language key
};
// The 142 rows: 0-113 keyboard keys (the eight modifiers first), 114-131
// consumer keys, 132-134 system keys, 135-139 M1 to M5, 140 Fn, 141 game
// mode.
std::span<const KeyName> KeyNames();
inline constexpr int kKeyboardKeyNames = 114;
// The name that follows the table's names without a row of its own.
inline constexpr const char* kColourKeyName = "keyboard_key_COLOR";

// The row whose assignment is code exactly; -1 when none.
int FindKeyName(Assignment code);
// The row of a keyboard key usage (kind 0x20, no modifier); -1 when none.
int FindKeyboardUsage(uint8_t usage);
// The row of one modifier bit alone; -1 when bit is not a single bit.
int FindModifier(uint8_t bit);

// The factory codes of the keyboard's logical keys 0 to 169 (keys without a
// key of their own have (0x20, 0, 0), which matches no slot).
inline constexpr int kKeyboardLogicalKeys = 170;
const std::array<keytable::Code, kKeyboardLogicalKeys>& KeyboardFactoryCodes();

// The language key naming each of the mouse's eleven logical keys (as its
// picture's tooltips name them).
std::span<const char* const> MouseKeyNames();

} // namespace zorvek::keyassign
