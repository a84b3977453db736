/*
 * Exercises the colour palette window end to end. Each test opens the window through the static
 * PickColour call inside a modal loop and drives its controls by name through Driver. It then
 * checks both what the call returned and what was saved to the user's colour option file.
 * RunPalette wraps the open call and collects the result into an Outcome. ColorSelectWndTest adds
 * a check that no window is left registered as open, while PaletteFixture supplies an empty user
 * data root and the captured log, so each test starts without a user file.
 */
#include "PaletteTestSupport.h"
#include "lighting/palette/CColorSelectWnd.h"
#include "tests/lighting/ModalScript.h"
#include "ui/CColorPaletteUI.h"
#include "ui/CContainerUI.h"
#include "ui/CEditUI.h"
#include "ui/COptionUI.h"
#include "ui/CUiBackend.h"

#include <functional>
#include <memory>

using namespace DuiLib;
using namespace zorvek::lighting;
using palettetest::PaletteFixture;

namespace {

// Drives the open palette window the way a user does.
struct Driver {
    // Borrowed from the modal script for one script call only, so a Driver must not outlive the
    // script that received it.
    CColorSelectWnd& wnd;

    template <typename T = CControlUI>
    T* Find(const std::string& name) {
        // Looks a control up by its layout name. The dynamic_cast yields null both when no control
        // has that name and when the control has another type, so callers that dereference the
        // result must know the control exists.
        return dynamic_cast<T*>(wnd.GetPaintManager().FindControl(name));
    }
    void Click(const std::string& name) {
        CControlUI* control = Find(name);
        ASSERT_NE(control, nullptr) << name;
        // Activate stands in for a mouse click, so the window reacts as it would to the user
        // pressing the control.
        control->Activate();
    }
    // Types into an edit and leaves it.
    void Type(const std::string& name, const std::string& text) {
        auto* edit = Find<CEditUI>(name);
        ASSERT_NE(edit, nullptr) << name;
        // Clearing first makes the typed text replace the old value rather than append to it.
        edit->SetText("");
        edit->UserInput(text);
        // The kill-focus event is what makes the window take the typed value; the clamped and
        // rewritten texts that tests read after Type come from this step.
        TEventUI leave;
        leave.Type = UIEVENT_KILLFOCUS;
        edit->Event(leave);
    }
    // Picks the top-left corner of the palette's field (full hue 0).
    void PickPalette() {
        auto* palette = Find<CColorPaletteUI>("Pallet");
        ASSERT_NE(palette, nullptr);
        // The pick point is the control's own top-left position.
        // PaletteAndEditsStoreIntoTheSelectedFavouriteOnly expects this point to give 0xFFFF0000.
        palette->PickAt({palette->GetPos().left, palette->GetPos().top});
    }
    // Find's result is not checked here, so the named control must exist.
    std::string Text(const std::string& name) { return Find(name)->GetText(); }
    std::vector<std::string> Edits() {
        // Always in r, g, b order, matching the expected vectors in the tests.
        return {Text("color_edit_r"), Text("color_edit_g"), Text("color_edit_b")};
    }
    COptionUI* Favourite(int i) {
        return Find<COptionUI>("collect_color_option_" + std::to_string(i));
    }
    COptionUI* Preset(int i) { return Find<COptionUI>("color_option_" + std::to_string(i)); }
    // The preview button carries the current colour as its background colour and, in multicolour
    // mode, an image read by PreviewImage.
    uint32_t PreviewColour() { return Find("color_show_btn")->GetBkColor(); }
    const std::string& PreviewImage() { return Find("color_show_btn")->GetBkImage(); }
};

// picked is PickColour's return value; colour is the out parameter it writes.
struct Outcome {
    bool picked = false;
    uint32_t colour = 0;
};

// Opens the palette as the main window does and runs script inside its
// modal loop once the window is initialised. A window the script leaves
// open is cancelled.
Outcome RunPalette(int scale, uint32_t current, std::function<void(Driver&)> script) {
    Outcome outcome;
    // A sentinel: OnlyOkDeliversAColour expects it to survive every close without OK, which shows
    // PickColour left its out parameter untouched.
    outcome.colour = 0xDEADBEEF;
    // The first lambda opens the window and blocks in its loop. The second runs the script once
    // the window is initialised. kResultCancel is the result the helper uses to end a window the
    // script left open.
    outcome.picked = lightingtest::RunModalScript<CColorSelectWnd, bool>(
        [&] { return CColorSelectWnd::PickColour(nullptr, scale, current, outcome.colour); },
        [script](CColorSelectWnd& wnd) {
            Driver driver{wnd};
            script(driver);
        },
        CColorSelectWnd::kResultCancel);
    return outcome;
}

struct ColorSelectWndTest : PaletteFixture {
    void TearDown() override {
        // Each test must end with the window closed. A window still registered as open makes
        // further PickColour calls return false, as ScaleRuleCaptionAndOneWindowAtATime shows.
        EXPECT_EQ(CColorSelectWnd::GetOpen(), nullptr);
        PaletteFixture::TearDown();
    }
};

// Its channels are r 0x10 = 16, g 0x20 = 32 and b 0x30 = 48, the texts the edits show on opening.
constexpr uint32_t kStart = 0xFF102030u;

} // namespace

TEST_F(ColorSelectWndTest, ColourEditsClampAndRewrite) {
    struct Case {
        const char* edit;
        const char* typed;
        uint32_t colour;
        std::vector<std::string> shown; // r, g, b after leaving the edit
    };
    // Each row types into one edit and expects the resulting ARGB colour and all three edit texts.
    // "300" clamps blue to 255 (0xFF) and an empty green becomes 0. "0255" keeps only "025",
    // giving green 25 = 0x19, while the edit still shows the leading zero.
    const Case cases[] = {
        {"color_edit_b", "300", 0xFF1020FFu, {"16", "32", "255"}},
        {"color_edit_g", "", 0xFF100030u, {"16", "0", "48"}},
        {"color_edit_r", "7", 0xFF072030u, {"7", "32", "48"}},
        {"color_edit_r", "255", 0xFFFF2030u, {"255", "32", "48"}},
        {"color_edit_g", "0255", 0xFF101930u, {"16", "025", "48"}}, // three digits at most
    };
    for (const Case& c : cases) {
        // Captured inside the script because the window and its controls are gone once RunPalette
        // returns.
        std::vector<std::string> shown;
        uint32_t palette = 0;
        Outcome outcome = RunPalette(96, kStart, [&](Driver& d) {
            EXPECT_EQ(d.Edits(), (std::vector<std::string>{"16", "32", "48"}));
            d.Type(c.edit, c.typed);
            shown = d.Edits();
            // The palette control must follow an edit too, not only the preview and the result.
            palette = d.Find<CColorPaletteUI>("Pallet")->GetSelectColor();
            d.Click("okbtn");
        });
        EXPECT_TRUE(outcome.picked) << c.edit << " " << c.typed;
        EXPECT_EQ(outcome.colour, c.colour) << c.edit << " " << c.typed;
        EXPECT_EQ(shown, c.shown) << c.edit << " " << c.typed;
        EXPECT_EQ(palette, c.colour) << c.edit << " " << c.typed;
    }
}

TEST_F(ColorSelectWndTest, PresetFillsTheSelectedFavouriteWhichComesBackAfterReopening) {
    Outcome first = RunPalette(96, kStart, [](Driver& d) {
        d.Click("collect_color_option_3"); // empty: only selected
        EXPECT_EQ(d.wnd.GetSelectedFavourite(), 3);
        // An empty favourite only becomes selected; the preview keeps the start colour.
        EXPECT_EQ(d.PreviewColour(), kStart);
        // Preset 1 is green 0xFF00FF00. With favourite 3 selected, the preset's colour is also
        // copied into that slot.
        d.Click("color_option_1");
        COptionUI* favourite = d.Favourite(3);
        EXPECT_EQ(favourite->GetBkColor(), 0xFF00FF00u);
        EXPECT_EQ(favourite->GetSelectedBkColor(), 0xFF00FF00u);
        // UserData "1" marks a slot as filled, and a filled slot drops its border. Empty slots are
        // white with border 1, as the reopened window shows for slot 4.
        EXPECT_EQ(favourite->GetUserData(), "1");
        EXPECT_EQ(favourite->GetBorderSize(), 0);
        EXPECT_EQ(d.Edits(), (std::vector<std::string>{"0", "255", "0"}));
        d.Click("okbtn");
    });
    EXPECT_TRUE(first.picked);
    EXPECT_EQ(first.colour, 0xFF00FF00u);
    // OK saved the favourite's colour as an uppercase ARGB hex string with its filled mark,
    // together with both selected indices.
    const Json::Value info = UserDoc()["coloroptioninfo"];
    EXPECT_EQ(info["palletDialogcollectcoloroption"][3]["color"].asString(), "FF00FF00");
    EXPECT_EQ(info["palletDialogcollectcoloroption"][3]["UserData"].asString(), "1");
    EXPECT_EQ(info["palletDialogcollectcoloroption_selectitem"].asInt(), 3);
    EXPECT_EQ(info["palletDialogcoloroption_selectitem"].asInt(), 1);

    // Reopened for another stage: the favourite is there, nothing selected;
    // choosing it and pressing OK returns its colour, not the stage's.
    Outcome second = RunPalette(96, 0xFF0000FFu, [](Driver& d) {
        // Favourite selection is not restored on reopening, while the preset selection is.
        EXPECT_EQ(d.wnd.GetSelectedFavourite(), -1);
        EXPECT_EQ(d.wnd.GetSelectedPreset(), 1);
        for (int i = 0; i < CColorSelectWnd::kSlots; ++i)
            EXPECT_FALSE(d.Favourite(i)->IsSelected()) << i;
        EXPECT_EQ(d.Favourite(3)->GetBkColor(), 0xFF00FF00u);
        EXPECT_EQ(d.Favourite(3)->GetBorderSize(), 0);
        EXPECT_EQ(d.Favourite(4)->GetBkColor(), 0xFFFFFFFFu);
        EXPECT_EQ(d.Favourite(4)->GetBorderSize(), 1);
        // Clicking a filled favourite loads its colour into the preview, the palette and the
        // edits. OK then returns that colour instead of the opening 0xFF0000FF.
        d.Click("collect_color_option_3");
        EXPECT_EQ(d.PreviewColour(), 0xFF00FF00u);
        EXPECT_EQ(d.Find<CColorPaletteUI>("Pallet")->GetSelectColor(), 0xFF00FF00u);
        EXPECT_EQ(d.Edits(), (std::vector<std::string>{"0", "255", "0"}));
        d.Click("okbtn");
    });
    EXPECT_TRUE(second.picked);
    EXPECT_EQ(second.colour, 0xFF00FF00u);
}

TEST_F(ColorSelectWndTest, PaletteAndEditsStoreIntoTheSelectedFavouriteOnly) {
    RunPalette(96, 0xFF0000FFu, [](Driver& d) {
        d.PickPalette(); // no favourite selected: none changes
        // The top-left of the field is full red, and it becomes the current colour even with no
        // favourite selected.
        EXPECT_EQ(d.wnd.GetCurrentColour(), 0xFFFF0000u);
        EXPECT_EQ(d.PreviewColour(), 0xFFFF0000u);
        EXPECT_EQ(d.Edits(), (std::vector<std::string>{"255", "0", "0"}));
        // With no favourite selected, the pick marked no slot as filled.
        for (int i = 0; i < CColorSelectWnd::kSlots; ++i)
            EXPECT_NE(d.Favourite(i)->GetUserData(), "1") << i;

        d.Click("collect_color_option_7");
        // With favourite 7 selected, green 128 (0x80) on the red base gives 0xFFFF8000, stored
        // straight into that slot.
        d.Type("color_edit_g", "128");
        EXPECT_EQ(d.Favourite(7)->GetBkColor(), 0xFFFF8000u);
        // A palette pick overwrites the same selected slot.
        d.PickPalette();
        EXPECT_EQ(d.Favourite(7)->GetBkColor(), 0xFFFF0000u);
        EXPECT_EQ(d.Favourite(7)->GetUserData(), "1");
        // Closing without OK still leaves favourite 7 saved in the user file.
        d.Click("closebtn");
    });
    const Json::Value favourites = UserDoc()["coloroptioninfo"]["palletDialogcollectcoloroption"];
    EXPECT_EQ(favourites[7]["color"].asString(), "FFFF0000");
    // Slot 6 stays unmarked, because only the selected slot is written.
    EXPECT_EQ(favourites[6]["UserData"].asString(), "");
}

TEST_F(ColorSelectWndTest, MulticolourChangesOnlyThePreviewPicture) {
    Outcome outcome = RunPalette(96, kStart, [](Driver& d) {
        // Opened for a DPI stage: multicolour is not offered.
        EXPECT_FALSE(d.Find("7color")->IsEnabled());
        EXPECT_FALSE(d.Find("7color_layout")->IsOwnVisible());
        // The test enables and shows the option itself so the toggle can be exercised even on a
        // DPI stage.
        d.Find("7color")->SetEnabled(true);
        d.Find("7color_layout")->SetVisible(true);
        // Selecting multicolour sets the preview's background image; deselecting it clears the
        // image.
        d.Click("7color");
        EXPECT_TRUE(d.wnd.IsMulticolour());
        EXPECT_EQ(d.PreviewImage(), CColorSelectWnd::kMulticolourImage);
        d.Click("7color");
        EXPECT_FALSE(d.wnd.IsMulticolour());
        EXPECT_EQ(d.PreviewImage(), "");
        // Turned on a third time, neither the preview colour nor the edits change, and OK still
        // returns kStart. Multicolour alters only the picture, not the delivered colour.
        d.Click("7color");
        EXPECT_EQ(d.PreviewColour(), kStart);
        EXPECT_EQ(d.Edits(), (std::vector<std::string>{"16", "32", "48"}));
        d.Click("okbtn");
    });
    EXPECT_TRUE(outcome.picked);
    EXPECT_EQ(outcome.colour, kStart);

    // Any colour change turns multicolour off again.
    RunPalette(96, kStart, [](Driver& d) {
        d.Find("7color")->SetEnabled(true);
        d.Find("7color_layout")->SetVisible(true);
        d.Click("7color");
        EXPECT_TRUE(d.wnd.IsMulticolour());
        // Typing into an edit counts as a colour change. The window is left open here, so
        // RunPalette cancels it.
        d.Type("color_edit_r", "1");
        EXPECT_FALSE(d.wnd.IsMulticolour());
        EXPECT_FALSE(d.Find<COptionUI>("7color")->IsSelected());
        EXPECT_EQ(d.PreviewImage(), "");
    });
}

TEST_F(ColorSelectWndTest, OnlyOkDeliversAColour) {
    struct Case {
        const char* action;
        bool picked;
    };
    // Preset 2 is 0xFF0000FF, the colour expected only from okbtn. "okbtn without palette"
    // detaches the palette control first and expects OK to deliver nothing.
    for (const Case& c : {Case{"okbtn", true}, Case{"closebtn", false}, Case{"laterbtn", false},
                          Case{"title-bar close", false}, Case{"okbtn without palette", false}}) {
        const std::string action = c.action;
        Outcome outcome = RunPalette(96, kStart, [&](Driver& d) {
            d.Click("color_option_2");
            if (action == "title-bar close") {
                // The system close command a title-bar close sends; it ends the window without a
                // colour.
                d.wnd.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
            } else if (action == "okbtn without palette") {
                CControlUI* palette = d.Find("Pallet");
                // Removing the palette from its container before OK makes PickColour return false
                // and leave the sentinel in place.
                ASSERT_TRUE(dynamic_cast<CContainerUI*>(palette->GetParent())->Remove(palette));
                d.Click("okbtn");
            } else {
                d.Click(action);
            }
            // Every action, OK included, must have closed the window before the script returns.
            EXPECT_FALSE(d.wnd.IsWindow()) << action;
        });
        EXPECT_EQ(outcome.picked, c.picked) << action;
        EXPECT_EQ(outcome.colour, c.picked ? 0xFF0000FFu : 0xDEADBEEFu) << action;
    }
}

TEST_F(ColorSelectWndTest, ClickingTheSelectedPresetAgainTakesItsColourAgain) {
    Outcome outcome = RunPalette(96, kStart, [](Driver& d) {
        // Preset 0 is red 0xFFFF0000, so blue 200 = 0xC8 then gives 0xFFFF00C8.
        d.Click("color_option_0");
        d.Type("color_edit_b", "200");
        EXPECT_EQ(d.wnd.GetCurrentColour(), 0xFFFF00C8u);
        // Clicking the already selected preset reapplies its colour rather than being ignored.
        d.Click("color_option_0");
        EXPECT_EQ(d.wnd.GetCurrentColour(), 0xFFFF0000u);
        EXPECT_EQ(d.Edits(), (std::vector<std::string>{"255", "0", "0"}));
        d.Click("okbtn");
    });
    EXPECT_EQ(outcome.colour, 0xFFFF0000u);
}

TEST_F(ColorSelectWndTest, MissingUserFileComesFromTheDefaultAndPresetsSaveTheLayoutColours) {
    RunPalette(96, kStart, [](Driver& d) {
        // The user file already exists while the window is open, created from the default copy.
        EXPECT_TRUE(zorvek::json::FileExists(UserFile()));
        d.Click("color_option_5");
    });
    // The layout's preset colours are those of the default copy.
    Json::Value expected = zorvek::json::LoadJsonFile(DefaultFile());
    expected["coloroptioninfo"]["palletDialogcoloroption_selectitem"] = 5;
    EXPECT_EQ(UserDoc(), expected);
}

TEST_F(ColorSelectWndTest, HostileUserFileOpensWithUsableSlots) {
    // Mixes valid and broken entries: an out-of-range preset index, a favourite that is a bare
    // number, one whose colour is a number, and one with a colour but an empty filled mark.
    WriteUserFile(R"({"coloroptioninfo": {"palletDialogcoloroption_selectitem": 123456789,
        "palletDialogcollectcoloroption": [{"color": "FF112233", "UserData": "1"}, 3,
        {"color": 9, "UserData": "1"}, {"color": "FF445566", "UserData": ""}]}})");
    RunPalette(96, kStart, [](Driver& d) {
        // The out-of-range index falls back to the default preset.
        EXPECT_EQ(d.wnd.GetSelectedPreset(), ColorOptionFile::kDefaultPreset);
        EXPECT_EQ(d.Favourite(0)->GetBkColor(), 0xFF112233u);
        // A slot whose colour is not a string opens as an empty white slot.
        EXPECT_EQ(d.Favourite(2)->GetBkColor(), 0xFFFFFFFFu);
        EXPECT_EQ(d.Favourite(3)->GetBkColor(), 0xFFFFFFFFu); // stored but not marked filled
        EXPECT_EQ(d.Favourite(3)->GetUserData(), "");
    });
}

TEST_F(ColorSelectWndTest, ScaleRuleCaptionAndOneWindowAtATime) {
    struct Case {
        int scale;
        int used;
        bool error;
    };
    // Scales 144 and 48 are used as the DPI. Scales 100, 0 and 216 fall back to 96 and log the DPI
    // error line.
    for (const Case& c : {Case{100, 96, true}, Case{144, 144, false}, Case{0, 96, true},
                          Case{48, 48, false}, Case{216, 96, true}}) {
        // Cleared on each iteration because the fixture clears the log only once per test.
        palettetest::LogLines().clear();
        int dpi = 0;
        bool second = true;
        std::string caption;
        RunPalette(c.scale, kStart, [&](Driver& d) {
            dpi = d.wnd.GetPaintManager().GetDPI().GetDPI();
            caption = d.wnd.GetTitle();
            uint32_t unused = 0;
            // A second open request while this window is open returns false and does not replace
            // the registered window.
            second = CColorSelectWnd::PickColour(nullptr, 96, kStart, unused);
            EXPECT_EQ(CColorSelectWnd::GetOpen(), &d.wnd);
        });
        EXPECT_EQ(dpi, c.used) << c.scale;
        // The caption is the same for every scale.
        EXPECT_EQ(caption, "PalletDialog");
        EXPECT_FALSE(second);
        bool logged = false;
        for (const std::string& line : palettetest::LogLines())
            logged |= line == "SET_WND DPI SET ERROR";
        EXPECT_EQ(logged, c.error) << c.scale;
    }
}
