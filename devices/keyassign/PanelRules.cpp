/*
 * Translates between the key-setting panel's values and an assignment, in both directions.
 * BuildAssignment clamps the panel first and then picks the encoding by type. Table types resolve
 * to a row of their table, and number types pack nibbles and direction bits into p1 and p2.
 * ValuesOf reverses this into a copy of a starting panel. Kinds it cannot place leave type at
 * kTypeNone while the other fields keep their start values, so one panel can be built, shown and
 * rebuilt.
 */
#include "devices/keyassign/PanelRules.h"

#include "devices/keyassign/KeyAssignTables.h"

namespace zorvek::keyassign {

namespace {

// The high bit of a swing or wheel count byte is the second direction; the low seven bits hold the
// count.
constexpr uint8_t kDirectionBit = 0x80;
// The modifier bit of each option of "key_ComBox_check_" (option 0: none).
constexpr uint8_t kOptionBits[] = {0, modifier::kLeftCtrl, modifier::kLeftShift, modifier::kLeftAlt,
                                   modifier::kLeftWin};

// Row of a panel table, or the table's first row when out of range.
Assignment Row(std::span<const NamedAssignment> table, int index) {
    // An out-of-range row falls back to row 0, so the table must have at least one row.
    if (index < 0 || index >= static_cast<int>(table.size()))
        index = 0;
    return table[static_cast<size_t>(index)].code;
}

// The row whose code is a, -1 when none.
int IndexOf(std::span<const NamedAssignment> table, Assignment a) {
    // The whole assignment is compared, so callers that want to ignore p2 pass a copy with p2 = 0.
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].code == a)
            return static_cast<int>(i);
    }
    return -1;
}

// Delay goes to the high nibble and speed to the low one: delay 3 and speed 10 give 0x3A, which
// ValuesOf splits back with >> 4 and & 0x0F.
uint8_t Timing(int delay, int speed) {
    return static_cast<uint8_t>((delay & 0x0F) << 4 | (speed & 0x0F));
}

// A wheel count in the second direction is stored as its two's complement;
// no count is 0 in either direction.
uint8_t WheelCount(int count, int direction) {
    // A count of 0 stays 0 even in direction 1, so it reads back as direction 0. For count 3 in
    // direction 1 the byte is 125 | 0x80 = 0xFD, and ValuesOf gives 128 - 125 = 3.
    if (count == 0 || direction != 1)
        return static_cast<uint8_t>(count & 0x7F);
    return static_cast<uint8_t>((128 - count) | kDirectionBit);
}

Assignment KeyboardAssignment(const PanelValues& v) {
    const Assignment& key = v.captured;
    // Captured keys of other kinds pass through unchanged and take no modifier option.
    if (key.kind != kind::kKeyboard && key.kind != kind::kNone)
        return key; // a consumer, system or special key of the key name table
    // An option outside 0..4 counts as none, and its bit is ORed into whatever modifiers the
    // captured key already has.
    int option = v.modifierOption >= 0 && v.modifierOption < 5 ? v.modifierOption : 0;
    return {kind::kKeyboard, static_cast<uint8_t>(key.p1 | kOptionBits[option]), key.p2};
}

// A keyboard assignment in the capture field and the option: one left
// modifier together with a key goes to its option.
void ShowKeyboard(Assignment a, PanelValues& v) {
    v.type = kTypeKeyboard;
    v.modifierOption = 0;
    v.captured = a;
    // A modifier alone, with p2 = 0, stays whole in the capture field and sets no option.
    if (a.kind != kind::kKeyboard || a.p2 == 0)
        return;
    // Options are tried in order 1..4, and only the first set bit moves to the option. Ctrl plus
    // Shift plus a key shows option 1, with Shift left in the capture field.
    for (int option = 1; option < 5; ++option) {
        uint8_t bit = kOptionBits[option];
        if ((a.p1 & bit) != 0) {
            v.modifierOption = option;
            v.captured.p1 = static_cast<uint8_t>(a.p1 & ~bit);
            return;
        }
    }
}

} // namespace

// Each number is clamped independently, so a fire interval of 5 becomes 10 and a swing count of
// 200 becomes 127.
PanelValues Clamped(const PanelValues& values) {
    PanelValues v = values;
    v.swingCount = kCountRange.Clamp(v.swingCount);
    v.swingDelay = kNibbleRange.Clamp(v.swingDelay);
    v.swingSpeed = kNibbleRange.Clamp(v.swingSpeed);
    v.wheelCount = kCountRange.Clamp(v.wheelCount);
    v.wheelDelay = kNibbleRange.Clamp(v.wheelDelay);
    v.wheelSpeed = kNibbleRange.Clamp(v.wheelSpeed);
    v.fireInterval = kIntervalRange.Clamp(v.fireInterval);
    v.fireShots = kShotsRange.Clamp(v.fireShots);
    v.macroRepeat = kRepeatRange.Clamp(v.macroRepeat);
    return v;
}

Assignment BuildAssignment(const PanelValues& values, Assignment stored, int macroCount) {
    PanelValues v = Clamped(values);
    switch (v.type) {
    case kTypeMouse:
        return Row(MouseButtons(), v.mouseButton);
    case kTypeSwing: {
        // The mask is redundant after clamping to 0..127 but keeps the direction bit free. Count 5
        // in direction 1 gives 0x85.
        uint8_t count = static_cast<uint8_t>(v.swingCount & 0x7F);
        if (v.swingDirection == 1)
            count |= kDirectionBit;
        return {kind::kSwing, Timing(v.swingDelay, v.swingSpeed), count};
    }
    case kTypeWheel:
        return {kind::kWheel, Timing(v.wheelDelay, v.wheelSpeed),
                WheelCount(v.wheelCount, v.wheelDirection)};
    case kTypeDpi:
        return Row(DpiFunctions(), v.dpi);
    case kTypeFire:
        return {kind::kFire, static_cast<uint8_t>(v.fireInterval),
                static_cast<uint8_t>(v.fireShots)};
    case kTypeKeyboard:
        return KeyboardAssignment(v);
    case kTypeMedia:
        return Row(MediaKeys(), v.media);
    case kTypeSystem:
        return Row(SystemKeys(), v.system);
    case kTypeMacro:
        // A macro index must be below macroCount and fit a byte; otherwise the key keeps its
        // stored assignment.
        if (v.macro < 0 || v.macro >= macroCount || v.macro > 0xFF)
            return stored;
        if (v.macroMode == kRepeatMode)
            return {kind::kMacroRepeat, static_cast<uint8_t>(v.macro),
                    static_cast<uint8_t>(v.macroRepeat)};
        // Non-repeat modes 0..3 go into p2, and any other value becomes mode 0.
        return {
            kind::kMacro, static_cast<uint8_t>(v.macro),
            static_cast<uint8_t>(v.macroMode >= 0 && v.macroMode < kRepeatMode ? v.macroMode : 0)};
    case kTypeGun:
        return Row(Guns(), v.gun);
    case kTypeShortcut:
        return Row(Shortcuts(), v.shortcut);
    case kTypeOff:
        return {};
    default:
        return stored;
    }
}

// The type is reset first, so kinds or rows with no match leave kTypeNone.
PanelValues ValuesOf(Assignment a, const PanelValues& start) {
    PanelValues v = start;
    v.type = kTypeNone;
    switch (a.kind) {
    case kind::kNone:
        v.type = kTypeOff;
        break;
    case kind::kMouseButton:
        if (int row = IndexOf(MouseButtons(), {a.kind, a.p1, 0}); row >= 0) {
            v.type = kTypeMouse;
            v.mouseButton = row;
        }
        break;
    case kind::kSwing:
        v.type = kTypeSwing;
        v.swingCount = a.p2 & 0x7F;
        v.swingDirection = (a.p2 & kDirectionBit) != 0 ? 1 : 0;
        v.swingDelay = a.p1 >> 4;
        v.swingSpeed = a.p1 & 0x0F;
        break;
    case kind::kWheel:
        v.type = kTypeWheel;
        v.wheelDirection = (a.p2 & kDirectionBit) != 0 ? 1 : 0;
        v.wheelCount = v.wheelDirection == 1 ? 128 - (a.p2 & 0x7F) : a.p2;
        v.wheelDelay = a.p1 >> 4;
        v.wheelSpeed = a.p1 & 0x0F;
        break;
    case kind::kDpi:
        if (int row = IndexOf(DpiFunctions(), {a.kind, a.p1, 0}); row >= 0) {
            v.type = kTypeDpi;
            v.dpi = row;
        }
        break;
    case kind::kFire:
        v.type = kTypeFire;
        v.fireInterval = a.p1;
        v.fireShots = a.p2;
        break;
    case kind::kKeyboard:
        // Only an exact right-Ctrl assignment found in Shortcuts shows as a shortcut; anything
        // else, including right Ctrl with an unlisted key, shows as a keyboard key.
        if (int row = a.p1 == modifier::kRightCtrl ? IndexOf(Shortcuts(), a) : -1; row >= 0) {
            v.type = kTypeShortcut;
            v.shortcut = row;
        } else {
            ShowKeyboard(a, v);
        }
        break;
    case kind::kConsumer:
        if (int row = IndexOf(MediaKeys(), a); row >= 0) {
            v.type = kTypeMedia;
            v.media = row;
        } else if (FindKeyName(a) >= 0) {
            ShowKeyboard(a, v);
        }
        break;
    case kind::kSystem:
        if (int row = IndexOf(SystemKeys(), {a.kind, a.p1, 0}); row >= 0) {
            v.type = kTypeSystem;
            v.system = row;
        }
        break;
    case kind::kMacro:
    case kind::kMacroRepeat:
        v.type = kTypeMacro;
        v.macro = a.p1;
        v.macroMode = a.kind == kind::kMacroRepeat ? kRepeatMode : a.p2;
        if (a.kind == kind::kMacroRepeat)
            v.macroRepeat = a.p2;
        break;
    case kind::kGun:
        // A gun number beyond the table leaves the panel on kTypeNone rather than showing row 0.
        if (a.p1 < Guns().size()) {
            v.type = kTypeGun;
            v.gun = a.p1;
        }
        break;
    default:
        // The keyboard's Fn, game-mode and M keys are keys of the key name
        // table; other kinds are kept as they are.
        if (FindKeyName(a) >= 0)
            ShowKeyboard(a, v);
        break;
    }
    return v;
}

} // namespace zorvek::keyassign
