/*
 * Exercises CLightControlUI, the lighting panel, first on its own and then inside a PanelPage
 * built from the skin. On its own, its getters give neutral values and its setters do nothing
 * harmful. In the page, the tests check that every named control exists with the expected
 * interface. They then check that filling, showing a record and changing mode set the controls
 * without raising any notification, while following the layout rules for what is enabled and
 * shown. The remaining tests cover the same-mode button, reading back the audio record, visibility
 * per mode and the released note.
 */
#include "LightingTestSupport.h"
#include "lighting/LightColours.h"
#include "profiles/LightRecordWords.h"
#include "ui/CColorPaletteUI.h"
#include "ui/CComboUI.h"
#include "ui/CEditUI.h"
#include "ui/COptionUI.h"
#include "ui/CSliderUI.h"
#include "ui/CTabLayoutUI.h"
#include "ui/INotifyUI.h"

#include <gtest/gtest.h>

using namespace zorvek;
using namespace zorvek::lighting;
using namespace DuiLib;
using lightingtest::PanelPage;

namespace {

// Counts every notification that reaches the page's manager. The fill-and-show test requires zero.
struct Counter : INotifyUI {
    int count = 0;
    void Notify(TNotifyUI&) override { ++count; }
};

// Each argument is narrowed to a byte in its record field. sub goes into zzccLedMode and defaults
// to 0.
profiles::LightRecord Record(int mode, int bright, int speed, int fx, int multi, int r, int g,
                             int b, int sub = 0) {
    profiles::LightRecord rec;
    rec.selectItem = static_cast<uint8_t>(mode);
    rec.light = static_cast<uint8_t>(bright);
    rec.speed = static_cast<uint8_t>(speed);
    rec.fx = static_cast<uint8_t>(fx);
    rec.multiColor = static_cast<uint8_t>(multi);
    rec.red = static_cast<uint8_t>(r);
    rec.green = static_cast<uint8_t>(g);
    rec.blue = static_cast<uint8_t>(b);
    rec.zzccLedMode = static_cast<uint8_t>(sub);
    return rec;
}

// The names are distinct so that an item can be identified by its user data, for example item 3
// carries "light_mode_kb_3".
std::vector<std::string> ModeNames(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("light_mode_kb_" + std::to_string(i));
    return names;
}

} // namespace

// With no controls, each combo getter answers -1, each slider 0, each colour opaque black
// 0xFF000000 and each preset 0. The audio record calls report failure, yet SetDeviceKind still
// stores its kind.
TEST(LightPanel, WithoutItsControlsTheGettersAnswerNeutralValues) {
    CLightControlUI panel;
    // The interface lookup hands back the panel itself as an ILightPanel.
    EXPECT_EQ(panel.GetInterface(kLightPanelInterface), static_cast<ILightPanel*>(&panel));
    EXPECT_EQ(panel.GetMode(), -1);
    EXPECT_EQ(panel.GetCustomGroup(), -1);
    EXPECT_EQ(panel.GetSubMode(), -1);
    EXPECT_EQ(panel.GetBrightness(), 0);
    EXPECT_EQ(panel.GetSpeed(), 0);
    EXPECT_EQ(panel.GetColour(), 0xFF000000u);
    EXPECT_EQ(panel.GetEditText(1), "");
    EXPECT_EQ(panel.GetPresetColour(0), 0u);
    EXPECT_FALSE(panel.GetMulticolour());
    EXPECT_EQ(panel.GetAudioPresetColour(0), 0u);
    EXPECT_EQ(panel.GetAudioPaletteColour(), 0xFF000000u);
    EXPECT_EQ(panel.GetAudioEditText(0), "");
    profiles::AudioLightRecord audio;
    EXPECT_FALSE(panel.ShowAudioLightRecord(0, 0, 1));
    EXPECT_FALSE(panel.GetAudioLightRecord(true, audio));
    // Operations on missing controls do nothing.
    panel.SetDeviceKind(1);
    panel.FillModeList(ModeNames(3), {1, 1, 1}, 4, 4);
    panel.ShowLightRecord(Record(29, 4, 4, 1, 1, 9, 9, 9));
    panel.SetSameModeAllowed(true);
    EXPECT_EQ(panel.GetDeviceKind(), 1);
}

TEST(LightPanel, TheSkinLayoutHasEveryNamedControl) {
    PanelPage page(1);
    ASSERT_NE(page.panel, nullptr);
    struct Named {
        const char* name;
        const char* interface;
    };
    const Named kControls[] = {
        {"light_combo_modeSelect", "Combo"},
        {"light_combo_custommodeSelect", "Combo"},
        {"light_combo_ZZCCmodeSelect", "Combo"},
        {"light_combo_audiomodeSelect", "Combo"},
        {"deng_light_slider", "Slider"},
        {"deng_speed_slider", "Slider"},
        {"deng_Color_Pallet", "ColorPalette"},
        {"deng_edit_R", "Edit"},
        {"deng_edit_G", "Edit"},
        {"deng_edit_B", "Edit"},
        {"deng_colordp_btn", nullptr},
        {"color_option_0", nullptr},
        {"color_option_7", nullptr},
        {"deng_7color_check", "Option"},
        {"deng_FXL_check", "Option"},
        {"deng_FXR_check", "Option"},
        {"deng_same_mode", nullptr},
        {"deng_audioColor_Pallet", "ColorPalette"},
        {"deng_audioedit_R", "Edit"},
        {"deng_audioedit_G", "Edit"},
        {"deng_audioedit_B", "Edit"},
        {"deng_audiocolordp_btn", nullptr},
        {"audiocolor_option_0", nullptr},
        {"deng_7audiocolor_check", "Option"},
        {"audio_BkColor_check", "Option"},
        {"audio_FgColor_check", "Option"},
        {"lighteffect_layout", nullptr},
        {"deng_color_layout", nullptr},
        {"colorpallet_layout", nullptr},
        {"deng_light_layout", nullptr},
        {"deng_speed_layout", nullptr},
        {"deng_fx_layout", nullptr},
        {"light_color_layout", nullptr},
        {"light_audiocolor_layout", nullptr},
        {"audiocolorpallet_layout", nullptr},
        {"lightcustom_layout", nullptr},
        {"light_combo_ZZCCmodeSelectLayout", nullptr},
        {"light_combo_AudiomodeSelectLayout", nullptr},
        {"light_color_tablayout", "TabLayout"},
        {"music_setting_btn", nullptr},
    };
    // Every name must resolve. The interface is checked only where one is given, because plain
    // layouts and buttons have no particular interface.
    for (const Named& n : kControls) {
        CControlUI* c = page.panel->FindControl(n.name);
        ASSERT_NE(c, nullptr) << n.name;
        if (n.interface) {
            EXPECT_NE(c->GetInterface(n.interface), nullptr) << n.name;
        }
    }
    // The colour tab layout holds exactly two pages, so the colour page index is 0 or 1.
    EXPECT_EQ(page.Find<CTabLayoutUI>("light_color_tablayout")->GetCount(), 2);
    // Preset buttons carry their colours.
    EXPECT_EQ(page.panel->GetPresetColour(0), 0xFFFF0000u);
    EXPECT_NE(page.panel->GetAudioPresetColour(3), 0u);
}

TEST(LightPanel, FillAndShowSetControlsWithoutNotifications) {
    PanelPage page(1);
    ASSERT_NE(page.panel, nullptr);
    Counter counter;
    page.pm.AddNotifier(&counter);
    std::vector<int> visible(31, 1);
    // Hiding mode 2 keeps its item in the combo. The count stays at 31 and the later indexes still
    // match the mode numbers.
    visible[2] = 0;
    page.panel->FillModeList(ModeNames(31), visible, 4, 4);
    auto* combo = page.Find<CComboUI>("light_combo_modeSelect");
    ASSERT_EQ(combo->GetCount(), 31);
    // A hidden mode keeps its index: the modes after it keep theirs.
    EXPECT_FALSE(combo->GetItemAt(2)->IsVisible());
    EXPECT_EQ(combo->GetItemAt(3)->GetUserData(), "light_mode_kb_3");
    EXPECT_EQ(page.Find<CSliderUI>("deng_speed_slider")->GetMaxValue(), 4);

    // This keyboard record is in mode 29 with sub-mode 2 and fx 0, so the right-hand direction is
    // selected.
    page.panel->ShowLightRecord(Record(29, 3, 2, 0, 1, 10, 20, 30, 2));
    EXPECT_EQ(page.panel->GetMode(), 29);
    EXPECT_EQ(page.panel->GetBrightness(), 3);
    EXPECT_EQ(page.panel->GetSpeed(), 2);
    EXPECT_EQ(page.panel->GetEditText(0), "10");
    EXPECT_EQ(page.panel->GetEditText(2), "30");
    EXPECT_EQ(page.panel->GetColour(), lighting::MakeArgb(10, 20, 30));
    EXPECT_EQ(page.Find<CControlUI>("deng_colordp_btn")->GetBkColor(), MakeArgb(10, 20, 30));
    EXPECT_TRUE(page.panel->GetMulticolour());
    EXPECT_EQ(page.panel->GetSubMode(), 2);
    EXPECT_FALSE(page.Find<COptionUI>("deng_FXL_check")->IsSelected());
    EXPECT_TRUE(page.Find<COptionUI>("deng_FXR_check")->IsSelected());
    // Keyboard mode 29: speed hidden, audio mode shown, audio colour page.
    EXPECT_FALSE(page.panel->FindControl("deng_speed_layout")->IsVisible());
    EXPECT_TRUE(page.panel->FindControl("light_combo_AudiomodeSelectLayout")->IsVisible());
    EXPECT_EQ(page.Find<CTabLayoutUI>("light_color_tablayout")->GetCurSel(), 1);

    // Keyboard mode 4 disables multicolour and the colour layout, shows speed again and returns to
    // colour page 0.
    page.panel->SetMode(4);
    EXPECT_FALSE(page.panel->FindControl("deng_color_layout")->IsEnabled());
    EXPECT_FALSE(page.panel->FindControl("deng_7color_check")->IsEnabled());
    EXPECT_TRUE(page.panel->FindControl("deng_speed_layout")->IsVisible());
    EXPECT_EQ(page.Find<CTabLayoutUI>("light_color_tablayout")->GetCurSel(), 0);
    page.panel->SetMode(18);
    EXPECT_EQ(page.panel->FindControl("deng_FXL_check")->GetRawText(),
              "light_set_outside_to_inside_text");
    EXPECT_EQ(counter.count, 0);
}

// On a pad the button shows only in modes 1 to 4 and 8, and only while same-mode is allowed.
// Withdrawing the allowance hides it even in mode 8.
TEST(LightPanel, SameModeButtonShowsForAPadOnlyWhileAllowed) {
    PanelPage page(3);
    ASSERT_NE(page.panel, nullptr);
    page.panel->FillModeList(ModeNames(9), std::vector<int>(9, 1), 4, 4);
    CControlUI* same = page.panel->FindControl("deng_same_mode");
    page.panel->SetMode(1);
    EXPECT_FALSE(same->IsVisible());
    page.panel->SetSameModeAllowed(true);
    EXPECT_TRUE(same->IsVisible());
    page.panel->SetMode(0);
    EXPECT_FALSE(same->IsVisible());
    page.panel->SetMode(8);
    EXPECT_TRUE(same->IsVisible());
    page.panel->SetSameModeAllowed(false);
    EXPECT_FALSE(same->IsVisible());
}

TEST(LightPanel, AudioRecordShowsTheEditedSideAndReadsBack) {
    PanelPage page(1);
    ASSERT_NE(page.panel, nullptr);
    profiles::AudioLightRecord a;
    a.audioMode = 1;
    a.bkRed = 1, a.bkGreen = 2, a.bkBlue = 3;
    a.fgRed = 200, a.fgGreen = 100, a.fgBlue = 50;
    a.multiColor = 1;
    a.colorType = 1;
    auto w = profiles::PackAudioRecord(a);
    // colorType 1 selects the foreground option. The edits, palette and preview button then show
    // the foreground colour, and multicolour is enabled.
    ASSERT_TRUE(page.panel->ShowAudioLightRecord(w[0], w[1], w[2]));
    auto* fore = page.Find<COptionUI>("audio_FgColor_check");
    auto* back = page.Find<COptionUI>("audio_BkColor_check");
    auto* multi = page.Find<COptionUI>("deng_7audiocolor_check");
    EXPECT_TRUE(fore->IsSelected());
    EXPECT_FALSE(back->IsSelected());
    EXPECT_TRUE(multi->IsEnabled());
    EXPECT_TRUE(multi->IsSelected());
    EXPECT_EQ(page.panel->GetAudioEditText(0), "200");
    EXPECT_EQ(page.panel->GetAudioPaletteColour(), MakeArgb(200, 100, 50));
    EXPECT_EQ(page.Find<CControlUI>("deng_audiocolordp_btn")->GetBkColor(), MakeArgb(200, 100, 50));
    EXPECT_TRUE(page.panel->FindControl("light_audiocolor_layout")->IsEnabled());

    // The user picks the background side: byte 8 turns 0; without take-colour
    // the colours stay.
    back->Selected(true, false);
    profiles::AudioLightRecord read;
    ASSERT_TRUE(page.panel->GetAudioLightRecord(false, read));
    EXPECT_EQ(read.colorType, 0);
    EXPECT_EQ(read.bkRed, 1);
    EXPECT_EQ(read.fgRed, 200);
    // With take-colour the preview goes into the side being edited.
    page.Find<CControlUI>("deng_audiocolordp_btn")->SetBkColor(MakeArgb(7, 8, 9));
    // With take-colour the preview colour goes into the background, the side being edited, and
    // leaves the foreground at 200.
    ASSERT_TRUE(page.panel->GetAudioLightRecord(true, read));
    EXPECT_EQ(read.bkRed, 7);
    EXPECT_EQ(read.bkBlue, 9);
    EXPECT_EQ(read.fgRed, 200);

    // Showing the background side disables multicolour; audio mode 3
    // disables the audio colour layouts.
    w = profiles::PackAudioRecord(read);
    // The low byte of the first packed word is replaced with 3, the audio mode that disables the
    // audio colour layouts.
    w[0] = (w[0] & ~0xFFu) | 3;
    ASSERT_TRUE(page.panel->ShowAudioLightRecord(w[0], w[1], w[2]));
    EXPECT_FALSE(multi->IsEnabled());
    EXPECT_EQ(page.panel->GetAudioEditText(1), "8");
    EXPECT_FALSE(page.panel->FindControl("light_audiocolor_layout")->IsEnabled());
    EXPECT_FALSE(page.panel->FindControl("audiocolorpallet_layout")->IsEnabled());
    // The edit index runs 0..2, and index 3 answers an empty text.
    EXPECT_EQ(page.panel->GetAudioEditText(3), "");
}

TEST(LightPanel, EachModeShowsTheGroupsItUsesAndOnlyColumnsWithSomethingInThem) {
    struct Case {
        int kind;
        int mode;
        const char* shown; // Brightness Speed Direction Multi Colour Palette, then the two columns
    };
    const Case cases[] = {
        {2, 0, "YYYYYY YY"},  // mouse wave: everything
        {2, 3, "YNNNYY YY"},  // steady: brightness and colour
        {2, 9, "YNNNYY YY"},  // user effect: the colour the lights take
        {2, 10, "NNNNNN NN"}, // off: only the effect list
        {2, 11, "YNYYNN YY"}, // music: the music colours' page of the column
        {1, 4, "YYNNNN YN"},  // keyboard: no colour at all, the column goes
        {3, 5, "NNNNNN NN"},  // pad: only the effect list
    };
    // A fresh page for each case, so no visibility is carried over from an earlier mode.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.mode));
        PanelPage page(c.kind);
        ASSERT_NE(page.panel, nullptr);
        page.panel->FillModeList(ModeNames(31), std::vector<int>(31, 1), 4, 4);
        page.panel->SetMode(c.mode);
        // The null entry adds a space, which separates the six groups from the two column checks
        // in the expected strings.
        const char* names[] = {
            "deng_light_layout",  "deng_speed_layout",  "deng_fx_layout", "deng_7color_check",
            "deng_color_layout",  "colorpallet_layout", nullptr,          "light_param_layout",
            "light_colour_column"};
        std::string shown;
        for (const char* name : names)
            shown += !name ? ' ' : page.panel->FindControl(name)->IsVisible() ? 'Y' : 'N';
        EXPECT_EQ(shown, c.shown);
    }
}

// SetReleased swaps which of the two layouts is visible, and IsReleased reports the flag. Clearing
// it restores the controls.
TEST(LightPanel, ReleasedItShowsItsNoteInsteadOfTheControls) {
    PanelPage page(2);
    ASSERT_NE(page.panel, nullptr);
    CControlUI* controls = page.panel->FindControl("light_set_root");
    CControlUI* note = page.panel->FindControl("light_released_layout");
    ASSERT_NE(controls, nullptr);
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(controls->IsVisible());
    EXPECT_FALSE(note->IsVisible());
    page.panel->SetReleased(true);
    EXPECT_FALSE(controls->IsVisible());
    EXPECT_TRUE(note->IsVisible());
    EXPECT_TRUE(page.panel->IsReleased());
    page.panel->SetReleased(false);
    EXPECT_TRUE(controls->IsVisible());
    EXPECT_FALSE(note->IsVisible());
}
