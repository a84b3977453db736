// The main window's dispatch: every table entry reaches its owner, and the
// window-level actions do what the window owns.
#include "MainWndFixture.h"
#include "core/EventRoutes.h"
#include "core/MainMessages.h"
#include "devices/CVanterUSBDevice.h"
#include "ui/CControlUI.h"
#include "ui/CHeadlessBackend.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CUiBackend.h"
#include "ui/ITrayIcon.h"

#include <memory>
#include <string>

namespace zorvek::core::test {
namespace {

// Builds a sender name the table accepts: prefix entries get index 3 appended.
std::string SenderName(const RouteEntry& entry) {
    return std::string(entry.name) + (entry.prefix ? "3" : "");
}

class RoutingTest : public MainWndFixture {
protected:
    // A bare control that is never placed in the window carries only the name; SendNotify hands it
    // to the window's dispatch with the event type.
    void Send(const char* name, const char* type) {
        DuiLib::CControlUI sender;
        sender.SetName(name);
        m_wnd->GetPaintManager().SendNotify(&sender, type);
    }
};

TEST_F(RoutingTest, EveryDelegatedEntryReachesItsOwnerThroughTheWindow) {
    for (const RouteEntry& entry : RouteTable()) {
        // Entries with other actions act on the window itself, for instance closebtn closes it,
        // which would end the loop over the table.
        if (entry.action != MainAction::Delegate)
            continue;
        SCOPED_TRACE(std::string(entry.type) + " " + entry.name);
        // RoutedCount rising by exactly one and LastRoute pointing at this entry show that each
        // send was dispatched once, through this entry.
        int before = m_wnd->RoutedCount();
        Send(SenderName(entry).c_str(), entry.type);
        EXPECT_EQ(m_wnd->RoutedCount(), before + 1);
        EXPECT_EQ(m_wnd->LastRoute(), &entry);
    }
    // The window is still alive after every delegated event.
    EXPECT_TRUE(m_wnd->IsWindow());
}

TEST_F(RoutingTest, LightControlToggleAnnouncesAndShowsItsText) {
    ASSERT_TRUE(m_wnd->LightControl());
    // m_announced records each announcement the window makes; a single true is already there from
    // startup.
    ASSERT_EQ(m_announced, std::vector<bool>{true}); // at start
    DuiLib::CControlUI* status = Find("control_light_status");
    ASSERT_NE(status, nullptr);
    // Each activation of the status control flips the flag, switches its text key and adds an
    // announcement.
    ASSERT_TRUE(status->Activate());
    EXPECT_FALSE(m_wnd->LightControl());
    EXPECT_EQ(status->GetRawText(), "control_light_off_text");
    ASSERT_TRUE(status->Activate());
    EXPECT_TRUE(m_wnd->LightControl());
    EXPECT_EQ(status->GetRawText(), "control_light_on_text");
    EXPECT_EQ(m_announced, (std::vector<bool>{true, false, true}));

    // Another program's request sets the flag without an announcement.
    m_wnd->OnLightControlRequest(false);
    EXPECT_FALSE(m_wnd->LightControl());
    EXPECT_EQ(status->GetRawText(), "control_light_off_text");
    EXPECT_EQ(m_announced.size(), 3u);
}

TEST_F(RoutingTest, DesktopSettingsOpenByIndexOrSayWhyNot) {
    // windowdeviceset_ followed by an index opens the desktop settings page with that index while
    // settings are available.
    Send("windowdeviceset_0", "click");
    Send("windowdeviceset_1", "click");
    EXPECT_EQ(m_settingsOpened, (std::vector<int>{0, 1}));
    EXPECT_TRUE(m_messages.empty());
    // With settings unavailable, the click shows a message naming the page instead.
    m_settingsAvailable = false;
    Send("windowdeviceset_1", "click");
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("mouse settings"), std::string::npos);
    Send("windowdeviceset_7", "click"); // no such page
    EXPECT_EQ(m_settingsOpened.size(), 3u);
}

TEST_F(RoutingTest, GameEventWithoutADeviceOnlyArmsItsTimer) {
    DuiLib::CControlUI* root = m_wnd->GetPaintManager().GetRoot();
    EXPECT_FALSE(m_wnd->GetPaintManager().HasTimer(root, msg::kTimerGameEvent));
    // With no current device the event changes no lighting; it only arms the game-event timer on
    // the root control.
    m_wnd->OnGameEvent("Game_Start", 1, 5);
    EXPECT_TRUE(m_wnd->GetPaintManager().HasTimer(root, msg::kTimerGameEvent));
}

TEST_F(RoutingTest, SuspendReleasesTheHooksUntilResume) {
    m_wnd->OnSleep(true);
    EXPECT_FALSE(m_wnd->HooksEnabled());
    m_wnd->OnSleep(false);
    EXPECT_TRUE(m_wnd->HooksEnabled());
}

TEST_F(RoutingTest, CloseButtonWithoutATrayEndsTheProgram) {
    // The headless toolkit has no notification area to come back from.
    Send("closebtn", "click");
    EXPECT_FALSE(m_wnd->IsWindow());
    // Closing also stops the scan thread's slot.
    EXPECT_FALSE(m_wnd->Threads().IsStarted(CMainWnd::kScanSlot));
}

TEST_F(RoutingTest, TrayLeftClickTogglesTheWindowAndItsMenuExits) {
    ASSERT_TRUE(m_wnd->IsWindowVisible());
    // A left button up on the tray callback toggles visibility: the first hides the window and the
    // second shows it again.
    m_wnd->HandleMessage(msg::kTrayCallback, 0, DuiLib::WM_LBUTTONUP);
    EXPECT_FALSE(m_wnd->IsWindowVisible());
    m_wnd->HandleMessage(msg::kTrayCallback, 0, DuiLib::WM_LBUTTONUP);
    EXPECT_TRUE(m_wnd->IsWindowVisible());

    // The headless backend answers the next popup menu with this item, so the right-click menu
    // chooses exit without a user.
    DuiLib::CUiBackend::Headless().QueueMenuChoice("exit");
    m_wnd->HandleMessage(msg::kTrayCallback, 0, DuiLib::WM_RBUTTONUP);
    // The exit takes effect through the loop, so the window's end is awaited rather than checked
    // at once.
    ASSERT_TRUE(RunUntil([&] { return !m_wnd->IsWindow(); }));
    const auto& menu = DuiLib::CUiBackend::Headless().LastMenu();
    std::vector<std::string> names;
    // Separators are dropped, so only the named items are compared.
    for (const auto& item : menu)
        if (!item.separator)
            names.push_back(item.name);
    EXPECT_EQ(names, (std::vector<std::string>{"setwnd_menu", "about_menu", "exit"}));
    EXPECT_FALSE(m_wnd->Threads().IsStarted(CMainWnd::kScanSlot));
}

// A start with the session waits in the tray: the devices the first scan
// finds do not bring the window forward; a device plugged later does.
class TrayStartTest : public MainWndFixture {
protected:
    void SetUp() override {
        // These are set before the base SetUp, so both devices are present for the first scan and
        // the window starts hidden in the tray.
        m_plugFirst = {sim::SimAttachment::Mouse, sim::SimAttachment::Pad};
        m_startInTray = true;
        MainWndFixture::SetUp();
    }
};

TEST_F(TrayStartTest, FirstScanLeavesTheWindowInTheTrayALaterPlugBringsItForward) {
    ASSERT_TRUE(
        RunUntil([&] { return Present(DeviceClass::Mouse) && Present(DeviceClass::MousePad); }));
    EXPECT_FALSE(m_wnd->IsWindowVisible());
    // Plugged after the first scan, the headset brings the window forward.
    Plug(sim::SimAttachment::Headset);
    ASSERT_TRUE(RunUntil([&] { return Present(DeviceClass::Headset); }));
    EXPECT_TRUE(m_wnd->IsWindowVisible());
}

TEST_F(RoutingTest, ActivationAndHoverSetThePreviewFlags) {
    m_sim.PlugCableDevices();
    // Waits until the second value of CountPresentTabs reaches 4 once the cable devices are
    // plugged.
    ASSERT_TRUE(RunUntil([&] { return m_wnd->Devices().CountPresentTabs().second == 4; }));
    auto flags = [&] {
        std::vector<bool> on;
        m_wnd->Devices().ForEachDevice(
            [&](CVanterUSBDevice& d, DeviceClass) { on.push_back(d.IsPreviewVisible()); });
        return on;
    };
    // After activation only the fourth device in ForEachDevice order shows its preview; a hover
    // with wParam 1 then turns the preview on for all four.
    m_wnd->HandleMessage(msg::kActivate, 0, 0);
    EXPECT_EQ(flags(), (std::vector<bool>{false, false, false, true})); // not the headset
    m_wnd->HandleMessage(msg::kMouseHover, 1, 0);
    EXPECT_EQ(flags(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(RoutingTest, GameEventsShowAModeOnTheCurrentDeviceAndTheTimerRestoresIt) {
    Plug(sim::SimAttachment::Mouse);
    ASSERT_TRUE(RunUntil([&] { return m_wnd->Devices().CurrentDevice() != nullptr; }));
    CVanterUSBDevice& mouse = *m_wnd->Devices().CurrentDevice();
    auto state = [&] {
        uint32_t w[4];
        mouse.LightStateWords(w[0], w[1], w[2], w[3]);
        // Gives the mode from the low byte of word 0 and the kept mode from bits 8..15 of word 3:
        // a low byte of 5 and a word 3 of 0x0300 give (5, 3).
        return std::pair<uint32_t, uint32_t>{w[0] & 0xFF, (w[3] >> 8) & 0xFF};
    };
    uint32_t w[4];
    mouse.LightStateWords(w[0], w[1], w[2], w[3]);
    // Mode 3 goes into the low byte of word 0 with all other bits and words unchanged; sync
    // lighting is turned on so the event can be seen turning it off.
    mouse.SetLightState((w[0] & ~0xFFu) | 3, w[1], w[2], w[3]);
    mouse.SetSyncLighting(true);

    // Kind 0 keeps the current mode for the restore and shows the event's.
    m_wnd->OnGameEvent("Game_Start", 0, 5);
    EXPECT_EQ(state(), std::make_pair(5u, 3u));
    EXPECT_FALSE(mouse.IsSyncLighting());
    // Kind 2 shows its mode and keeps the kept one; other kinds change nothing.
    m_wnd->OnGameEvent("Game_Kill", 2, 7);
    EXPECT_EQ(state(), std::make_pair(7u, 3u));
    m_wnd->OnGameEvent("Game_Death", 3, 9);
    EXPECT_EQ(state(), std::make_pair(7u, 3u));
    // 5000 ms after the last event the kept mode comes back.
    ASSERT_TRUE(RunUntil([&] { return state().first == 3u; }));
}

// A minimal window built from msg.xml, used only as a popup that the main window can track.
class Popup : public DuiLib::WindowImplBase {
public:
    DuiLib::CDuiString GetSkinFile() override { return "msg.xml"; }
    DuiLib::CDuiString GetWindowClassName() const override { return "Popup"; }
};

TEST_F(RoutingTest, PopupsAreTrackedUpToFourAndClosedWhenTheWindowHides) {
    std::vector<std::unique_ptr<Popup>> popups;
    for (int i = 0; i < 5; ++i) {
        popups.push_back(std::make_unique<Popup>());
        ASSERT_TRUE(popups.back()->Create(m_wnd, "popup", DuiLib::UI_WNDSTYLE_VISIBLE, 0));
        // TrackPopup accepts popups until kMaxPopups are tracked and refuses the rest.
        EXPECT_EQ(m_wnd->TrackPopup(popups.back().get()), i < CMainWnd::kMaxPopups);
    }
    // Hiding the main window closes the tracked popups; the untracked one stays open.
    m_wnd->HandleMessage(msg::kTrayCallback, 0, DuiLib::WM_LBUTTONUP); // hide
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(popups[i]->IsWindow(), i >= CMainWnd::kMaxPopups) << i;
    // Pending loop work left by the closed popups is processed before the popups are destroyed at
    // the end of the test.
    DuiLib::CUiBackend::Headless().Loop().ProcessPending();
}

TEST(MainWndScale, WorkAreaPicksTheScale) {
    struct Case {
        DuiLib::DuiRect area;
        int scale;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1040}, 144},
        {{0, 0, 1366, 728}, 96},
        {{0, 0, 1501, 960}, 96},
        {{0, 0, 2560, 1400}, 144},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMainWnd::ChooseScale(c.area), c.scale);
}

} // namespace
} // namespace zorvek::core::test
