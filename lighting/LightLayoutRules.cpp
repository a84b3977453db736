/*
 * Turns a device kind and a lighting mode into a LayoutPlan. PlanLayout runs the kind's preamble,
 * which sets baseline visibility, enabled groups, colour page and direction texts. It then applies
 * only the first table row whose ranges cover the mode. ApplyRow maps the row's state letters to
 * enabled values by column, and its flags to shown panels, the audio colour page and direction
 * texts, overriding the preamble. Entries neither step touches stay empty, which leaves that
 * control as it is.
 */
#include "lighting/LightLayoutRules.h"

#include <climits>

namespace zorvek::lighting {

namespace {

// Marks an unused range slot; Covers skips any range whose first is negative, so mode -1 never
// matches it.
constexpr LayoutRow::Range kNone{-1, -1};
// An open range such as {31, kAbove} covers every mode from 31 upward, since no int exceeds
// INT_MAX.
constexpr int kAbove = INT_MAX; // "and above": the last mode of an open range

constexpr const char* kClockwise = "light_set_clockwise_text";
constexpr const char* kAnticlockwise = "light_set_anticlockwise_text";
constexpr const char* kLeftToRight = "light_set_left_to_right_text";
constexpr const char* kRightToLeft = "light_set_right_to_left_text";
constexpr const char* kUpToDown = "light_set_up_to_down_text";
constexpr const char* kDownToUp = "light_set_down_to_up_text";
constexpr const char* kInsideOut = "light_set_inside_to_outside_text";
constexpr const char* kOutsideIn = "light_set_outside_to_inside_text";

// Columns: Effect, Multi, Colour, Palette, Brightness, Speed, Direction, Area.
// clang-format off
constexpr LayoutRow kKeyboard[] = {
    {{{{1, 2}, kNone, kNone, kNone}}, "EEEEEE--"},
    {{{{3, 3}, {24, 24}, kNone, kNone}}, "EEEEEE--", false, false, false, false, false,
     kClockwise, kAnticlockwise},
    {{{{4, 5}, {11, 11}, kNone, kNone}}, "EDDDEEDD"},
    {{{{6, 6}, {16, 16}, kNone, kNone}}, "EEEEEDD-"},
    {{{{7, 10}, {13, 15}, {22, 23}, {25, 26}}}, "EEEEEED-"},
    {{{{12, 12}, kNone, kNone, kNone}}, "EDDDEE--", false, false, false, false, false,
     kDownToUp, kUpToDown},
    {{{{17, 17}, kNone, kNone, kNone}}, "EDDDEEDD", true, false, true},
    {{{{18, 18}, kNone, kNone, kNone}}, "EDDDEDED", false, false, false, false, false,
     kOutsideIn, kInsideOut},
    {{{{20, 20}, kNone, kNone, kNone}}, "EDEEEDD-", true, true},
    {{{{21, 21}, kNone, kNone, kNone}}, "EEEEEED-", false, false, false, false, false,
     kUpToDown, kDownToUp},
    {{{{27, 27}, kNone, kNone, kNone}}, "EDDDEED-"},
    {{{{28, 28}, kNone, kNone, kNone}}, "EDDDDDD-"},
    {{{{29, 29}, kNone, kNone, kNone}}, "EEEEED--", true, false, false, true},
    {{{{30, 30}, kNone, kNone, kNone}}, "EDDDEDDD"},
    {{{{0, 0}, {19, 19}, {31, kAbove}, kNone}}, "EDDDDDD-"},
};

// Rows need not be in mode order: {12, kAbove} comes before modes 10 and 11, which still reach
// their own rows because no ranges overlap.
constexpr LayoutRow kMouse[] = {
    {{{{0, 0}, {5, 5}, kNone, kNone}}, "EEEEEE--"},
    {{{{1, 1}, {7, 8}, kNone, kNone}}, "EDDDEED-"},
    {{{{2, 2}, {4, 4}, {6, 6}, kNone}}, "EEEEEED-"},
    {{{{3, 3}, kNone, kNone, kNone}}, "EDEEEDD-"},
    // The user effect shows each light in the colour the user gave it: the
    // colour and the brightness are what it uses.
    {{{{9, 9}, kNone, kNone, kNone}}, "EDEEEDD-"},
    {{{{12, kAbove}, kNone, kNone, kNone}}, "EDDDDDD-"},
    {{{{10, 10}, kNone, kNone, kNone}}, "EDDDDDD-"},
    {{{{11, 11}, kNone, kNone, kNone}}, "EEEEED--", true, false, false, true},
};

// Mouse pad, headset and kind 4.
constexpr LayoutRow kPadHeadset[] = {
    {{{{0, 0}, kNone, kNone, kNone}}, "EEEEEE--"},
    {{{{1, 1}, kNone, kNone, kNone}}, "EDDDEED-", false, false, false, false, true},
    {{{{2, 2}, {4, 4}, kNone, kNone}}, "EEEEEED-", false, false, false, false, true},
    {{{{3, 3}, kNone, kNone, kNone}}, "EDEEEDD-", false, false, false, false, true},
    {{{{5, 7}, {9, kAbove}, kNone, kNone}}, "EDDDDDD-"},
    {{{{8, 8}, kNone, kNone, kNone}}, "EDDDDDD-", false, false, false, false, true},
};

// Kind 5 has no preamble, so its '-' columns and unset flags stay empty; mode 2 enables Effect
// through Speed and leaves Direction and Area unset.
constexpr LayoutRow kKind5[] = {
    {{{{0, 0}, {2, 3}, kNone, kNone}}, "EEEEEE--"},
    {{{{1, 1}, kNone, kNone, kNone}}, "EDEEED--"},
    {{{{4, 4}, kNone, kNone, kNone}}, "EDDDEE--"},
    {{{{5, kAbove}, kNone, kNone, kNone}}, "EDDDDD--"},
};
// clang-format on

void Show(LayoutPlan& plan, PanelShown s, bool on) {
    plan.visible[static_cast<int>(s)] = on;
}

void Enable(LayoutPlan& plan, PanelGroup g, bool on) {
    plan.enabled[static_cast<int>(g)] = on;
}

void Directions(LayoutPlan& plan, const char* first, const char* second) {
    plan.firstDirectionText = first;
    plan.secondDirectionText = second;
}

// Sets a keyboard baseline that rows may override. Mode 6's row "EEEEEDD-" disables the Direction
// enabled here yet keeps Area enabled, and mode 3's row replaces these texts with the clockwise
// pair.
void KeyboardPreamble(LayoutPlan& plan) {
    Show(plan, PanelShown::CustomGroup, false);
    Show(plan, PanelShown::SameModeButton, false);
    Enable(plan, PanelGroup::Direction, true);
    Show(plan, PanelShown::Speed, true);
    Show(plan, PanelShown::SubMode, false);
    Enable(plan, PanelGroup::Area, true);
    Directions(plan, kRightToLeft, kLeftToRight);
    Show(plan, PanelShown::AudioMode, false);
    plan.colourTab = 0;
}

// Leaves CustomGroup, SubMode and Area untouched, so for mice these stay empty unless the row sets
// them.
void MousePreamble(LayoutPlan& plan) {
    Show(plan, PanelShown::AudioMode, false);
    plan.colourTab = 0;
    Show(plan, PanelShown::Speed, true);
    Show(plan, PanelShown::SameModeButton, false);
    Enable(plan, PanelGroup::Direction, true);
    Directions(plan, kDownToUp, kUpToDown);
}

// For kinds 3, 4 and 7 only the same-mode button and Direction get a baseline; a row with sameMode
// may show the button again.
void PadPreamble(LayoutPlan& plan) {
    Show(plan, PanelShown::SameModeButton, false);
    Enable(plan, PanelGroup::Direction, true);
}

// Letters are read up to the first NUL or the eighth column. 'E' sets true, 'D' sets false, and
// any other letter, such as '-', keeps what the preamble left, which may be empty.
void ApplyRow(const LayoutRow& row, bool sameModeAllowed, LayoutPlan& plan) {
    for (int i = 0; i < kPanelGroups && row.states[i] != '\0'; ++i) {
        if (row.states[i] == 'E')
            plan.enabled[i] = true;
        else if (row.states[i] == 'D')
            plan.enabled[i] = false;
    }
    if (row.speedHidden)
        Show(plan, PanelShown::Speed, false);
    if (row.showCustomGroup)
        Show(plan, PanelShown::CustomGroup, true);
    if (row.showSubMode)
        Show(plan, PanelShown::SubMode, true);
    // The audio row also switches the colour page to 1, overriding the preamble's 0.
    if (row.showAudioMode) {
        Show(plan, PanelShown::AudioMode, true);
        plan.colourTab = 1;
    }
    // With sameMode the button follows sameModeAllowed, so a disallowed caller gets it explicitly
    // hidden rather than left as the preamble set it.
    if (row.sameMode)
        Show(plan, PanelShown::SameModeButton, sameModeAllowed);
    if (row.firstDirectionText)
        Directions(plan, row.firstDirectionText, row.secondDirectionText);
}

} // namespace

// Ranges are inclusive: keyboard mode 14 matches {13, 15} of its fifth row.
bool LayoutRow::Covers(int mode) const {
    for (const Range& r : modes)
        if (r.first >= 0 && mode >= r.first && mode <= r.last)
            return true;
    return false;
}

// Indexed by the enum's value with no range check, so the names must stay in PanelGroup order.
const char* PanelGroupName(PanelGroup group) {
    static constexpr const char* kNames[kPanelGroups] = {
        "lighteffect_layout", "deng_7color_check", "deng_color_layout", "colorpallet_layout",
        "deng_light_layout",  "deng_speed_layout", "deng_fx_layout",    "light_color_layout"};
    return kNames[static_cast<int>(group)];
}

const char* PanelShownName(PanelShown shown) {
    static constexpr const char* kNames[kPanelShown] = {
        "deng_speed_layout", "lightcustom_layout", "light_combo_ZZCCmodeSelectLayout",
        "light_combo_AudiomodeSelectLayout", "deng_same_mode"};
    return kNames[static_cast<int>(shown)];
}

std::span<const LayoutRow> LayoutTable(int kind) {
    switch (kind) {
    case 1:
        return kKeyboard;
    case 2:
        return kMouse;
    case 3:
    case 4:
    case 7:
        return kPadHeadset;
    case 5:
        return kKind5;
    default:
        return {};
    }
}

// A mode that no row covers, such as any negative mode, gets the preamble alone.
LayoutPlan PlanLayout(int kind, int mode, bool sameModeAllowed) {
    LayoutPlan plan;
    switch (kind) {
    case 1:
        KeyboardPreamble(plan);
        break;
    case 2:
        MousePreamble(plan);
        break;
    case 3:
    case 4:
    case 7:
        PadPreamble(plan);
        break;
    default:
        break; // kind 5 has no preamble; other kinds have no rules at all
    }
    for (const LayoutRow& row : LayoutTable(kind)) {
        if (row.Covers(mode)) {
            ApplyRow(row, sameModeAllowed, plan);
            break;
        }
    }
    return plan;
}

} // namespace zorvek::lighting
