// Key assignment on the mouse page as a user does it, with real clicks and
// keys on the Qt widgets of the main window: a key of the picture chosen,
// its function set in the panel and written to the emulated mouse or kept in
// the profile, the capture field taking the key pressed in it while it holds
// the keyboard, and the key list in the interface language.

#include "QtWindowFixture.h"
#include "common/JsonFile.h"
#include "core/MainMessages.h"
#include "devices/CVanterUSBDevice.h"
#include "devices/keyassign/KeySetControls.h"
#include "profiles/CBasicProfiledata.h"
#include "ui/CComboUI.h"
#include "ui/CDeviceKeyButtonUI.h"
#include "ui/CEditUI.h"
#include "ui/CListTextElementUI.h"
#include "ui/CListUI.h"
#include "ui/CTabLayoutUI.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace zorvek::core::test {
namespace {

using namespace DuiLib;
namespace names = keyassign::controls;
using Bytes = std::vector<uint8_t>;

// Rows of the mouse's function combo (the type numbers 1 to 12 in order).
constexpr int kFireRow = 4;
constexpr int kKeyboardRow = 5;

struct KeyAssignQt : QtWindowFixture {
    CVanterUSBDevice* Device() { return m_wnd->Devices().CurrentDevice(); }
    // The three bytes at the key's slot of the mouse's key table.
    Bytes Slot(int key) {
        Bytes table =
            m_sim.Firmware(sim::SimDevice::Mouse).Read(sim::FirmwareMemory::Region::KeyTable);
        size_t at = 3u * Device()->Core().KeySlots().at(key);
        return Bytes(table.begin() + static_cast<long>(at),
                     table.begin() + static_cast<long>(at) + 3);
    }
    // The key's "Assignment" in the profile file.
    int Stored(int key) {
        Json::Value profile = json::LoadJsonFile(Device()->ProfileData()->GetProfilePath());
        return profile["Device"][0]["KeyList"][key]["Assignment"].asInt();
    }
    std::string Function() { return FindAs<CComboUI>(names::kFunctionCombo)->GetText(); }
    std::string EditText(const char* edit) { return FindAs<CEditUI>(edit)->GetText(); }
    // The key list's row of key: its column's text.
    std::string Row(int key, int column) {
        auto* list = FindAs<CListUI>(names::kKeyList);
        for (int i = 0; list && i < list->GetCount(); ++i) {
            auto* row = dynamic_cast<CListTextElementUI*>(list->GetItemAt(i));
            if (row && static_cast<int>(row->GetTag()) == key)
                return row->GetText(column);
        }
        return {};
    }
};

TEST_F(KeyAssignQt, AKeyGetsItsFunctionWrittenKeptShownAgainAndStored) {
    const int factory = Stored(1);
    Click("key_1");
    ASSERT_TRUE(RunUntil([&] { return Function() == "Mouse button"; }));
    EXPECT_EQ(FindAs<CControlUI>(names::kKeyLabel)->GetText(), "Right button");
    EXPECT_EQ(Row(1, 1), "Right button");

    // Rapid fire, its interval typed below its range.
    ChooseItem(names::kFunctionCombo, kFireRow);
    ASSERT_TRUE(RunUntil([&] { return Widget(names::kFireInterval) != nullptr; }));
    TypeInto(names::kFireInterval, "3");
    Click(names::kApplyButton);
    ASSERT_TRUE(RunUntil([&] { return Slot(1) == Bytes{0x14, 10, 2}; }));
    EXPECT_EQ(EditText(names::kFireInterval), "10");
    EXPECT_EQ(Row(1, 1), "Rapid fire");
    EXPECT_EQ(FindAs<CDeviceKeyButtonUI>("key_1")->GetKeySetMarkHidden(), 0);
    EXPECT_EQ(Stored(1), factory); // written, not kept

    // The default and the key's function now are shown, nothing written.
    Click(names::kDefaultButton);
    EXPECT_TRUE(RunUntil([&] { return Function() == "Mouse button"; }));
    Click(names::kCancelButton);
    EXPECT_TRUE(RunUntil([&] { return Function() == "Rapid fire"; }));
    EXPECT_EQ(Slot(1), (Bytes{0x14, 10, 2}));

    // Kept in the profile.
    Click(names::kSaveButton);
    EXPECT_TRUE(RunUntil([&] { return Stored(1) == 0x140A02; }));
}

TEST_F(KeyAssignQt, TheCaptureFieldTakesEveryKeyWhileItHoldsTheKeyboard) {
    Click("key_0");
    ChooseItem(names::kFunctionCombo, kKeyboardRow);
    ASSERT_TRUE(RunUntil([&] { return Widget(names::kKeyEdit) != nullptr; }));
    Click(names::kKeyEdit);
    QWidget* field = Widget(names::kKeyEdit);
    ASSERT_TRUE(RunUntil([&] { return QWidget::keyboardGrabber() == field; }));
    EXPECT_TRUE(m_wnd->KeyCapture().IsGrabbed());

    // Tab is a key like the others: it stays in the field.
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(EditText(names::kKeyEdit), "Tab");
    EXPECT_EQ(QApplication::focusWidget(), field);
    QTest::keyClick(field, Qt::Key_Meta);
    EXPECT_EQ(EditText(names::kKeyEdit), "Left Win");
    QTest::keyClick(field, Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(EditText(names::kKeyEdit), "A");

    // The Shift option and the apply button take no focus: the field keeps
    // the keyboard until another field takes the focus.
    Click("key_ComBox_check_2");
    Click(names::kApplyButton);
    EXPECT_TRUE(RunUntil([&] { return Slot(0) == Bytes{0x20, 0x02, 0x04}; }));
    EXPECT_EQ(QWidget::keyboardGrabber(), field);
    Click("device_profile_name_edit");
    EXPECT_TRUE(RunUntil([&] { return QWidget::keyboardGrabber() == nullptr; }));
    EXPECT_FALSE(m_wnd->KeyCapture().IsCapturing());
    EXPECT_EQ(Row(0, 1), "Left Shift+A");

    // A window that is no longer active keeps no grab.
    Click(names::kKeyEdit);
    ASSERT_TRUE(RunUntil([&] { return QWidget::keyboardGrabber() == field; }));
    m_wnd->HandleMessage(msg::kActivate, 0, 0);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    EXPECT_FALSE(m_wnd->KeyCapture().IsCapturing());
}

TEST_F(KeyAssignQt, AChangeOfLanguageTranslatesTheKeyListAndThePanel) {
    Click("key_2");
    ASSERT_TRUE(RunUntil([&] { return Row(2, 0) == "Middle button"; }));
    UseLanguage("ru");
    EXPECT_EQ(Row(2, 0), "Средняя кнопка");
    EXPECT_EQ(Row(2, 1), "Средняя кнопка");
    EXPECT_EQ(FindAs<CControlUI>(names::kKeyLabel)->GetText(), "Средняя кнопка");
    EXPECT_EQ(Function(), "Кнопка мыши");
    UseLanguage("en");
    EXPECT_EQ(Row(2, 0), "Middle button");
}

} // namespace
} // namespace zorvek::core::test
