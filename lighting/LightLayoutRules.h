#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

// Which parts of the lighting panel a lighting mode uses, per device kind, as
// tables: a preamble per kind, then one row per group of modes. The panel
// turns a plan into control changes; tests walk the tables.
namespace zorvek::lighting {

// The groups a row enables or disables, in table column order.
enum class PanelGroup : uint8_t {
    Effect,     // "lighteffect_layout"
    Multi,      // "deng_7color_check"
    Colour,     // "deng_color_layout"
    Palette,    // "colorpallet_layout"
    Brightness, // "deng_light_layout"
    Speed,      // "deng_speed_layout"
    Direction,  // "deng_fx_layout"
    Area,       // "light_color_layout"
};
inline constexpr int kPanelGroups = 8;

// The layouts and the button a rule shows or hides.
enum class PanelShown : uint8_t {
    Speed,         // "deng_speed_layout"
    CustomGroup,   // "lightcustom_layout"
    SubMode,       // "light_combo_ZZCCmodeSelectLayout"
    AudioMode,     // "light_combo_AudiomodeSelectLayout"
    SameModeButton // "deng_same_mode"
};
inline constexpr int kPanelShown = 5;

const char* PanelGroupName(PanelGroup group);
const char* PanelShownName(PanelShown shown);

// What applying the rules for (kind, mode) changes; an empty entry leaves
// the control as it is.
struct LayoutPlan {
    std::array<std::optional<bool>, kPanelGroups> enabled{};
    std::array<std::optional<bool>, kPanelShown> visible{};
    std::optional<int> colourTab;              // page of "light_color_tablayout"
    const char* firstDirectionText = nullptr;  // "deng_FXL_check"
    const char* secondDirectionText = nullptr; // "deng_FXR_check"

    std::optional<bool> Enabled(PanelGroup g) const { return enabled[static_cast<int>(g)]; }
    std::optional<bool> Visible(PanelShown s) const { return visible[static_cast<int>(s)]; }
};

// One row of a kind's table. states: one letter per PanelGroup column,
// 'E' enabled, 'D' disabled, '-' as the preamble left it.
struct LayoutRow {
    struct Range {
        int first;
        int last;
    };
    std::array<Range, 4> modes; // unused ranges are {-1, -1}
    const char* states;
    bool speedHidden = false;
    bool showCustomGroup = false;
    bool showSubMode = false;
    bool showAudioMode = false; // also selects the audio colour page
    bool sameMode = false;      // the same-mode button shows while allowed
    const char* firstDirectionText = nullptr;
    const char* secondDirectionText = nullptr;

    bool Covers(int mode) const;
};

// The rows of a kind's table (kinds 3, 4 and 7 share one); empty for kinds
// without a table.
std::span<const LayoutRow> LayoutTable(int kind);

// The plan for (kind, mode): the kind's preamble, then the mode's row. Kinds
// 1, 2, 3, 4, 5 and 7 have rules; any other kind gives an empty plan.
// sameModeAllowed decides whether a row's same-mode button shows.
LayoutPlan PlanLayout(int kind, int mode, bool sameModeAllowed);

} // namespace zorvek::lighting
