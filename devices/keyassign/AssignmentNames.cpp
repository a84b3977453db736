#include "devices/keyassign/AssignmentNames.h"

#include "devices/keyassign/KeyAssignTables.h"
#include "link/DeviceCatalog.h"

#include <string_view>

namespace zorvek::keyassign {

namespace {

Name Key(const char* languageKey) {
    return {NamePart{languageKey, true}};
}

// The entry of table whose code is a exactly, else the first of kind a.kind
// when byKind; null when none.
const NamedAssignment* Find(std::span<const NamedAssignment> table, Assignment a, bool byKind) {
    for (const NamedAssignment& entry : table) {
        if (entry.code == a)
            return &entry;
    }
    if (byKind) {
        for (const NamedAssignment& entry : table) {
            if (entry.code.kind == a.kind)
                return &entry;
        }
    }
    return nullptr;
}

Name FromTable(std::span<const NamedAssignment> table, Assignment a, bool byKind = false) {
    const NamedAssignment* entry = Find(table, a, byKind);
    return Key(entry ? entry->name : kFallbackName);
}

// A keyboard key or combination: a shortcut of the panel by its name (as the
// panel shows it), else the modifiers from the left Ctrl to the right Win,
// then the key.
Name KeyboardName(Assignment a) {
    if (a.p1 == 0 && a.p2 == 0)
        return Key(kNothingName);
    if (const NamedAssignment* shortcut = Find(Shortcuts(), a, false))
        return Key(shortcut->name);
    Name name;
    for (int bit = 0; bit < 8; ++bit) {
        if ((a.p1 & (1 << bit)) == 0)
            continue;
        int row = FindModifier(static_cast<uint8_t>(1 << bit));
        name.push_back({KeyNames()[static_cast<size_t>(row)].name, true});
    }
    if (a.p2 != 0) {
        int row = FindKeyboardUsage(a.p2);
        if (row < 0)
            return Key(kFallbackName);
        name.push_back({KeyNames()[static_cast<size_t>(row)].name, true});
    }
    return name;
}

Name KeyTableName(Assignment a) {
    int row = FindKeyName(a);
    return Key(row >= 0 ? KeyNames()[static_cast<size_t>(row)].name : kFallbackName);
}

// The mouse function list's name; a special key it does not list: on the
// mouse its smart key (the first special function of the list), else the
// keyboard's Fn and game-mode keys of the key name table.
Name SpecialName(Assignment a, int deviceType) {
    auto functions = MouseFunctions().subspan(kMouseFunctionButtons);
    if (a.kind != kind::kSpecial)
        return FromTable(functions, a, true);
    Assignment key{a.kind, a.p1, 0};
    bool mouse = deviceType == link::kKindMouse;
    if (const NamedAssignment* entry = Find(functions, key, mouse))
        return Key(entry->name);
    return KeyTableName(key);
}

} // namespace

Name NameOf(Assignment a, std::span<const std::string> macroNames, int deviceType) {
    switch (a.kind) {
    case kind::kKeyboard:
        return KeyboardName(a);
    case kind::kMouseButton:
        return FromTable(MouseButtons(), {a.kind, a.p1, 0});
    case kind::kSwing:
        return Key("key_fun_swing_text");
    case kind::kWheel:
        return Key("key_fun_wheel_text");
    case kind::kDpi:
        return FromTable(DpiFunctions(), {a.kind, a.p1, 0});
    case kind::kFire:
    case kind::kDpiShift:
    case kind::kShowWindow:
    case kind::kSpecial:
        return SpecialName(a, deviceType);
    case kind::kConsumer:
        return FromTable(MediaKeys(), a);
    case kind::kSystem:
        return FromTable(SystemKeys(), {a.kind, a.p1, 0});
    case kind::kMacro:
    case kind::kMacroRepeat:
        if (a.p1 < macroNames.size())
            return {NamePart{macroNames[a.p1], false}};
        return Key(kFallbackName);
    case kind::kGun:
        return FromTable(Guns(), {a.kind, a.p1, 0});
    case kind::kMKey:
        return KeyTableName(a);
    default:
        return Key(kFallbackName);
    }
}

std::string NameText(const Name& name, const Translate& translate) {
    std::string text;
    for (const NamePart& part : name) {
        if (!text.empty())
            text += '+';
        text += part.languageKey && translate ? translate(part.text) : part.text;
    }
    return text;
}

std::string KeyNameKey(int deviceType, int key) {
    if (key < 0)
        return {};
    if (deviceType == link::kKindMouse) {
        std::span<const char* const> names = MouseKeyNames();
        return key < static_cast<int>(names.size()) ? names[static_cast<size_t>(key)] : "";
    }
    if (deviceType != link::kKindKeyboard || key >= kKeyboardLogicalKeys)
        return {};
    const keytable::Code& code = KeyboardFactoryCodes()[static_cast<size_t>(key)];
    Assignment a{code[0], code[1], code[2]};
    if (a == Assignment{kind::kKeyboard, 0, 0})
        return {};
    int row = FindKeyName(a);
    return row >= 0 ? KeyNames()[static_cast<size_t>(row)].name : "";
}

std::string ShortKeyName(const std::string& languageKey) {
    for (std::string_view prefix : {"keyboard_key_", "mouse_key_"}) {
        if (languageKey.starts_with(prefix))
            return languageKey.substr(prefix.size());
    }
    return languageKey;
}

} // namespace zorvek::keyassign
