#pragma once

#include "devices/keyassign/Assignment.h"

// The key-setting panel's values and the assignment they describe, both
// ways: what BuildAssignment makes of the panel and what ShowKeyRecord puts
// in it. The numbers of the edits are clamped to what their bytes can hold.
// Pure functions, thread-safe; the panel (CKeySetControlUI) and zorvekctl
// build assignments through them alike.
namespace zorvek::keyassign {

// The function types of the panel's "keyset_function_combo" (the number is
// also the page of "function_switch_tablayout"; page 0 is the empty page).
enum FunctionType : int {
    kTypeNone = 0, // the empty page: nothing chosen, or a kind the panel cannot build
    kTypeMouse = 1,
    kTypeSwing = 2,
    kTypeWheel = 3,
    kTypeDpi = 4, // not on a keyboard
    kTypeFire = 5,
    kTypeKeyboard = 6,
    kTypeMedia = 7,
    kTypeSystem = 8,
    kTypeMacro = 9,
    kTypeGun = 10,
    kTypeShortcut = 11,
    kTypeOff = 12, // the key does nothing (kind 0x00); shown on the empty page
};
inline constexpr int kFunctionTypes = 12;
// The macro play mode that takes a repeat count (kind 0x71).
inline constexpr int kRepeatMode = 4;

// The ranges of the panel's numbers.
struct Range {
    int min;
    int max;
    int Clamp(int value) const { return value < min ? min : value > max ? max : value; }
};
inline constexpr Range kCountRange{0, 127};     // swing and wheel counts
inline constexpr Range kNibbleRange{0, 15};     // swing and wheel delay and speed
inline constexpr Range kIntervalRange{10, 255}; // fire interval
inline constexpr Range kShotsRange{1, 255};     // fire shots
inline constexpr Range kRepeatRange{1, 255};    // macro repeat count

struct PanelValues {
    int type = kTypeNone;
    int mouseButton = 0; // rows of the panel's tables
    int swingDirection = 0, swingCount = 1, swingDelay = 0, swingSpeed = 0;
    int wheelDirection = 0, wheelCount = 1, wheelDelay = 0, wheelSpeed = 0;
    int dpi = 0;
    int fireInterval = 50, fireShots = 2;
    // The key of the capture field: a keyboard key or combination (kind
    // 0x20), or another key of the key name table; kind 0 when empty.
    Assignment captured;
    int modifierOption = 0; // 0 none, 1 left Ctrl, 2 left Shift, 3 left Alt, 4 left Win
    int media = 0, system = 0;
    int macro = -1, macroMode = 0, macroRepeat = 1;
    int gun = 0, shortcut = 0;
};

// Every number of values clamped to its range.
PanelValues Clamped(const PanelValues& values);

// The assignment the panel describes. stored is the key's assignment now:
// it is kept for an unknown type, and for a macro type without a macro
// below macroCount.
Assignment BuildAssignment(const PanelValues& values, Assignment stored, int macroCount);

// The panel showing a: its type and fields; the other fields keep start's
// values. A keyboard assignment with right Ctrl and a shortcut's key shows
// as that shortcut; kinds the panel cannot build show as kTypeNone.
PanelValues ValuesOf(Assignment a, const PanelValues& start = {});

} // namespace zorvek::keyassign
