#include "lighting/LightLayoutRules.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace zorvek::lighting;

namespace {

// A plan as text: one letter per group (E, D, or '-' untouched), one per
// shown layout (S shown, H hidden, '-'), the colour page (-1 untouched) and
// the first direction text (empty when untouched).
struct PlanText {
    std::string enabled;
    std::string visible;
    int tab = -1;
    std::string firstDirection;
};

PlanText Describe(const LayoutPlan& plan) {
    PlanText t;
    for (const auto& e : plan.enabled)
        t.enabled += !e ? '-' : *e ? 'E' : 'D';
    for (const auto& v : plan.visible)
        t.visible += !v ? '-' : *v ? 'S' : 'H';
    t.tab = plan.colourTab.value_or(-1);
    t.firstDirection = plan.firstDirectionText ? plan.firstDirectionText : "";
    return t;
}

struct Case {
    int kind;
    std::vector<int> modes;
    bool sameAllowed;
    const char* enabled; // Effect Multi Colour Palette Brightness Speed Direction Area
    const char* visible; // Speed CustomGroup SubMode AudioMode SameModeButton
    int tab;
    const char* firstDirection;
};

constexpr const char* kR2L = "light_set_right_to_left_text";
constexpr const char* kD2U = "light_set_down_to_up_text";

// Expected values written from the mode tables (with each kind's preamble).
const Case kCases[] = {
    // Keyboard: the preamble enables direction and area, shows speed, hides
    // the optional layouts and the same-mode button, selects colour page 0.
    {1, {1, 2}, true, "EEEEEEEE", "SHHHH", 0, kR2L},
    {1, {3, 24}, false, "EEEEEEEE", "SHHHH", 0, "light_set_clockwise_text"},
    {1, {4, 5, 11}, false, "EDDDEEDD", "SHHHH", 0, kR2L},
    {1, {6, 16}, false, "EEEEEDDE", "SHHHH", 0, kR2L},
    {1, {7, 8, 9, 10, 13, 14, 15, 22, 23, 25, 26}, false, "EEEEEEDE", "SHHHH", 0, kR2L},
    {1, {12}, false, "EDDDEEEE", "SHHHH", 0, kD2U},
    {1, {17}, false, "EDDDEEDD", "HHSHH", 0, kR2L},
    {1, {18}, false, "EDDDEDED", "SHHHH", 0, "light_set_outside_to_inside_text"},
    {1, {20}, false, "EDEEEDDE", "HSHHH", 0, kR2L},
    {1, {21}, false, "EEEEEEDE", "SHHHH", 0, "light_set_up_to_down_text"},
    {1, {27}, false, "EDDDEEDE", "SHHHH", 0, kR2L},
    {1, {28}, false, "EDDDDDDE", "SHHHH", 0, kR2L},
    {1, {29}, true, "EEEEEDEE", "HHHSH", 1, kR2L},
    {1, {30}, false, "EDDDEDDD", "SHHHH", 0, kR2L},
    // Only the effect list: the area stays as the preamble set it.
    {1, {0, 19, 31, 255}, false, "EDDDDDDE", "SHHHH", 0, kR2L},
    {1, {-1}, false, "------EE", "SHHHH", 0, kR2L},
    // Mouse: the area is never touched.
    {2, {0, 5}, true, "EEEEEEE-", "S--HH", 0, kD2U},
    {2, {1, 7, 8}, false, "EDDDEED-", "S--HH", 0, kD2U},
    {2, {2, 4, 6}, false, "EEEEEED-", "S--HH", 0, kD2U},
    {2, {3}, false, "EDEEEDD-", "S--HH", 0, kD2U},
    {2, {10, 12, 200}, false, "EDDDDDD-", "S--HH", 0, kD2U},
    // The user effect: the colour the lights are given, at a brightness.
    {2, {9}, false, "EDEEEDD-", "S--HH", 0, kD2U},
    {2, {11}, false, "EEEEEDE-", "H--SH", 1, kD2U},
    // Mouse pad, headset and kind 4: same-mode shows in modes 1-4 and 8 while allowed.
    {3, {0}, true, "EEEEEEE-", "----H", -1, ""},
    {7, {1}, true, "EDDDEED-", "----S", -1, ""},
    {4, {1}, false, "EDDDEED-", "----H", -1, ""},
    {3, {2, 4}, true, "EEEEEED-", "----S", -1, ""},
    {7, {3}, true, "EDEEEDD-", "----S", -1, ""},
    {3, {3}, false, "EDEEEDD-", "----H", -1, ""},
    {4, {5, 6, 7, 9, 40}, true, "EDDDDDD-", "----H", -1, ""},
    {7, {8}, true, "EDDDDDD-", "----S", -1, ""},
    // Kind 5: no preamble; direction and the same-mode button untouched.
    {5, {0, 2, 3}, true, "EEEEEE--", "-----", -1, ""},
    {5, {1}, true, "EDEEED--", "-----", -1, ""},
    {5, {4}, true, "EDDDEE--", "-----", -1, ""},
    {5, {5, 9}, true, "EDDDDD--", "-----", -1, ""},
    // Other kinds leave the layout unchanged.
    {6, {0, 1, 29}, true, "--------", "-----", -1, ""},
    {0, {3}, true, "--------", "-----", -1, ""},
};

} // namespace

TEST(LightLayoutRules, EveryKindAndModeGivesTheTablesPlan) {
    for (const Case& c : kCases) {
        for (int mode : c.modes) {
            SCOPED_TRACE("kind " + std::to_string(c.kind) + " mode " + std::to_string(mode) +
                         (c.sameAllowed ? " same allowed" : ""));
            PlanText t = Describe(PlanLayout(c.kind, mode, c.sameAllowed));
            EXPECT_EQ(t.enabled, c.enabled);
            EXPECT_EQ(t.visible, c.visible);
            EXPECT_EQ(t.tab, c.tab);
            EXPECT_EQ(t.firstDirection, c.firstDirection);
        }
    }
}

TEST(LightLayoutRules, KeyboardAndMouseNeverShowTheSameModeButton) {
    for (int kind : {1, 2})
        for (int mode = 0; mode < 40; ++mode)
            EXPECT_FALSE(*PlanLayout(kind, mode, true).Visible(PanelShown::SameModeButton))
                << kind << " " << mode;
}

TEST(LightLayoutRules, EveryModeUpTo255FallsInExactlyOneRow) {
    for (int kind : {1, 2, 3, 5}) {
        for (int mode = 0; mode <= 255; ++mode) {
            int rows = 0;
            for (const LayoutRow& row : LayoutTable(kind))
                rows += row.Covers(mode) ? 1 : 0;
            EXPECT_EQ(rows, 1) << "kind " << kind << " mode " << mode;
        }
    }
}
