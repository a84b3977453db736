/*
 * Drives controls, layouts, timers, windows, menus and control peers through the headless backend,
 * and checks the notifications they raise and the state they leave. Most tests build a fresh tree
 * from kControls and compare the recorded notifications, in order. Timer, window and asynchronous
 * tests pump the headless backend's event loop with RunUntil or ProcessPending, because their
 * notifications and messages arrive only while that loop runs.
 */
#include "UiTestSupport.h"
#include "ui/CButtonUI.h"
#include "ui/CCheckBoxUI.h"
#include "ui/CComboUI.h"
#include "ui/CEditUI.h"
#include "ui/CHeadlessBackend.h"
#include "ui/CListTextElementUI.h"
#include "ui/CListUI.h"
#include "ui/CMenuWnd.h"
#include "ui/COptionUI.h"
#include "ui/CSliderUI.h"
#include "ui/CTabLayoutUI.h"
#include "ui/CUiBackend.h"
#include "ui/WindowImplBase.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace DuiLib;
using uitest::Ev;
using uitest::Tree;

namespace {

// This shared layout has several parts. Two options sit in group g, and the second is bound to
// page 1 of pages. The numeric edit allows up to 4 characters and values from 100 to 1000. The
// slider covers 0 to 100, and the combo and the list have two rows each.
const char* kControls = R"(
<Window size="400,300">
  <VerticalLayout name="root">
    <HorizontalLayout name="bar" height="40">
      <Option name="opt_a" group="g" width="50"/>
      <Option name="opt_b" group="g" width="50" bindtablayoutname="pages" bindtabindex="1"/>
      <CheckBox name="check"/>
    </HorizontalLayout>
    <TabLayout name="pages">
      <Label name="page0"/>
      <VerticalLayout name="page1"><Button name="inner"/></VerticalLayout>
    </TabLayout>
    <Slider name="slider" height="20" min="0" max="100" value="10"/>
    <Edit name="edit" height="20" numberonly="true" maxchar="4" minvalue="100" maxvalue="1000"/>
    <Combo name="combo" height="20">
      <ListLabelElement text="one"/>
      <ListLabelElement text="two"/>
    </Combo>
    <List name="list" height="90">
      <ListTextElement name="row0" height="30"/>
      <ListTextElement name="row1" height="30"/>
    </List>
  </VerticalLayout>
</Window>)";

} // namespace

TEST(Notifications, OptionClickRaisesClickThenSelectChangedAndGroupExcludes) {
    Tree t(kControls);
    auto* a = t.Find<COptionUI>("opt_a");
    auto* b = t.Find<COptionUI>("opt_b");
    ASSERT_TRUE(a && b);
    // Activate acts as a user click: click, then selectchanged. Selecting b deselects a through
    // the group, with no notification for a.
    a->Activate();
    b->Activate();
    // Only the newly selected option of a group reports; the other goes quietly.
    EXPECT_EQ(t.rec.seen, (std::vector<std::string>{"click:opt_a", "selectchanged:opt_a",
                                                    "click:opt_b", "selectchanged:opt_b"}));
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    // The bound tab page follows the option.
    EXPECT_EQ(t.Find<CTabLayoutUI>("pages")->GetCurSel(), 1);
    EXPECT_TRUE(t.pm.FindControl("inner")->IsVisible());
    EXPECT_FALSE(t.pm.FindControl("page0")->IsVisible());
}

TEST(Notifications, CheckBoxTogglesAndDisabledControlsStayQuiet) {
    Tree t(kControls);
    auto* check = t.Find<CCheckBoxUI>("check");
    check->Activate();
    check->Activate();
    EXPECT_FALSE(check->GetCheck());
    check->SetEnabled(false);
    // A disabled control's Activate returns false and adds nothing to the four notifications
    // already recorded.
    EXPECT_FALSE(check->Activate());
    EXPECT_EQ(t.rec.seen, (std::vector<std::string>{"click:check", "selectchanged:check",
                                                    "click:check", "selectchanged:check"}));
}

TEST(Notifications, SettingFromCodeRaisesNothing) {
    Tree t(kControls);
    // The trailing false arguments select without notifying. The default-argument SelectItem call
    // in the next test does notify.
    t.Find<COptionUI>("opt_a")->Selected(true, false);
    t.Find<CSliderUI>("slider")->SetValue(40);
    t.Find<CEditUI>("edit")->SetText("123");
    t.Find<CComboUI>("combo")->SelectItem(1, false, false);
    t.Find<CListUI>("list")->SelectItem(1, false, false);
    EXPECT_TRUE(t.rec.seen.empty());
    EXPECT_EQ(t.Find<CComboUI>("combo")->GetText(), "two");
    EXPECT_EQ(t.Find<CSliderUI>("slider")->GetValue(), 40);
}

TEST(Notifications, UserInputRaisesTheTypedNotifications) {
    Tree t(kControls);
    auto* slider = t.Find<CSliderUI>("slider");
    slider->UserMove(30);
    // 500 is above max 100, so this move lands at 100. The release at 60 then raises valuechanged
    // and leaves the value at 60.
    slider->UserMove(500); // clamped to the range
    slider->UserRelease(60);
    auto* edit = t.Find<CEditUI>("edit");
    // With numberonly and maxchar 4, the letter is dropped and 12a3 keeps 123, with one
    // textchanged for the whole input.
    edit->UserInput("12a3");
    edit->UserReturn();
    t.Find<CComboUI>("combo")->SelectItem(0);
    EXPECT_EQ(t.rec.seen,
              (std::vector<std::string>{"movevaluechanged:slider", "movevaluechanged:slider",
                                        "valuechanged:slider", "textchanged:edit", "return:edit",
                                        "itemselect:combo"}));
    EXPECT_EQ(slider->GetValue(), 60);
    EXPECT_EQ(t.rec.messages[1].pSender, slider);
    EXPECT_EQ(edit->GetText(), "123");
}

TEST(Notifications, ListRowMouseSequence) {
    Tree t(kControls);
    auto* row = t.Find<CListTextElementUI>("row1");
    auto* list = t.Find<CListUI>("list");
    row->SetText(0, "first");
    row->SetText(2, "third");
    DuiRect rc = row->GetPos();
    TEventUI down = Ev(UIEVENT_BUTTONDOWN, rc.left + 1, rc.top + 1);
    TEventUI up = Ev(UIEVENT_BUTTONUP, rc.left + 1, rc.top + 1);
    TEventUI dbl = Ev(UIEVENT_DBLCLICK, rc.left + 1, rc.top + 1);
    row->Event(down);
    row->Event(up);
    row->Event(dbl);
    EXPECT_EQ(t.rec.seen,
              (std::vector<std::string>{"itemselect:list", "itemclick:row1", "itemactivate:row1"}));
    // The itemselect message carries row index 1 in wParam and -1 in lParam.
    EXPECT_EQ(t.rec.messages[0].wParam, 1u);
    EXPECT_EQ(t.rec.messages[0].lParam, -1);
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(row->GetText(2), "third");
    // Column 1 was never set and column 7 is past every set column; both read as empty.
    EXPECT_EQ(row->GetText(1), "");
    EXPECT_EQ(row->GetText(7), "");
}

TEST(Notifications, EditLimitsFilterTypedText) {
    struct Case {
        bool numberOnly;
        int maxChar;
        std::string typed;
        std::string kept;
    };
    // Each case sets both limits on a bare edit and filters one string. The last case keeps both
    // digits, so maxChar 0 sets no length limit, and its minus sign is dropped as a non-digit.
    const Case cases[] = {
        {true, 4, "12a34b5", "1234"},
        {false, 3, "abcdef", "abc"},
        {false, 2, "\xD0\xB4\xD0\xB0\xD0\xBD", "\xD0\xB4\xD0\xB0"}, // counts characters, not bytes
        {true, 0, "-42", "42"},
    };
    for (const Case& c : cases) {
        CEditUI edit;
        edit.SetNumberOnly(c.numberOnly);
        edit.SetMaxChar(c.maxChar);
        EXPECT_EQ(edit.FilterInput(c.typed), c.kept) << c.typed;
    }
}

TEST(Notifications, NumberEditClampsToItsRangeOnLeavingFocus) {
    Tree t(kControls);
    auto* edit = t.Find<CEditUI>("edit");
    // 5 is below minvalue 100, so losing focus raises it to 100.
    edit->UserInput("5");
    TEventUI kill = Ev(UIEVENT_KILLFOCUS);
    edit->Event(kill);
    EXPECT_EQ(edit->GetText(), "100");
    EXPECT_EQ(t.rec.seen.back(), "killfocus:edit");
}

TEST(Find, ByNameAndUnderParentAndMissing) {
    Tree t(kControls);
    EXPECT_EQ(t.pm.FindControl("inner")->GetName(), "inner");
    CControlUI* page1 = t.pm.FindControl("page1");
    EXPECT_EQ(t.pm.FindSubControlByName(page1, "inner"), t.pm.FindControl("inner"));
    EXPECT_EQ(t.pm.FindSubControlByName(page1, "slider"), nullptr);
    // A null parent finds nothing rather than searching the whole tree.
    EXPECT_EQ(t.pm.FindSubControlByName(nullptr, "inner"), nullptr);
    EXPECT_EQ(t.pm.FindControl("nothing"), nullptr);
    EXPECT_EQ(t.pm.FindControl(""), nullptr);
    CPaintManagerUI empty;
    EXPECT_EQ(empty.FindControl("inner"), nullptr);
}

TEST(Layout, LinearLayoutsShareSpaceAndScale) {
    Tree t(R"(<HorizontalLayout name="h" inset="10,10,10,10" childpadding="5">
                <Control name="fixed" width="100"/><Control name="a"/><Control name="b"/>
                <Control name="float" float="true" pos="3,4,13,24"/>
              </HorizontalLayout>)",
           nullptr, 420, 100);
    // Width 420 less insets of 10 leaves 400 by 80, starting at (10,10). fixed takes 100 and two
    // paddings of 5 take 10, so a and b split the remaining 290 into 145 each: 115 to 260 and 265
    // to 410. The floating control keeps its own pos and takes no share.
    EXPECT_EQ(t.pm.FindControl("fixed")->GetPos(), (DuiRect{10, 10, 110, 90}));
    EXPECT_EQ(t.pm.FindControl("a")->GetPos(), (DuiRect{115, 10, 260, 90}));
    EXPECT_EQ(t.pm.FindControl("b")->GetPos(), (DuiRect{265, 10, 410, 90}));
    EXPECT_EQ(t.pm.FindControl("float")->GetPos(), (DuiRect{3, 4, 13, 24}));
    // 144 over 96 is 1.5, so the 420 by 100 client becomes 630 by 150. The inset becomes 15 and
    // the fixed width 150, giving 15 to 165 across and 150 - 15 = 135 at the bottom.
    t.pm.SetDPI(144); // 150 %: fixed sizes, insets and paddings grow
    EXPECT_EQ(t.pm.GetClientSize(), (DuiSize{630, 150}));
    EXPECT_EQ(t.pm.FindControl("fixed")->GetPos(), (DuiRect{15, 15, 165, 135}));
    t.pm.SetDPI(96);
}

TEST(Timers, DeliverTimerNotificationsUntilKilled) {
    Tree t(kControls);
    CControlUI* target = t.pm.FindControl("inner");
    auto& loop = CUiBackend::Headless().Loop();
    // The loop is pumped until three notifications from timer 1001 have come; each must carry the
    // target as sender and the id in wParam.
    ASSERT_TRUE(t.pm.SetTimer(target, 1001, 5));
    ASSERT_TRUE(loop.RunUntil([&] { return t.rec.seen.size() >= 3; }, 5000));
    for (const auto& m : t.rec.messages) {
        EXPECT_EQ(m.sType, "timer");
        EXPECT_EQ(m.pSender, target);
        EXPECT_EQ(m.wParam, 1001u);
    }
    // The first kill removes the timer and returns true; a second finds nothing and returns false.
    EXPECT_TRUE(t.pm.KillTimer(target, 1001));
    EXPECT_FALSE(t.pm.KillTimer(target, 1001));
    // Notifications queued before the kill are drained, then cleared, so the records below come
    // only from timer 7.
    loop.ProcessPending();
    t.rec.Clear();
    // A second, slower timer on another id keeps running; the killed one is silent.
    t.pm.SetTimer(target, 7, 1);
    ASSERT_TRUE(loop.RunUntil([&] { return !t.rec.seen.empty(); }, 5000));
    for (const auto& m : t.rec.messages)
        EXPECT_EQ(m.wParam, 7u);
}

TEST(Timers, RemovedControlTakesItsTimersAlong) {
    Tree t(kControls);
    auto* page1 = t.Find<CContainerUI>("page1");
    CControlUI* inner = t.pm.FindControl("inner");
    t.pm.SetTimer(inner, 1, 1);
    t.pm.SetTimer(inner, 2, 1);
    size_t before = CUiBackend::Headless().Loop().TimerCount();
    page1->Remove(inner);
    // Removing inner lowers the loop's timer count by exactly its two timers.
    EXPECT_EQ(CUiBackend::Headless().Loop().TimerCount(), before - 2);
    EXPECT_FALSE(t.pm.HasTimer(inner, 1));
}

namespace {

// Answers its one custom message with wParam plus lParam and counts each call; every other message
// goes to the base class.
struct EchoWindow : WindowImplBase {
    std::string file;
    std::atomic<int> handled{0};
    CDuiString GetSkinFile() override { return file; }
    CDuiString GetWindowClassName() const override { return "EchoWnd"; }
    LRESULT HandleMessage(uint32_t msg, uintptr_t w, intptr_t l) override {
        if (msg == 0xC12) {
            ++handled;
            return static_cast<LRESULT>(w) + l;
        }
        return WindowImplBase::HandleMessage(msg, w, l);
    }
};

} // namespace

TEST(Windows, SendMessageFromAWorkerRunsOnTheLoopThread) {
    uitest::TempDir dir;
    EchoWindow wnd;
    wnd.file =
        dir.Write("echo.xml", "<Window size=\"100,100\"><Container name=\"root\"/></Window>");
    ASSERT_TRUE(wnd.Create(nullptr, "echo", 0, 0));
    std::atomic<LRESULT> answer{0};
    // The worker's SendMessage returns the handler's answer only after the loop thread runs it.
    // RunUntil pumps the loop before the join, because joining first would leave the message
    // unhandled. The answer is 40 + 2 = 42.
    std::thread worker([&] { answer = wnd.SendMessage(0xC12, 40, 2); });
    auto& loop = CUiBackend::Headless().Loop();
    EXPECT_TRUE(loop.RunUntil([&] { return wnd.handled.load() == 1; }, 5000));
    worker.join();
    EXPECT_EQ(answer.load(), 42);
    wnd.PostMessage(0xC12, 1, 1);
    EXPECT_TRUE(loop.RunUntil([&] { return wnd.handled.load() == 2; }, 5000));
}

TEST(Windows, MissingLayoutFailsCreateAndModalReturnsAtOnce) {
    EchoWindow wnd;
    wnd.file = "/nonexistent/layout.xml";
    // With the layout file missing, Create returns nullptr and ShowModal returns 0 at once.
    EXPECT_EQ(wnd.Create(nullptr, "x", 0, 0), nullptr);
    EXPECT_EQ(wnd.ShowModal(), 0);
}

TEST(Windows, PopupMenuSendsTheChosenCommand) {
    uitest::TempDir dir;
    EchoWindow owner;
    owner.file = dir.Write("w.xml", "<Window><Container name=\"root\"/></Window>");
    ASSERT_TRUE(owner.Create(nullptr, "owner", 0, 0));
    struct MenuWindow : EchoWindow {
        std::string chosen;
        // Records the command name from the MenuCmd that WM_MENUCLICK carries in wParam, then
        // handles the message as EchoWindow does.
        LRESULT HandleMessage(uint32_t msg, uintptr_t w, intptr_t l) override {
            if (msg == WM_MENUCLICK)
                chosen = reinterpret_cast<const MenuCmd*>(w)->name;
            return EchoWindow::HandleMessage(msg, w, l);
        }
    } menuOwner;
    menuOwner.file = owner.file;
    ASSERT_TRUE(menuOwner.Create(nullptr, "menu owner", 0, 0));
    // The headless backend has no user to click, so this queued name becomes the choice of the
    // next menu shown.
    CUiBackend::Headless().QueueMenuChoice("about_menu");
    EXPECT_EQ(CMenuWnd::Show(&menuOwner, "menu.xml", {10, 10}), "about_menu");
    EXPECT_EQ(menuOwner.chosen, "about_menu");
    EXPECT_EQ(CUiBackend::Headless().LastMenu().size(), 4u);
    // Dismissed: nothing is sent.
    menuOwner.chosen.clear();
    // No choice is queued this time, so the menu is dismissed: Show returns an empty name and no
    // command reaches the owner.
    EXPECT_EQ(CMenuWnd::Show(&menuOwner, "menu.xml", {10, 10}), "");
    EXPECT_EQ(menuOwner.chosen, "");
}

TEST(Notifications, AsyncNotificationArrivesLaterAndIsDroppedWhenTheSenderIsGone) {
    Tree t(kControls);
    auto& loop = CUiBackend::Headless().Loop();
    // Pending notifications left from building the tree are delivered and cleared first, so only
    // the two custom ones are recorded.
    loop.ProcessPending();
    t.rec.Clear();
    CControlUI* inner = t.pm.FindControl("inner");
    CControlUI* slider = t.pm.FindControl("slider");
    // The final true queues the notification instead of delivering it at once.
    t.pm.SendNotify(inner, "custom", 1, 2, true);
    t.pm.SendNotify(slider, "custom", 3, 4, true);
    EXPECT_TRUE(t.rec.seen.empty());
    // inner is deleted while its notification is still queued; delivery skips it, so only the
    // slider's arrives.
    t.Find<CContainerUI>("page1")->Remove(inner); // deleted before delivery
    loop.ProcessPending();
    EXPECT_EQ(t.rec.seen, (std::vector<std::string>{"custom:slider"}));
}

// A control's new peer (its widget) takes the keyboard focus only when the
// control has it: each new widget used to take it, the last made kept it.
TEST(Peers, ANewPeerTakesTheFocusOnlyForAFocusedControl) {
    // ORs each change mask it gets into a word the test owns, so the test sees every change that
    // SetPeer reported.
    struct Recorder : IControlPeer {
        uint32_t* seen;
        explicit Recorder(uint32_t* s) : seen(s) {}
        void Update(uint32_t changes) override { *seen |= changes; }
    };
    for (bool focused : {false, true}) {
        CButtonUI button;
        if (focused)
            button.SetFocus();
        uint32_t seen = 0;
        button.SetPeer(std::make_unique<Recorder>(&seen));
        // SetPeer reports the text change in both runs and the focus change only for the focused
        // button.
        EXPECT_EQ((seen & kPeerFocus) != 0, focused);
        EXPECT_TRUE(seen & kPeerText);
    }
}
