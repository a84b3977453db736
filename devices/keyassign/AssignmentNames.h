#pragma once

#include "devices/keyassign/Assignment.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

// What the page's key list and zorvekctl call an assignment, and what they
// call a key. Names are language keys (translated where they are shown), or
// the user's own text for a macro. Pure functions, thread-safe.
namespace zorvek::keyassign {

// The name given to what has no name of its own (a kind no table names).
inline constexpr const char* kFallbackName = "关闭";
// A keyboard assignment without modifier and key.
inline constexpr const char* kNothingName = "com_key_nothing";

// One part of a name: a language key, or a text shown as it is.
struct NamePart {
    std::string text;
    bool languageKey = true;
    friend bool operator==(const NamePart&, const NamePart&) = default;
};
// The parts of a name, shown joined by "+".
using Name = std::vector<NamePart>;

// The name of an assignment: a shortcut of the panel by its name, another
// keyboard key or combination from the key name table (modifiers first),
// mouse buttons, DPI, media, system keys and guns from the panel's tables,
// fire, DPI shift, show window and the special keys from the mouse function
// list (on the mouse, device type 2, any other special function is its
// smart key; elsewhere the keyboard's Fn and game-mode keys and its M keys
// come from the key name table), swing and wheel by their function, a macro
// by its name (macroNames[number]); anything else kFallbackName.
Name NameOf(Assignment a, std::span<const std::string> macroNames = {}, int deviceType = 0);

// A name as text: each language key through translate, joined by "+".
using Translate = std::function<std::string(const std::string& key)>;
std::string NameText(const Name& name, const Translate& translate);

// What a key is called, by the factory code of a logical key (keyboard,
// device type 1) or by the mouse's key names (mouse, device type 2); empty
// for a key the kind does not have.
std::string KeyNameKey(int deviceType, int key);
// The short form zorvekctl takes for a key: its language key without the
// "keyboard_key_" or "mouse_key_" prefix ("Esc", "Num Enter", "left").
std::string ShortKeyName(const std::string& languageKey);

} // namespace zorvek::keyassign
