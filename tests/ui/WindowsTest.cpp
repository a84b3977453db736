/*
 * Tests the modal message window and the about window by driving them from inside their own modal
 * loop. A task posted to the backend loop before a window opens runs once the modal run is going.
 * It finds the window through the list of paint managers, reads its controls and activates a
 * button, which ends the modal call so the test can check the result. Log lines are captured into
 * a static list so tests can check which warnings were written.
 */
#include "UiTestSupport.h"
#include "common/Log.h"
#include "ui/CAboutWnd.h"
#include "ui/CHeadlessBackend.h"
#include "ui/CMsgWnd.h"
#include "ui/CResourceManager.h"
#include "ui/CUiBackend.h"

#include <gtest/gtest.h>
#include <mutex>

using namespace DuiLib;
using namespace zorvek;

namespace {

// A function-local static, so the list exists before the first capture and is shared by Capture
// and the tests.
std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}

// Ignores the level and the second argument and keeps only the line text.
void Capture(zorvek::log::Level, const char*, const char* line) {
    Lines().push_back(line);
}

// Finds the open window of a class through the toolkit's window list.
WindowImplBase* OpenWindow(const std::string& className) {
    // Matches only a live window with exactly this class name, so a window destroyed after its
    // modal run yields null.
    for (CPaintManagerUI* pm : CPaintManagerUI::GetAllManagers())
        if (pm->GetWindow() && pm->GetWindow()->IsWindow() &&
            pm->GetWindow()->GetWindowClassName() == className)
            return pm->GetWindow();
    return nullptr;
}

// Runs once the modal loop is up: clicks a control of the open window.
void ClickLater(const std::string& className, const std::string& control,
                std::function<void(WindowImplBase*)> inspect = nullptr) {
    // The task runs after ClickLater has returned, so the names are captured by value. The inspect
    // callback still refers to the test's locals, which stay alive because the modal call blocks
    // until this task has clicked.
    CUiBackend::Loop().Post([=] {
        WindowImplBase* wnd = OpenWindow(className);
        ASSERT_NE(wnd, nullptr);
        if (inspect)
            inspect(wnd);
        // Activating the button acts like a click and ends the modal run.
        wnd->GetPaintManager().FindControl(control)->Activate();
    });
}

struct MessageWindows : ::testing::Test {
    void SetUp() override {
        // The text table maps the message key to the prompt that is checked below, and
        // "software_rev_text" to the prefix of the about window's version label.
        ASSERT_TRUE(CResourceManager::GetInstance().LoadResource("res.xml"));
        CResourceManager::GetInstance().SetTexts(
            {{"message_text_30", "Delete this profile?"}, {"software_rev_text", "Version "}});
        Lines().clear();
        zorvek::log::SetSink(&Capture);
        // Only warnings and above reach Capture.
        zorvek::log::SetLevel(zorvek::log::Level::Warn);
    }
    void TearDown() override {
        zorvek::log::SetSink(nullptr);
        zorvek::log::SetLevel(zorvek::log::Level::Off);
        CResourceManager::GetInstance().SetTexts({});
        // Tests open windows at other scales, so every manager is set back to 96.
        CPaintManagerUI::SetAllDPI(96);
    }
};

} // namespace

TEST_F(MessageWindows, ConfirmCancelAndCloseGiveTheResult) {
    struct Case {
        const char* button;
        int buttons;
        int result;
    };
    // Each case gives the button to click, the buttons mode to pass and the expected result:
    // confirm returns 1, while cancel or the close box returns 0.
    for (const Case& c :
         {Case{"confirm_btn", 0, 1}, Case{"cancel_btn", 1, 0}, Case{"closebtn", 1, 0}}) {
        std::string shownText;
        bool cancelVisible = false;
        ClickLater("MsgWnd", c.button, [&](WindowImplBase* wnd) {
            shownText = wnd->GetPaintManager().FindControl("MessageText")->GetText();
            cancelVisible = wnd->GetPaintManager().FindControl("cancel_btn")->IsOwnVisible();
        });
        // Blocks until the posted task clicks. With the fifth argument true, the text argument is
        // looked up as a key in the text table.
        EXPECT_EQ(CMsgWnd::ShowMessage(nullptr, "", "message_text_30", 96, true, c.buttons),
                  c.result)
            << c.button;
        EXPECT_EQ(shownText, "Delete this profile?");
        // The cancel button is shown only when the buttons argument is 1.
        EXPECT_EQ(cancelVisible, c.buttons == 1);
        EXPECT_EQ(OpenWindow("MsgWnd"), nullptr); // destroyed after the modal run
    }
}

TEST_F(MessageWindows, TitleTextAndScaleRules) {
    std::string title, text;
    int dpi = 0;
    ClickLater("MsgWnd", "confirm_btn", [&](WindowImplBase* wnd) {
        title = wnd->GetPaintManager().FindControl("MessageTitle")->GetRawText();
        text = wnd->GetPaintManager().FindControl("MessageText")->GetText();
        dpi = wnd->GetPaintManager().GetDPI().GetDPI();
    });
    // Empty title: the layout's title stays; a text that is not a key shows as is.
    CMsgWnd::ShowMessage(nullptr, "", "message_text_30", 100, false, 0);
    // An empty title leaves the layout's own raw title in place.
    EXPECT_EQ(title, "message_title_text");
    // With the fifth argument false, the text is shown as given, even though the key exists in the
    // table.
    EXPECT_EQ(text, "message_text_30");
    // A scale of 100 is refused, so the window stays at 96 and exactly one warning is logged.
    EXPECT_EQ(dpi, 96);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"MSG_WND DPI SET ERROR"}));

    Lines().clear();
    ClickLater("MsgWnd", "confirm_btn", [&](WindowImplBase* wnd) {
        title = wnd->GetPaintManager().FindControl("MessageTitle")->GetRawText();
        dpi = wnd->GetPaintManager().GetDPI().GetDPI();
    });
    // A scale of 144 is accepted and the given title replaces the layout's title; no warning is
    // logged.
    CMsgWnd::ShowMessage(nullptr, "Warning", "message_text_30", 144, true, 0);
    EXPECT_EQ(title, "Warning");
    EXPECT_EQ(dpi, 144);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(MessageWindows, AboutShowsTheVersionAndOpensOnce) {
    std::string version;
    bool secondOpened = true;
    bool restoreVisible = false;
    // Runs inside the modal loop of the ShowAbout call below.
    CUiBackend::Loop().Post([&] {
        WindowImplBase* about = OpenWindow("AboutWnd");
        ASSERT_NE(about, nullptr);
        // GetOpen returns the about window while it is open.
        EXPECT_EQ(CAboutWnd::GetOpen(), about);
        version = about->GetPaintManager().FindControl("software_ver_label")->GetText();
        // The tray menu's about item again while it is open: nothing new opens.
        secondOpened = CAboutWnd::ShowAbout(nullptr, "V0105");
        about->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
        restoreVisible = about->GetPaintManager().FindControl("restorebtn")->IsOwnVisible();
        about->GetPaintManager().FindControl("closebtn")->Activate();
    });
    // The first call shows the window and returns true once it closes; the nested call made while
    // it was open returns false.
    EXPECT_TRUE(CAboutWnd::ShowAbout(nullptr, "V0105"));
    // The label joins the table's prefix "Version " with the given version text.
    EXPECT_EQ(version, "Version V0105");
    EXPECT_FALSE(secondOpened);
    // Closing the window clears GetOpen.
    EXPECT_EQ(CAboutWnd::GetOpen(), nullptr);
    EXPECT_EQ(OpenWindow("AboutWnd"), nullptr);
}
