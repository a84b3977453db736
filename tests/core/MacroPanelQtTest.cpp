// The macro panel of the mouse page as a user works it, on real Qt widgets:
// a macro added, recorded from keys and mouse buttons sent into the window
// that holds keyboard and pointer, edited row by row, saved, assigned to a
// key and written to the emulated mouse; the ways a recording ends.

#include "EmulatedHome.h"
#include "QtWindowFixture.h"
#include "common/JsonFile.h"
#include "core/CEvdevInputSource.h"
#include "core/MainMessages.h"
#include "devices/CVanterUSBDevice.h"
#include "devices/keyassign/KeyAssignActions.h"
#include "devices/macro/CMacroControlUI.h"
#include "devices/macro/MacroControls.h"
#include "devices/recoil/CShootControlUI.h"
#include "profiles/CBasicProfiledata.h"
#include "profiles/EventImage.h"
#include "ui/CListUI.h"
#include "ui/CMenuWnd.h"
#include "ui/qt/CQtWindowPeer.h"

#include <QLineEdit>
#include <QTest>
#include <linux/input.h>
#include <unistd.h>

namespace zorvek::core::test {
namespace {

using namespace DuiLib;
namespace names = macros::controls;

struct MacroPanelQt : QtWindowFixture {
    void SetUp() override {
        QtWindowFixture::SetUp();
        CMacroCommands::Hooks hooks;
        hooks.confirm = [this](const std::string& key) {
            m_told.push_back(key);
            return true;
        };
        hooks.showKey = [this](const std::string& key) { m_told.push_back(key); };
        hooks.showText = [this](const std::string& text) { m_told.push_back(text); };
        hooks.showRowMenu = [this] { ++m_menus; };
        m_wnd->MacroCommands().SetHooks(std::move(hooks));
        Click("macro_Op_tab");
        ASSERT_TRUE(RunUntil([&] { return Widget(names::kAddButton) != nullptr; }));
    }
    CVanterUSBDevice* Device() { return m_wnd->Devices().CurrentDevice(); }
    macros::CMacroControlUI& Panel() { return *macros::CMacroControlUI::Of(*Device()); }
    QWidget* Window() { return static_cast<CQtWindowPeer*>(m_wnd->GetPeer())->Widget(); }
    // "type:button action delay" of each row, from the rows the list shows.
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        auto* list = FindAs<CListUI>(names::kActionList);
        for (int i = 0; list && i < list->GetCount(); ++i) {
            Json::Value event = json::ParseJsonText(list->GetItemAt(i)->GetUserData());
            auto* row = static_cast<CContainerUI*>(list->GetItemAt(i));
            out.push_back(std::to_string(event["Type"].asInt()) + ":" +
                          std::to_string(event["Button"].asInt()) + " " +
                          event["Action"].asString() + " " + row->GetItemAt(1)->GetText());
        }
        return out;
    }
    std::string Label(int row) {
        auto* list = FindAs<CListUI>(names::kActionList);
        return static_cast<CContainerUI*>(list->GetItemAt(row))->GetItemAt(0)->GetText();
    }
    void Key(Qt::Key key, bool press = true) {
        if (press)
            QTest::keyPress(Window(), key);
        else
            QTest::keyRelease(Window(), key);
    }
    void Menu(const char* command) {
        MenuCmd cmd;
        cmd.name = command;
        m_wnd->HandleMessage(WM_MENUCLICK, reinterpret_cast<uintptr_t>(&cmd), 0);
    }
    bool Grabbed() {
        return QWidget::keyboardGrabber() == Window() && QWidget::mouseGrabber() == Window();
    }
    bool Released() {
        return QWidget::keyboardGrabber() == nullptr && QWidget::mouseGrabber() == nullptr;
    }
    void StartRecording() {
        Click(names::kStartButton);
        ASSERT_TRUE(RunUntil([&] { return Panel().IsRecording() && Grabbed(); }));
    }

    std::vector<std::string> m_told;
    int m_menus = 0;
};

using Strings = std::vector<std::string>;

TEST_F(MacroPanelQt, ARecordingOfKeysAndButtonsBecomesRowsAndTheSavedMacro) {
    Click(names::kAddButton);
    ASSERT_TRUE(RunUntil([&] { return Panel().GetSelectedMacro() == 0; }));
    EXPECT_EQ(FindAs<CControlUI>(names::kNameEdit)->GetText(), "macro_1");
    EXPECT_EQ(Device()->Names().macros, Strings{"macro_1"}) << "the key panel's macro names";

    Click(names::kFixedCheck);
    TypeInto(names::kFixedEdit, "40");
    StartRecording();
    EXPECT_FALSE(Find(names::kSaveButton)->IsEnabled());
    EXPECT_FALSE(Find(names::kActionList)->IsEnabled());
    EXPECT_TRUE(Find(names::kStopButton)->IsEnabled());
    Key(Qt::Key_A);
    QTest::keyPress(Window(), Qt::Key_A, {}, -1); // held: the keyboard repeats it
    Key(Qt::Key_A, false);
    Key(Qt::Key_Control);
    Key(Qt::Key_Control, false);
    QTest::mouseClick(Window(), Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseClick(Window(), Qt::BackButton, {}, QPoint(5, 5));
    // The stop button's own click ends the recording and is not recorded.
    Click(names::kStopButton);
    ASSERT_TRUE(RunUntil([&] { return !Panel().IsRecording(); }));
    EXPECT_TRUE(Released());
    EXPECT_TRUE(Find(names::kSaveButton)->IsEnabled());
    EXPECT_EQ(Rows(), (Strings{"10:4 down 40", "10:4 up 40", "9:1 down 40", "9:1 up 40",
                               "1:2 down 40", "1:2 up 40", "1:8 down 40", "1:8 up 40"}));
    EXPECT_EQ(Label(0), "A press");
    EXPECT_EQ(Label(5), "Right button release");

    Click(names::kSaveButton);
    Json::Value saved =
        json::LoadJsonFile(Panel().List().MacroPath(Panel().List().Entries()[0].id));
    ASSERT_EQ(saved["Events"].size(), 8u);
    EXPECT_EQ(saved["Events"][2]["Type"].asInt(), 9);
    EXPECT_EQ(saved["Events"][7]["Delay"].asString(), "40");

    // Assigned to the left button and written: the mouse holds the image.
    keyassign::KeyWrite w;
    keyassign::ApplyKey(*Device(), 0, {0x70, 0, 0},
                        [&w](const keyassign::KeyWrite& made) { w = made; });
    SettleWrites(*m_wnd);
    ASSERT_TRUE(w.done);
    EXPECT_EQ(w.Result(), 1);
    std::vector<uint8_t> image;
    ASSERT_EQ(profiles::BuildMacroImage(Panel().MacroFolder(), {0}, 0x10000, image), 0);
    std::vector<uint8_t> memory =
        m_sim.Firmware(sim::SimDevice::Mouse).Read(sim::FirmwareMemory::Region::Macros);
    ASSERT_GE(memory.size(), image.size());
    EXPECT_TRUE(std::equal(image.begin(), image.end(), memory.begin()));
}

TEST_F(MacroPanelQt, RowsAreInsertedMovedAndDeletedWhereTheSelectionSays) {
    Click(names::kAddButton);
    TypeInto("mouse_x_left_edit", "300");
    Click("macro_inset_moveleftkey_btn");
    Menu("middle_click");
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Label(0), "Move left 255") << "clamped, not cut to its low bits";

    // A click of a row opens its menu; recording before it with no delays.
    auto* list = FindAs<CListUI>(names::kActionList);
    Click(names::kRow);
    EXPECT_EQ(m_menus, 1);
    list->SelectItem(1, false, false);
    Menu("redio_previous_ignore_time");
    ASSERT_TRUE(RunUntil([&] { return Panel().IsRecording() && Grabbed(); }));
    Key(Qt::Key_B);
    Key(Qt::Key_B, false);
    Click(names::kStopButton);
    ASSERT_TRUE(RunUntil([&] { return Released(); }));
    EXPECT_EQ(Rows(),
              (Strings{"4:255 down 10", "10:5 down 0", "10:5 up 0", "1:4 down 10", "1:4 up 10"}));
    EXPECT_EQ(list->GetCurSel(), 3) << "the same row stays selected";

    Click(names::kTopButton);
    EXPECT_EQ(Rows()[0], "1:4 down 10");
    Click(names::kDeleteRowButton);
    EXPECT_EQ(Rows().size(), 4u);
    Click(names::kDeleteAllButton);
    EXPECT_TRUE(Rows().empty());
    Click(names::kCancelButton);
    EXPECT_TRUE(Rows().empty()) << "nothing was saved";
}

TEST_F(MacroPanelQt, ARecordingAlwaysEndsAndLetsKeyboardAndPointerGo) {
    Click(names::kAddButton);
    // Escape held for a second ends it; its press is not recorded.
    StartRecording();
    Key(Qt::Key_Escape);
    ASSERT_TRUE(RunUntil([&] { return !Panel().IsRecording(); }, 5000));
    EXPECT_TRUE(Released());
    EXPECT_TRUE(Rows().empty());

    // A short Escape is a key like the others.
    StartRecording();
    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape, false);
    EXPECT_EQ(Rows().size(), 2u);
    // The window deactivated: the grab is lost.
    m_wnd->HandleMessage(msg::kActivate, 0, 0);
    EXPECT_FALSE(Panel().IsRecording());
    EXPECT_TRUE(Released());

    // The time limit, and the machine going to sleep.
    m_wnd->KeyCapture().SetLimits({1000, 100});
    StartRecording();
    ASSERT_TRUE(RunUntil([&] { return !Panel().IsRecording(); }, 5000));
    EXPECT_EQ(m_told.back(), "macro_recording_ended_text");
    m_wnd->KeyCapture().SetLimits({});
    StartRecording();
    m_wnd->OnSleep(true);
    EXPECT_FALSE(Panel().IsRecording());
    EXPECT_TRUE(Released());
    m_wnd->OnSleep(false);
    // The window goes away while it records (the fixture deletes it).
    StartRecording();
}

// A capture source that cannot start.
struct RefusingSource : IInputSource {
    std::string Start(std::function<void(const profiles::CapturedInput&)>,
                      std::function<void(const std::string&)>) override {
        return "no input device may be read";
    }
    void Stop() override {}
};

TEST_F(MacroPanelQt, ACaptureThatCannotStartIsToldAndThePanelStaysIdle) {
    Click(names::kAddButton);
    CMacroCommands::Hooks hooks;
    hooks.showText = [this](const std::string& text) { m_told.push_back(text); };
    hooks.globalSource = [] { return std::make_unique<RefusingSource>(); };
    m_wnd->MacroCommands().SetHooks(hooks);
    Click(names::kGlobalCheck);
    Click(names::kStartButton);
    ASSERT_FALSE(m_told.empty());
    EXPECT_NE(m_told.back().find("no input device may be read"), std::string::npos);
    EXPECT_FALSE(Panel().IsRecording());
    EXPECT_TRUE(Find(names::kStartButton)->IsEnabled());
    EXPECT_TRUE(Released());
}

TEST_F(MacroPanelQt, ListButtonsAskBeforeTheyChangeAndTellWhatTheyRefuse) {
    Click(names::kAddButton);
    Click(names::kAddButton);
    ASSERT_EQ(Device()->Names().macros, (Strings{"macro_1", "macro_2"}));
    TypeInto(names::kNameEdit, "MACRO_1");
    Click(names::kRenameButton);
    EXPECT_EQ(m_told.back(), "message_text_5");
    TypeInto(names::kNameEdit, "  ");
    Click(names::kRenameButton);
    EXPECT_EQ(m_told.size(), 1u) << "a blank name is ignored";

    // A bad file is refused with what is wrong with it; nothing is added.
    std::string bad = m_home + "/bad.mac";
    json::WriteFileAtomically(bad, R"({"Events": [{"Type": 7}]})");
    CMacroCommands::Hooks hooks;
    hooks.confirm = [this](const std::string& key) {
        m_told.push_back(key);
        return true;
    };
    hooks.showText = [this](const std::string& text) { m_told.push_back(text); };
    hooks.showKey = [this](const std::string& key) { m_told.push_back(key); };
    hooks.openFile = [bad](const std::string&) { return bad; };
    m_wnd->MacroCommands().SetHooks(hooks);
    Click(names::kImportButton);
    EXPECT_NE(m_told.back().find("event 1 has no known"), std::string::npos) << m_told.back();
    EXPECT_EQ(Panel().List().Entries().size(), 2u);

    // Deleting macro 0, which the left button plays: both questions, the
    // key gets its default back in the profile and in the mouse.
    keyassign::KeyWrite w = keyassign::SetKey(*Device(), 0, {0x70, 0, 0});
    ASSERT_EQ(w.Result(), 1);
    Panel().SelectMacroAt(0);
    m_told.clear();
    Click(names::kDeleteButton);
    SettleWrites(*m_wnd);
    EXPECT_EQ(m_told, (Strings{"message_text_4", "message_text_2"}));
    EXPECT_EQ(Device()->Names().macros, Strings{"macro_2"});
    EXPECT_EQ(Device()->GetStoredKeys()[0].assignment[0],
              Device()->GetStoredKeys()[0].defaultAssignment[0]);
    std::vector<uint8_t> table =
        m_sim.Firmware(sim::SimDevice::Mouse).Read(sim::FirmwareMemory::Region::KeyTable);
    size_t at = 3u * Device()->Core().KeySlots().at(0);
    EXPECT_NE(table[at], 0x70) << "the key table was written again";
    EXPECT_EQ(FindAs<CControlUI>(names::kNameEdit)->GetText(), "macro_2");

    // A fixed delay below 10 ms is raised, and the user is told.
    Click(names::kFixedCheck);
    TypeInto(names::kFixedEdit, "5");
    StartRecording();
    EXPECT_EQ(m_told.back(), "message_text_31");
    EXPECT_EQ(Find(names::kFixedEdit)->GetText(), "10");
    Click(names::kStopButton);
    ASSERT_TRUE(RunUntil([&] { return Released(); }));

    // Fifty macros: the fifty-first is refused with the limit's message.
    while (Panel().List().Entries().size() < 50)
        Panel().AddMacro();
    Click(names::kAddButton);
    EXPECT_EQ(m_told.back(), "message_text_30");
}

// The whole machine's keyboards and mice, read as the kernel hands out their
// events (here a pipe of input_event records): no grab, the events' own
// times give the delays, and a source that goes away ends the recording.
TEST_F(MacroPanelQt, ARecordingOfEveryInputDeviceTakesTheEventsWithTheirTimes) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    CMacroCommands::Hooks hooks;
    hooks.showKey = [this](const std::string& key) { m_told.push_back(key); };
    hooks.globalSource = [&fds] {
        auto source = std::make_unique<CEvdevInputSource>("/nonexistent");
        source->AddStream(fds[0]);
        return source;
    };
    m_wnd->MacroCommands().SetHooks(hooks);
    Click(names::kAddButton);
    Click(names::kGlobalCheck);
    Click(names::kStartButton);
    ASSERT_TRUE(RunUntil([&] { return Panel().IsRecording(); }));
    EXPECT_TRUE(Released()) << "nothing is grabbed";

    auto send = [&](int type, int code, int value, int ms) {
        input_event e{};
        e.time.tv_sec = 100 + ms / 1000;
        e.time.tv_usec = (ms % 1000) * 1000;
        e.type = static_cast<uint16_t>(type);
        e.code = static_cast<uint16_t>(code);
        e.value = value;
        ASSERT_EQ(write(fds[1], &e, sizeof e), static_cast<ssize_t>(sizeof e));
    };
    send(EV_KEY, KEY_A, 1, 0);
    send(EV_SYN, SYN_REPORT, 0, 0);
    send(EV_KEY, KEY_A, 2, 30); // repeat
    send(EV_KEY, KEY_A, 0, 250);
    send(EV_REL, REL_X, 5, 300);
    send(EV_KEY, BTN_SIDE, 1, 420);
    send(EV_KEY, BTN_SIDE, 0, 500);
    ASSERT_TRUE(RunUntil([&] { return Rows().size() == 4; }));
    EXPECT_EQ(Rows(), (Strings{"10:4 down 250", "10:4 up 170", "1:8 down 80", "1:8 up 0"}));

    close(fds[1]);
    ASSERT_TRUE(RunUntil([&] { return !Panel().IsRecording(); }));
    EXPECT_EQ(m_told.back(), "macro_recording_ended_text");
}

// The recoil panel beside the macros: a bullet chosen and edited (saved when
// its edit loses the focus), its direction's caption, the four guns written
// to the mouse, a bad table refused.
TEST_F(MacroPanelQt, TheRecoilPanelEditsTheGunsAndWritesThemToTheMouse) {
    std::vector<std::string> told;
    std::string bad = m_home + "/bad.shoot";
    json::WriteFileAtomically(bad, R"({"Events": [{"Type": 1}]})");
    CRecoilCommands::Hooks hooks;
    hooks.showText = [&told](const std::string& text) { told.push_back(text); };
    hooks.openFile = [bad](const std::string&) { return bad; };
    m_wnd->RecoilCommands().SetHooks(hooks);
    Click("macro_page_option_1");
    ASSERT_TRUE(RunUntil([&] { return Widget("bullet_op_3") != nullptr; }));
    auto& panel = *recoil::CShootControlUI::Of(*Device());
    Click("shoot_gun_op_2");
    Click("bullet_op_3");
    EXPECT_EQ(panel.SelectedGun(), 2);
    EXPECT_EQ(Find("bullet_select_index")->GetText(), "4");
    profiles::Bullet factory = panel.Guns().ReadBullet(2, 3);
    EXPECT_EQ(Find("bullet_x_eidt")->GetText(), std::to_string(factory.x));
    panel.SelectBullet(40);
    EXPECT_EQ(Find("bullet_select_index")->GetText(), "30");
    Click("bullet_selected_prev");
    EXPECT_EQ(panel.SelectedBullet(), 28);

    std::string before = json::StyledJsonText(json::LoadJsonFile(panel.Guns().GunPath(2)));
    const profiles::Bullet factory28 = panel.Guns().ReadBullet(2, 28);
    bool left = factory28.left;
    Click("bullet_x_check");
    EXPECT_EQ(Find("bullet_x_check")->GetText(), left ? "Move right" : "Move left");
    EXPECT_EQ(json::StyledJsonText(json::LoadJsonFile(panel.Guns().GunPath(2))), before)
        << "a direction alone changes nothing yet";
    TypeInto("bullet_x_eidt", "12");
    TypeInto("bullet_delay_eidt", "33"); // the X edit loses the focus: saved
    Click("bullet_y_eidt");
    profiles::Bullet saved = panel.Guns().ReadBullet(2, 28);
    EXPECT_EQ(saved.x, 12);
    EXPECT_EQ(saved.left, !left);
    EXPECT_EQ(saved.delay, 33);

    Click("shootdate_save_btn");
    SettleWrites(*m_wnd);
    std::vector<uint8_t> image;
    ASSERT_TRUE(profiles::BuildRecoilImage(Device()->Core().DataFolder(), image));
    std::vector<uint8_t> memory =
        m_sim.Firmware(sim::SimDevice::Mouse).Read(sim::FirmwareMemory::Region::Shoot);
    ASSERT_GE(memory.size(), image.size());
    EXPECT_TRUE(std::equal(image.begin(), image.end(), memory.begin()));

    before = json::StyledJsonText(json::LoadJsonFile(panel.Guns().GunPath(2)));
    Click("shootdate_import_btn");
    ASSERT_FALSE(told.empty());
    EXPECT_NE(told.back().find("bad.shoot"), std::string::npos) << told.back();
    EXPECT_EQ(json::StyledJsonText(json::LoadJsonFile(panel.Guns().GunPath(2))), before);
    Click("shootdate_reset_btn");
    EXPECT_EQ(panel.Guns().ReadBullet(2, 28), factory28) << "the factory table again";
    EXPECT_EQ(Find("bullet_x_eidt")->GetText(), std::to_string(factory28.x));
}

} // namespace
} // namespace zorvek::core::test
