#pragma once

#include <cstdint>
#include <span>
#include <string>

// What a key or mouse button captured while recording becomes in a macro:
// the keys by their Linux input code (evdev KEY_*, also what the Qt key
// events are mapped to), each either a modifier bit (event type 9) or a
// keyboard usage of the HID keyboard page (type 10), and the mouse buttons
// (BTN_*) with their button bits (type 1). The names are language keys.
// Pure functions over fixed tables, thread-safe.
namespace zorvek::profiles {

struct MacroKeyRow {
    const char* name;      // "keyboard_key_" + name is the language key
    std::uint16_t code;    // evdev KEY_*
    std::uint8_t modifier; // bit of the modifier byte; 0 for a key with a usage
    std::uint8_t usage;    // HID keyboard usage; 0 for a modifier
};

struct MacroButtonRow {
    const char* nameKey; // language key of the button
    std::uint16_t code;  // evdev BTN_*
    std::uint8_t bit;    // "Button" of a type 1 event
};

// Evdev codes the recorder and its tests name.
inline constexpr int kLinuxKeyEsc = 1;
inline constexpr int kLinuxKeyCapsLock = 58;
inline constexpr int kLinuxKeyNumLock = 69;
inline constexpr int kLinuxKeyScrollLock = 70;
inline constexpr int kLinuxButtonLeft = 0x110;
inline constexpr int kLinuxButtonRight = 0x111;
inline constexpr int kLinuxButtonMiddle = 0x112;
inline constexpr int kLinuxButtonSide = 0x113;  // back
inline constexpr int kLinuxButtonExtra = 0x114; // forward

std::span<const MacroKeyRow> MacroKeyRows();
std::span<const MacroButtonRow> MacroButtonRows();

// The row of a Linux key code; null for a key macros cannot hold.
const MacroKeyRow* FindMacroKey(int code);
// The row of a type 10 usage or of a type 9 modifier bit; null when none.
const MacroKeyRow* FindMacroKeyByUsage(int usage);
const MacroKeyRow* FindMacroKeyByModifier(int bit);
// The row of a mouse button code, or of a type 1 button bit.
const MacroButtonRow* FindMacroButton(int code);
const MacroButtonRow* FindMacroButtonByBit(int bit);

// The language key of a key row ("keyboard_key_" + name).
std::string MacroKeyNameKey(const MacroKeyRow& row);

// Caps Lock, Num Lock and Scroll Lock: keys that keep working for the rest
// of the desktop while a recording holds the keyboard.
bool IsLockKey(int code);

} // namespace zorvek::profiles
