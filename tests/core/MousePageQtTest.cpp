// The mouse page as a user finds it, with real clicks and keys on the Qt
// widgets of the main window: the lighting effects show the controls they
// use, the picture's keys and lights answer, releasing the lighting shows
// in the window, the profile combo follows what the profile buttons do, and
// a mouse that refuses its writes is told once per action.

#include "EmulatedHome.h"
#include "QtWindowFixture.h"
#include "common/JsonFile.h"
#include "devices/CVanterUSBDevice.h"
#include "link/CDeviceLink.h"
#include "profiles/CBasicProfiledata.h"
#include "sim/FaultPlan.h"
#include "ui/CColorPaletteUI.h"
#include "ui/CDeviceKeyButtonUI.h"
#include "ui/COptionUI.h"
#include "ui/CTabLayoutUI.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace zorvek::core::test {
namespace {

using namespace DuiLib;

// Mouse lighting modes (the mouse's list of the default data).
constexpr int kWave = 0;
constexpr int kSteady = 3;
constexpr int kUserEffect = 9;
constexpr int kOff = 10;
constexpr int kMusic = 11;

struct MousePageQt : QtWindowFixture {
    bool Shown(const char* name) { return Widget(name) != nullptr; }
    CDeviceKeyButtonUI* Light(int n) {
        return FindAs<CDeviceKeyButtonUI>("light_" + std::to_string(n));
    }
    bool Lit(int n, uint8_t r, uint8_t g, uint8_t b) {
        CDeviceKeyButtonUI* light = Light(n);
        return light && light->IsLightOn() && light->GetLightAlpha() > 0 &&
               light->GetLightColour() == CDeviceKeyButtonUI::MakeLightWord(r, g, b);
    }
    bool Dark(int n) {
        CDeviceKeyButtonUI* light = Light(n);
        return light && (!light->IsLightOn() || light->GetLightAlpha() == 0);
    }
    int FunctionPage() {
        auto* tabs = FindAs<CTabLayoutUI>("device_function_switch");
        return tabs ? tabs->GetCurSel() : -1;
    }
};

TEST_F(MousePageQt, EachEffectShowsExactlyTheControlsItUses) {
    struct Case {
        int mode;
        bool brightness, speed, direction, multicolour, palette, edits;
    };
    const Case cases[] = {
        {kWave, true, true, true, true, true, true},
        {kSteady, true, false, false, false, true, true},
        {kOff, false, false, false, false, false, false},
        {kUserEffect, true, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ChooseItem("light_combo_modeSelect", c.mode);
        EXPECT_TRUE(RunUntil([&] {
            return Shown("deng_light_slider") == c.brightness &&
                   Shown("deng_speed_slider") == c.speed &&
                   Shown("deng_FXL_check") == c.direction &&
                   Shown("deng_7color_check") == c.multicolour &&
                   Shown("deng_Color_Pallet") == c.palette && Shown("deng_edit_G") == c.edits;
        }));
        EXPECT_TRUE(Shown("light_combo_modeSelect"));
    }
    // Music: the music colours, on a picker that is not black.
    ChooseItem("light_combo_modeSelect", kMusic);
    ASSERT_TRUE(RunUntil([&] { return Shown("deng_audioColor_Pallet"); }));
    EXPECT_FALSE(Shown("deng_speed_slider"));
    EXPECT_FALSE(Shown("deng_Color_Pallet"));
    EXPECT_TRUE(Shown("light_combo_audiomodeSelect"));
    EXPECT_NE(FindAs<CColorPaletteUI>("deng_audioColor_Pallet")->GetSelectColor(), 0xFF000000u);
}

TEST_F(MousePageQt, InTheUserEffectTheClickedLightsTakeThePickedColour) {
    ChooseItem("light_combo_modeSelect", kUserEffect);
    ASSERT_TRUE(RunUntil([&] { return Dark(3) && Dark(4); }));
    Click("color_option_5"); // blue
    Click("light_3");
    EXPECT_TRUE(RunUntil([&] { return Lit(3, 0, 0, 255); }));
    Click("color_option_3"); // green
    Click("light_4");
    EXPECT_TRUE(RunUntil([&] { return Lit(4, 0, 255, 0); }));
    EXPECT_TRUE(Lit(3, 0, 0, 255));
    // A light clicked again in its own colour goes dark.
    Click("light_4");
    EXPECT_TRUE(RunUntil([&] { return Dark(4); }));
    EXPECT_TRUE(Lit(3, 0, 0, 255));
    // The colours are the profile's: another effect and back keeps them.
    ChooseItem("light_combo_modeSelect", kSteady);
    ChooseItem("light_combo_modeSelect", kUserEffect);
    EXPECT_TRUE(RunUntil([&] { return Lit(3, 0, 255, 0) || Lit(3, 0, 0, 255); }));
    // In another effect a click changes no light's colour.
    ChooseItem("light_combo_modeSelect", kSteady);
    Click("light_5");
    ChooseItem("light_combo_modeSelect", kUserEffect);
    EXPECT_TRUE(RunUntil([&] { return Lit(3, 0, 0, 255); }));
    EXPECT_TRUE(Dark(5));
}

TEST_F(MousePageQt, AKeyOfThePictureOpensTheKeysPageOnIt) {
    ASSERT_EQ(FunctionPage(), 0);
    Click("key_2");
    EXPECT_TRUE(RunUntil([&] { return FunctionPage() == 1; }));
    EXPECT_EQ(FindAs<CDeviceKeyButtonUI>("key_2")->GetKeySelected(), 1);
    EXPECT_EQ(FindAs<CDeviceKeyButtonUI>("key_0")->GetKeySelected(), 0);
    EXPECT_TRUE(FindAs<COptionUI>("key_Op_tab")->IsSelected());
}

TEST_F(MousePageQt, ReleasedLightingShowsNoLightsAndTakesNoChanges) {
    ChooseItem("light_combo_modeSelect", kSteady);
    ASSERT_TRUE(RunUntil([&] { return !Dark(0); }));
    Click("control_light_status");
    EXPECT_TRUE(RunUntil([&] { return !m_wnd->LightControl() && Dark(0); }));
    EXPECT_TRUE(Shown("light_released_text"));
    EXPECT_FALSE(Shown("light_combo_modeSelect"));
    EXPECT_FALSE(Shown("deng_light_slider"));
    Click("control_light_status");
    EXPECT_TRUE(RunUntil([&] { return m_wnd->LightControl() && !Dark(0); }));
    EXPECT_TRUE(Shown("light_combo_modeSelect"));
    EXPECT_FALSE(Shown("light_released_text"));
}

TEST_F(MousePageQt, TheProfileComboShowsAddedAndRenamedProfiles) {
    CProfileCommands::Hooks hooks;
    std::vector<std::string> shown;
    hooks.confirm = [](const std::string&) { return true; };
    hooks.showKey = [&](const std::string& key) { shown.push_back(key); };
    m_wnd->ProfileCommands().SetHooks(std::move(hooks));
    auto* combo = qobject_cast<QComboBox*>(Widget("device_profile_combo"));
    ASSERT_NE(combo, nullptr);

    // The only profile stays, and the user is told.
    Click("profile_fun_spread_btn");
    Click("device_sub_btn");
    EXPECT_EQ(shown, std::vector<std::string>{"data_last_profile_text"});
    EXPECT_EQ(combo->count(), 1);

    Click("device_add_btn");
    EXPECT_TRUE(RunUntil([&] { return combo->count() == 2 && combo->currentIndex() == 1; }));
    EXPECT_EQ(combo->currentText(), "Profile 2");
    CVanterUSBDevice* mouse = m_wnd->Devices().CurrentDevice();
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->GetProfileName(), "Profile 2");

    // Enter in the name edit renames, as the save button does.
    auto* edit = qobject_cast<QLineEdit*>(Widget("device_profile_name_edit"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "Evening");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(RunUntil([&] { return combo->currentText() == "Evening"; }));
    EXPECT_EQ(combo->itemText(0), "Profile 1");
    EXPECT_EQ(mouse->GetProfileName(), "Evening");
}

// Keys held on a slider write once per step; a mouse that refuses every
// write is told once for them, not once a step.
TEST_F(MousePageQt, AMouseThatRefusesItsWritesIsToldOncePerSliderNotPerStep) {
    std::vector<std::string> told;
    CMainWnd::Hooks hooks;
    hooks.showMessage = [&](const std::string& text) { told.push_back(text); };
    m_wnd->SetHooks(std::move(hooks));
    sim::FaultRule refuse;
    refuse.kind = sim::FaultKind::Status;
    refuse.command = link::CMD_WRITE_PARAMS;
    refuse.count = sim::FaultRule::kForever;
    m_sim.Emulator(sim::SimAttachment::Mouse).AddFault(refuse);
    CVanterUSBDevice* mouse = m_wnd->Devices().CurrentDevice();
    ASSERT_NE(mouse, nullptr);
    auto brightness = [&] {
        Json::Value profile = json::LoadJsonFile(mouse->ProfileData()->GetProfilePath());
        return profile["Device"][0]["LightInfo"]["Light"].asInt();
    };
    ASSERT_EQ(brightness(), 4);
    QWidget* slider = Widget("deng_light_slider");
    ASSERT_NE(slider, nullptr);
    slider->setFocus();
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(slider, Qt::Key_Left);
    // Each step was stored (and refused by the mouse).
    EXPECT_TRUE(RunUntil([&] { return brightness() == 1; }));
    SettleWrites(*m_wnd);
    EXPECT_EQ(told.size(), 1u);
}

} // namespace
} // namespace zorvek::core::test
