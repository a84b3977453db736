// The keyboard page as a user finds it, with real mouse input on the Qt
// widgets of the main window: a rubber band dragged over the picture chooses
// the lights that the custom colours then reach on the keyboard; the key
// panel on the second key layer.

#include "EmulatedHome.h"
#include "QtWindowFixture.h"
#include "common/JsonFile.h"
#include "devices/keyassign/KeySetControls.h"
#include "devices/keyboard/CVanterKeyboardDevice.h"
#include "profiles/CBasicProfiledata.h"
#include "ui/CComboUI.h"
#include "ui/CDeviceKeyButtonUI.h"
#include "ui/CListUI.h"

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
    SettleWrites(*m_wnd);
    std::vector<uint8_t> banks =
        m_sim.Firmware(sim::SimDevice::Keyboard).Read(sim::FirmwareMemory::Region::LightBanks);
    auto slot = [&](int s) {
        return std::vector<uint8_t>(banks.begin() + s * 3, banks.begin() + s * 3 + 3);
    };
    EXPECT_EQ(slot(45), (std::vector<uint8_t>{0x00, 0xFF, 0x40}));
    EXPECT_EQ(slot(64), (std::vector<uint8_t>{0x08, 0x08, 0x08}));
}

// The layer option chooses the layer the key panel shows and changes: on
// the second a key's function goes to the second key table and "KeyList2",
// and the first layer keeps its own.
TEST_F(KeyboardPageQt, TheSecondLayerHasItsOwnAssignmentsInThePanel) {
    namespace names = keyassign::controls;
    constexpr int kW = 44;
    CVanterKeyboardDevice* keyboard = Keyboard();
    ASSERT_NE(keyboard, nullptr);
    auto slotOf = [&](sim::FirmwareMemory::Region table) {
        std::vector<uint8_t> bytes = m_sim.Firmware(sim::SimDevice::Keyboard).Read(table);
        size_t at = 3u * keyboard->Core().KeySlots().at(kW);
        return std::vector<uint8_t>(bytes.begin() + static_cast<long>(at),
                                    bytes.begin() + static_cast<long>(at) + 3);
    };
    auto stored = [&](const char* list) {
        Json::Value profile = json::LoadJsonFile(keyboard->ProfileData()->GetProfilePath());
        return profile["Device"][0][list][kW]["Assignment"];
    };
    auto function = [&] { return FindAs<CComboUI>(names::kFunctionCombo)->GetText(); };
    const std::vector<uint8_t> first = slotOf(sim::FirmwareMemory::Region::KeyTable);
    const Json::Value firstStored = stored("KeyList");

    Click("key_" + std::to_string(kW));
    ASSERT_TRUE(RunUntil([&] { return Widget("key_layer_option_1") != nullptr; }));
    const std::string firstFunction = function();
    Click("key_layer_option_1");
    ASSERT_TRUE(RunUntil([&] { return keyboard->KeyLayer() == 1; }));
    // The keys page shows the key list beside the panel: W's row is chosen.
    auto* list = FindAs<CListUI>(names::kKeyList);
    ASSERT_NE(list, nullptr);
    for (int row = 0; row < list->GetCount(); ++row) {
        if (static_cast<int>(list->GetItemAt(row)->GetTag()) == kW)
            list->SelectItem(row);
    }
    ASSERT_TRUE(RunUntil([&] { return keyboard->GetSelectedKey2() == kW; }));
    // The last row of the function combo: the key does nothing.
    auto* combo = FindAs<CComboUI>(names::kFunctionCombo);
    ChooseItem(names::kFunctionCombo, combo->GetCount() - 1);
    Click(names::kApplyButton);
    EXPECT_TRUE(RunUntil([&] {
        return slotOf(sim::FirmwareMemory::Region::KeyTable2) == std::vector<uint8_t>{0, 0, 0};
    }));
    Click(names::kSaveButton);
    EXPECT_TRUE(RunUntil([&] { return stored("KeyList2").asInt() == 0; }));

    // The first layer is as it was, on the keyboard, in the profile and in
    // the panel.
    EXPECT_EQ(slotOf(sim::FirmwareMemory::Region::KeyTable), first);
    EXPECT_EQ(stored("KeyList"), firstStored);
    Click("key_layer_option_0");
    ASSERT_TRUE(RunUntil([&] { return keyboard->KeyLayer() == 0; }));
    EXPECT_TRUE(RunUntil([&] { return function() == firstFunction; })) << function();
}

} // namespace
} // namespace zorvek::core::test
