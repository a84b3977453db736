// Key assignment without a window: the panel's values to the three bytes and
// back, the names of assignments and keys, the fixed tables and the Linux key
// codes of the capture field.
#include "devices/keyassign/AssignmentNames.h"
#include "devices/keyassign/KeyAssignTables.h"
#include "devices/keyassign/LinuxKeyUsages.h"
#include "devices/keyassign/PanelRules.h"
#include "devices/keyboard/KeyboardRules.h"
#include "link/DeviceCatalog.h"
#include "profiles/MacroKeyTable.h"

#include <bit>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace zorvek::keyassign {
namespace {

std::string Hex(Assignment a) {
    char text[24];
    std::snprintf(text, sizeof text, "(%02X, %02X, %02X)", a.kind, a.p1, a.p2);
    return text;
}

struct BuildCase {
    const char* what;
    std::function<void(PanelValues&)> set;
    Assignment expected;
};

// Every function type of the panel, with the edge cases of each encoding.
// stored is the key's assignment before, macroCount the macros defined.
constexpr Assignment kStored{kind::kMouseButton, 0x01, 0};
constexpr int kMacroCount = 5;

const std::vector<BuildCase>& BuildCases() {
    static const std::vector<BuildCase> cases = {
        {"mouse middle",
         [](PanelValues& v) { v.type = kTypeMouse, v.mouseButton = 1; },
         {0x10, 0x04, 0}},
        {"mouse back",
         [](PanelValues& v) { v.type = kTypeMouse, v.mouseButton = 4; },
         {0x10, 0x08, 0}},
        {"swing 5 second direction",
         [](PanelValues& v) {
             v.type = kTypeSwing, v.swingCount = 5, v.swingDirection = 1, v.swingDelay = 3,
             v.swingSpeed = 9;
         },
         {0x11, 0x39, 0x85}},
        {"swing over range",
         [](PanelValues& v) {
             v.type = kTypeSwing, v.swingCount = 300, v.swingDelay = 20, v.swingSpeed = -1;
         },
         {0x11, 0xF0, 0x7F}},
        {"wheel 1 step second direction",
         [](PanelValues& v) { v.type = kTypeWheel, v.wheelCount = 1, v.wheelDirection = 1; },
         {0x12, 0x00, 0xFF}},
        {"wheel 0 steps second direction",
         [](PanelValues& v) { v.type = kTypeWheel, v.wheelCount = 0, v.wheelDirection = 1; },
         {0x12, 0x00, 0x00}},
        {"wheel 127 steps second direction",
         [](PanelValues& v) {
             v.type = kTypeWheel, v.wheelCount = 127, v.wheelDirection = 1, v.wheelSpeed = 2;
         },
         {0x12, 0x02, 0x81}},
        {"wheel 3 first direction",
         [](PanelValues& v) { v.type = kTypeWheel, v.wheelCount = 3, v.wheelDelay = 1; },
         {0x12, 0x10, 0x03}},
        {"DPI cycle", [](PanelValues& v) { v.type = kTypeDpi, v.dpi = 2; }, {0x13, 3, 0}},
        {"fire interval 3 becomes 10",
         [](PanelValues& v) { v.type = kTypeFire, v.fireInterval = 3, v.fireShots = 4; },
         {0x14, 10, 4}},
        {"fire interval 300 stays the largest",
         [](PanelValues& v) { v.type = kTypeFire, v.fireInterval = 300, v.fireShots = 0; },
         {0x14, 255, 1}},
        {"Shift + A",
         [](PanelValues& v) {
             v.type = kTypeKeyboard, v.modifierOption = 2, v.captured = {0x20, 0, 0x04};
         },
         {0x20, 0x02, 0x04}},
        {"left Win + right Ctrl + Tab",
         [](PanelValues& v) {
             v.type = kTypeKeyboard, v.modifierOption = 4, v.captured = {0x20, 0x10, 0x2B};
         },
         {0x20, 0x18, 0x2B}},
        {"a modifier alone",
         [](PanelValues& v) {
             v.type = kTypeKeyboard, v.captured = {0x20, 0x20, 0};
         },
         {0x20, 0x20, 0}},
        {"no key captured",
         [](PanelValues& v) { v.type = kTypeKeyboard, v.modifierOption = 1; },
         {0x20, 0x01, 0}},
        {"a consumer key captured",
         [](PanelValues& v) {
             v.type = kTypeKeyboard, v.modifierOption = 1, v.captured = {0x30, 0xE9, 0};
         },
         {0x30, 0xE9, 0x00}},
        {"media mail",
         [](PanelValues& v) { v.type = kTypeMedia, v.media = 17; },
         {0x30, 0x8A, 0x01}},
        {"system sleep", [](PanelValues& v) { v.type = kTypeSystem, v.system = 1; }, {0x40, 2, 0}},
        {"macro 3 played twice",
         [](PanelValues& v) { v.type = kTypeMacro, v.macro = 3, v.macroMode = 2; },
         {0x70, 3, 2}},
        {"macro 4 repeated 9 times",
         [](PanelValues& v) {
             v.type = kTypeMacro, v.macro = 4, v.macroMode = kRepeatMode, v.macroRepeat = 9;
         },
         {0x71, 4, 9}},
        {"macro 7 of 5 keeps the key", [](PanelValues& v) { v.type = kTypeMacro, v.macro = 7; },
         kStored},
        {"no macro chosen keeps the key", [](PanelValues& v) { v.type = kTypeMacro; }, kStored},
        {"gun 4", [](PanelValues& v) { v.type = kTypeGun, v.gun = 3; }, {0x72, 3, 0}},
        {"shortcut open",
         [](PanelValues& v) { v.type = kTypeShortcut, v.shortcut = 0; },
         {0x20, 0x10, 0x12}},
        {"off", [](PanelValues& v) { v.type = kTypeOff; }, {0, 0, 0}},
        {"no type keeps the key", [](PanelValues& v) { v.type = kTypeNone; }, kStored},
    };
    return cases;
}

TEST(KeyAssignPanelRules, EachFunctionTypeGivesItsThreeBytesAndShowsThemAgain) {
    for (const BuildCase& c : BuildCases()) {
        SCOPED_TRACE(c.what);
        PanelValues values;
        c.set(values);
        Assignment built = BuildAssignment(values, kStored, kMacroCount);
        EXPECT_EQ(Hex(built), Hex(c.expected));
        // What the panel shows of the bytes builds the same bytes again.
        PanelValues shown = ValuesOf(built);
        EXPECT_EQ(Hex(BuildAssignment(shown, kStored, kMacroCount)), Hex(built));
    }
}

TEST(KeyAssignPanelRules, StoredBytesShowTheirFields) {
    // The wheel's second direction is shown as the count moved.
    PanelValues wheel = ValuesOf({0x12, 0x21, 0xFF});
    EXPECT_EQ(wheel.type, kTypeWheel);
    EXPECT_EQ(wheel.wheelCount, 1);
    EXPECT_EQ(wheel.wheelDirection, 1);
    EXPECT_EQ(wheel.wheelDelay, 2);
    EXPECT_EQ(wheel.wheelSpeed, 1);
    PanelValues swing = ValuesOf({0x11, 0x00, 0x85});
    EXPECT_EQ(swing.swingCount, 5);
    EXPECT_EQ(swing.swingDirection, 1);
    // Right Ctrl + O is the shortcut "open", not a key combination.
    PanelValues open = ValuesOf({0x20, 0x10, 0x12});
    EXPECT_EQ(open.type, kTypeShortcut);
    EXPECT_EQ(open.shortcut, 0);
    // Right Ctrl + A with left Shift: the option takes the left modifier.
    PanelValues combo = ValuesOf({0x20, 0x12, 0x04});
    EXPECT_EQ(combo.type, kTypeKeyboard);
    EXPECT_EQ(combo.modifierOption, 2);
    EXPECT_EQ(Hex(combo.captured), Hex({0x20, 0x10, 0x04}));
    // Kinds the panel cannot build stay on the empty page.
    for (uint8_t other : {0x15, 0x21, 0x22, 0x50, 0x60, 0xB0, 0xC0})
        EXPECT_EQ(ValuesOf({other, 1, 2}).type, kTypeNone) << int(other);
    // The keyboard's own keys are keys of the capture field.
    EXPECT_EQ(ValuesOf({0xD0, 0xA2, 2}).type, kTypeKeyboard);
}

std::string Identity(const std::string& key) {
    return key;
}

TEST(KeyAssignNames, EveryKindHasItsName) {
    const std::vector<std::string> macros = {"first", "second"};
    const struct {
        Assignment a;
        const char* name;
    } cases[] = {
        {{0x20, 0x03, 0x04}, "keyboard_key_LCtrl+keyboard_key_LShift+keyboard_key_A"},
        {{0x20, 0x80, 0x00}, "keyboard_key_RWin"},
        {{0x20, 0x10, 0x12}, "custem_open"},
        {{0x20, 0x10, 0x13}, "keyboard_key_RCtrl+keyboard_key_P"},
        {{0x20, 0x00, 0x58}, "keyboard_key_Num Enter"},
        {{0x20, 0x00, 0x00}, "com_key_nothing"},
        {{0x20, 0x00, 0x68}, "关闭"},
        {{0x10, 0x04, 0x00}, "mouse_key_middle"},
        {{0x11, 0x12, 0x85}, "key_fun_swing_text"},
        {{0x12, 0x00, 0xFF}, "key_fun_wheel_text"},
        {{0x13, 0x03, 0x00}, "mouse_key_DPI_loop"},
        {{0x14, 0x78, 0x02}, "mouse_key_fire_key"},
        {{0x16, 0x90, 0x01}, "mouse_key_DPI_shift"},
        {{0x23, 0x00, 0x00}, "show_window"},
        {{0xA0, 0x02, 0x00}, "mouse_key_smart_key"},
        {{0xA0, 0x00, 0x00}, "close_text"},
        {{0xA0, 0x01, 0x00}, "keyboard_key_FN"},
        {{0xA0, 0x1B, 0x00}, "keyboard_key_GM"},
        {{0xD0, 0xA2, 0x03}, "keyboard_key_M3"},
        {{0x30, 0xE9, 0x00}, "media_vol_add"},
        {{0x30, 0x26, 0x02}, "wed_stop"},
        {{0x40, 0x02, 0x00}, "system_sleep"},
        {{0x70, 0x01, 0x02}, "second"},
        {{0x71, 0x05, 0x03}, "关闭"},
        {{0x72, 0x03, 0x00}, "gun_4_txt"},
        {{0x00, 0x00, 0x00}, "关闭"},
        {{0x15, 0x01, 0x02}, "关闭"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameText(NameOf(c.a, macros), Identity), c.name) << Hex(c.a);
    // The mouse calls its special functions by its smart key; the keyboard
    // its Fn and game-mode keys by their names.
    EXPECT_EQ(NameText(NameOf({0xA0, 0x1B, 0}, {}, link::kKindMouse), Identity),
              "mouse_key_smart_key");
    EXPECT_EQ(NameText(NameOf({0xA0, 0x01, 0}, {}, link::kKindKeyboard), Identity),
              "keyboard_key_FN");
    // A macro's name is the user's text, never a language key.
    Name macro = NameOf({0x70, 0, 0}, macros);
    ASSERT_EQ(macro.size(), 1u);
    EXPECT_FALSE(macro[0].languageKey);
}

TEST(KeyAssignNames, KeysAreNamedByTheirFactoryCodes) {
    const struct {
        int type;
        int key;
        const char* name;
    } cases[] = {
        {link::kKindKeyboard, 0, "keyboard_key_Esc"},
        {link::kKindKeyboard, 16, "keyboard_key_GM"},
        {link::kKindKeyboard, 17, ""},
        {link::kKindKeyboard, 18, ""},
        {link::kKindKeyboard, 64, "keyboard_key_A"},
        {link::kKindKeyboard, 110, "keyboard_key_FN"},
        {link::kKindKeyboard, 120, "keyboard_key_M1"},
        {link::kKindKeyboard, 125, "keyboard_key_RWin"},
        {link::kKindKeyboard, 126, ""},
        {link::kKindMouse, 1, "mouse_key_right"},
        {link::kKindMouse, 10, "mouse_key_fire_key"},
        {link::kKindMouse, 11, ""},
        {link::kKindMousePad, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyNameKey(c.type, c.key), c.name) << c.type << " " << c.key;
    EXPECT_EQ(ShortKeyName("keyboard_key_Num Enter"), "Num Enter");
    EXPECT_EQ(ShortKeyName("mouse_key_left"), "left");
}

TEST(KeyAssignTables, KeyNameTableRows) {
    std::span<const KeyName> rows = KeyNames();
    ASSERT_EQ(rows.size(), 142u);
    // The telling rows: virtual key, assignment.
    const struct {
        const char* name;
        uint16_t virtualKey;
        Assignment code;
    } telling[] = {
        {"keyboard_key_LCtrl", 0xA2, {0x20, 0x01, 0}},
        {"keyboard_key_RWin", 0x5C, {0x20, 0x80, 0}},
        {"keyboard_key_xiegang", 0xDC, {0x20, 0, 0x31}},
        {"keyboard_key_<", 0xBC, {0x20, 0, 0x36}},
        {"keyboard_key_Num Enter", 0x101, {0x20, 0, 0x58}},
        {"keyboard_key_K14", 0xFF, {0x20, 0, 0x89}},
        {"keyboard_key_K42", 0xBF, {0x20, 0, 0x32}},
        {"keyboard_key_Launch App2", 0xB7, {0x30, 0x92, 0x01}},
        {"wed_stop", 0xA9, {0x30, 0x26, 0x02}},
        {"keyboard_key_Wakeup", 0x105, {0x40, 4, 0}},
        {"keyboard_key_M5", 0, {0xD0, 0xA2, 5}},
        {"keyboard_key_GM", 0, {0xA0, 0x1B, 0}},
    };
    for (const auto& t : telling) {
        bool found = false;
        for (const KeyName& row : rows) {
            if (std::string(row.name) != t.name)
                continue;
            found = true;
            EXPECT_EQ(row.virtualKey, t.virtualKey) << t.name;
            EXPECT_EQ(Hex(row.code), Hex(t.code)) << t.name;
        }
        EXPECT_TRUE(found) << t.name;
    }
    // Entries 0 to 113 are keyboard keys, 114 to 131 consumer keys.
    for (size_t i = 0; i < rows.size(); ++i) {
        uint8_t expected = i < 114 ? 0x20 : i < 132 ? 0x30 : i < 135 ? 0x40 : i < 140 ? 0xD0 : 0xA0;
        EXPECT_EQ(rows[i].code.kind, expected) << rows[i].name;
    }
    // Every logical key of the keyboard with a code of its own is named by
    // the table, but for key 17.
    for (int key = 0; key < keyboard::kLogicalKeys; ++key) {
        const keytable::Code& code = keyboard::FactoryCodes()[static_cast<size_t>(key)];
        bool none = code == keytable::Code{0x20, 0, 0};
        EXPECT_EQ(KeyNameKey(link::kKindKeyboard, key).empty(), none || key == 17) << key;
    }
    EXPECT_EQ(MediaKeys().size(), 18u);
    EXPECT_EQ(MouseFunctions().size(), 15u);
    EXPECT_EQ(Shortcuts().size(), 11u);
}

TEST(LinuxKeyUsages, KeyCodesGiveTheUsagesTheDevicesStore) {
    const struct {
        int code;
        Assignment a;
    } cases[] = {
        {30, {0x20, 0, 0x04}},     // A
        {1, {0x20, 0, 0x29}},      // Esc
        {29, {0x20, 0x01, 0}},     // left Ctrl
        {42, {0x20, 0x02, 0}},     // left Shift
        {125, {0x20, 0x08, 0}},    // Super
        {126, {0x20, 0x80, 0}},    // right Super
        {100, {0x20, 0x40, 0}},    // right Alt
        {99, {0x20, 0, 0x46}},     // Print
        {15, {0x20, 0, 0x2B}},     // Tab
        {96, {0x20, 0, 0x58}},     // keypad Enter
        {83, {0x20, 0, 0x63}},     // keypad .
        {86, {0x20, 0, 0x64}},     // the ISO key beside left Shift
        {89, {0x20, 0, 0x87}},     // Ro
        {115, {0x30, 0xE9, 0}},    // volume up
        {164, {0x30, 0xCD, 0}},    // play / pause
        {172, {0x30, 0x23, 0x02}}, // browser home
        {116, {0x40, 1, 0}},       // power
        {142, {0x40, 2, 0}},       // sleep
        {143, {0x40, 4, 0}},       // wake up
        {0, {}},
        {84, {}},
        {248, {}},
        {-1, {}},
        {100000, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hex(AssignmentOfLinuxKey(c.code)), Hex(c.a)) << c.code;
}

TEST(LinuxKeyUsages, EveryKeyOfTheKeyNameTableCanBeCaptured) {
    std::set<std::string> captured;
    for (int code = 0; code < 768; ++code) {
        Assignment a = AssignmentOfLinuxKey(code);
        if (int row = FindKeyName(a); row >= 0)
            captured.insert(KeyNames()[static_cast<size_t>(row)].name);
    }
    // Keyboard, consumer and system rows; the ISO "#" key reaches Linux as
    // the backslash key.
    for (size_t i = 0; i < 135; ++i) {
        std::string name = KeyNames()[i].name;
        if (name != "keyboard_key_K42") {
            EXPECT_TRUE(captured.count(name)) << name;
        }
    }
}

// The macro recorder's key table and the key-capture table are kept apart
// (one records macros, the other assigns keys); both name each key by the
// kernel's code, so they must give it the same usage.
TEST(LinuxKeyUsages, TheMacroKeyTableAgreesWithTheKeyUsages) {
    for (const profiles::MacroKeyRow& row : profiles::MacroKeyRows()) {
        HidUsage usage = UsageOfLinuxKey(row.code);
        EXPECT_EQ(usage.page, kPageKeyboard) << row.name;
        int expected = row.modifier ? 0xE0 + std::countr_zero(unsigned{row.modifier}) : row.usage;
        EXPECT_EQ(usage.usage, expected) << row.name;
    }
}

} // namespace
} // namespace zorvek::keyassign
