// The keyboard page as a user finds it, with real mouse input on the Qt
// widgets of the main window: a rubber band dragged over the picture chooses
// the lights that the custom colours then reach on the keyboard.

#include "QtWindowFixture.h"
#include "devices/keyboard/CVanterKeyboardDevice.h"
#include "ui/CDeviceKeyButtonUI.h"

#include <QTest>

namespace zorvek::core::test {
namespace {

using namespace DuiLib;

constexpr int kCustomColours = 20;

struct KeyboardPageQt : QtWindowFixture {
    void SetUp() override {
        m_plug = {sim::SimAttachment::Keyboard};
        QtWindowFixture::SetUp();
    }
    CVanterKeyboardDevice* Keyboard() {
        return dynamic_cast<CVanterKeyboardDevice*>(m_wnd->Devices().CurrentDevice());
    }
    // The middle of a key in the picture widget's coordinates.
    QPoint Centre(int key) {
        const DuiRect& panel = Find("SelectPanel")->GetPos();
        const DuiRect& rc = Find("key_" + std::to_string(key))->GetPos();
        return {(rc.left + rc.right) / 2 - panel.left, (rc.top + rc.bottom) / 2 - panel.top};
    }
    int Bottom(int key) {
        return Find("key_" + std::to_string(key))->GetPos().bottom -
               Find("SelectPanel")->GetPos().top;
    }
};

TEST_F(KeyboardPageQt, ARubberBandOverThePictureChoosesTheLightsForTheCustomColours) {
    CVanterKeyboardDevice* keyboard = Keyboard();
    ASSERT_NE(keyboard, nullptr);
    Click("keyboard_view_option_1");
    ChooseItem("light_combo_modeSelect", kCustomColours);
    ASSERT_TRUE(RunUntil([&] { return keyboard->GetLightRecord().selectItem == kCustomColours; }));
    Click("keyboard_view_option_0");
    ASSERT_TRUE(
        RunUntil([&] { return Widget("SelectPanel") && Widget("custom_bright_color_btn"); }));
    QWidget* picture = Widget("SelectPanel");
    // From the gap above W (between the digits and the letters) to the
    // middle of D: W, E, S and D.
    QPoint from(Centre(44).x(),
                (Bottom(24) + Find("key_44")->GetPos().top - Find("SelectPanel")->GetPos().top) /
                    2);
    QPoint to = Centre(66);
    QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(picture, (from + to) / 2);
    QTest::mouseMove(picture, to);
    QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, to);
    ASSERT_TRUE(RunUntil([&] { return !keyboard->Page().ChosenLights().empty(); }));
    EXPECT_EQ(keyboard->Page().ChosenLights(), (std::vector<int>{44, 45, 65, 66}));
    EXPECT_EQ(FindAs<CDeviceKeyButtonUI>("light_44")->GetKeySetMarkHidden(), 0);
    // The light colour (as the palette gives it) reaches the chosen keys on
    // the keyboard, the off colour the others.
    keyboard->ApplyPickedColour("custom_bright_color_btn", 0xFF00FF40);
    keyboard->ApplyPickedColour("custom_off_color_btn", 0xFF080808);
    std::vector<uint8_t> banks =
        m_sim.Firmware(sim::SimDevice::Keyboard).Read(sim::FirmwareMemory::Region::LightBanks);
    auto slot = [&](int s) {
        return std::vector<uint8_t>(banks.begin() + s * 3, banks.begin() + s * 3 + 3);
    };
    EXPECT_EQ(slot(45), (std::vector<uint8_t>{0x00, 0xFF, 0x40}));
    EXPECT_EQ(slot(64), (std::vector<uint8_t>{0x08, 0x08, 0x08}));
}

} // namespace
} // namespace zorvek::core::test
