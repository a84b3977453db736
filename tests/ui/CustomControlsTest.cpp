/*
 * Tests the program's custom controls: the rubber-band select panel, the ring progress, the power
 * panel, the device tab with its worker-thread reads, the key button, the panning image button,
 * the bar display, the chart and two list row types. Fixtures derived from Registered register the
 * custom tags once per suite, before any Tree parses XML that names them; tests that build
 * controls directly use plain TEST. Painting is checked through RecordingContext, which records
 * each draw call by kind so that order, rectangles and colours can be compared. Input is sent as
 * events made by Ev, and the notifications a Tree receives land in rec.seen as "type:name"
 * strings.
 */
#include "ui/CustomControls.h"

#include "UiTestSupport.h"
#include "ui/CAudioRecordUI.h"
#include "ui/CChartViewUI.h"
#include "ui/CCheckBoxUI.h"
#include "ui/CCircleProgressUI.h"
#include "ui/CComboEditContainerElementUI.h"
#include "ui/CDeviceKeyButtonUI.h"
#include "ui/CDeviceOptionUI.h"
#include "ui/CEditUI.h"
#include "ui/CHandImgSelectButtonUI.h"
#include "ui/CListUI.h"
#include "ui/CMpDevicePowerUI.h"
#include "ui/CProgressUI.h"
#include "ui/CSelectPanelUI.h"
#include "ui/CTabLayoutUI.h"
#include "ui/CUiBackend.h"
#include "ui/CUpdateInfoListItemUI.h"
#include "ui/IDeviceTabTarget.h"
#include "ui/IEventLoop.h"

#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace DuiLib;
using namespace zorvek;
using uitest::Ev;
using uitest::RecordingContext;
using uitest::Tree;

namespace {

// Registration happens in SetUpTestSuite, so it is done once before the first test of each aliased
// suite.
struct Registered : ::testing::Test {
    static void SetUpTestSuite() { RegisterCustomControls(); }
};

using RubberBand = Registered;
using PowerPanel = Registered;
using DeviceTab = Registered;
using Rows = Registered;
using KeyButtonInput = Registered;

// key_0 covers 10..40 and key_1 covers 100..130; the plain button overlaps key_0 to show that only
// key buttons are picked.
const char* kPanel = R"(
<SelectPanel name="panel" width="300" height="200">
  <DeviceKeyButton name="key_0" float="true" pos="10,10,40,40"/>
  <DeviceKeyButton name="key_1" float="true" pos="100,100,130,130"/>
  <Button name="plain" float="true" pos="12,12,30,30"/>
</SelectPanel>)";

// One press, a single move to the target and a release there, all sent to the panel itself.
void Drag(CControlUI* panel, DuiPoint from, DuiPoint to) {
    TEventUI e = Ev(UIEVENT_BUTTONDOWN, from.x, from.y);
    panel->Event(e);
    e = Ev(UIEVENT_MOUSEMOVE, to.x, to.y);
    panel->Event(e);
    e = Ev(UIEVENT_BUTTONUP, to.x, to.y);
    panel->Event(e);
}

} // namespace

TEST_F(RubberBand, SelectsTouchedKeyButtonsOnlyAndReplacesTheSelection) {
    Tree t(kPanel);
    auto* panel = t.Find<CSelectPanelUI>("panel");
    auto* k0 = t.Find<CDeviceKeyButtonUI>("key_0");
    auto* k1 = t.Find<CDeviceKeyButtonUI>("key_1");
    // From the far corner down to one pixel inside key_1 (its left/top pixel is 100).
    Drag(panel, {200, 180}, {129, 129});
    // The selected state reads as 1 or 0.
    EXPECT_EQ(k1->GetKeySelected(), 1);
    EXPECT_EQ(k0->GetKeySelected(), 0);
    // A finished band sends exactly one click_select_end from the panel.
    EXPECT_EQ(t.rec.seen, (std::vector<std::string>{"click_select_end:panel"}));
    // A band ending exactly at the button's edge does not touch it.
    Drag(panel, {0, 0}, {10, 10});
    EXPECT_EQ(k0->GetKeySelected(), 0);
    // Ending at 11 takes in pixel 10, the button's first pixel.
    Drag(panel, {0, 0}, {11, 11});
    EXPECT_EQ(k0->GetKeySelected(), 1);
    EXPECT_EQ(k1->GetKeySelected(), 0); // the whole selection is replaced
    // The stored rectangle runs from the press point to the release point.
    EXPECT_EQ(panel->GetSelectionRect(), (DuiRect{0, 0, 11, 11}));
    t.rec.Clear();
    // A press without a move selects nothing and sends nothing.
    TEventUI down = Ev(UIEVENT_BUTTONDOWN, 5, 5), up = Ev(UIEVENT_BUTTONUP, 5, 5);
    panel->Event(down);
    panel->Event(up);
    EXPECT_TRUE(t.rec.seen.empty());
    // A click without a move leaves the earlier selection in place.
    EXPECT_EQ(k0->GetKeySelected(), 1);
}

// Sweep is (value-min)*360/(max-min) truncated: 33 gives 118.8, shown as 118; 1 of 3 gives 120;
// and min equal to max gives 0.
TEST(RingProgress, SweepsFromTheBottomAndLeavesATenPixelRing) {
    struct Case {
        int min, max, value, sweep;
    };
    for (const Case& c : {Case{0, 100, 50, 180}, Case{0, 100, 100, 360}, Case{0, 100, 33, 118},
                          Case{0, 3, 1, 120}, Case{5, 5, 5, 0}}) {
        // A new ring for each case so no value carries over.
        CCircleProgressUI ring;
        ring.SetMaxValue(c.max);
        ring.SetMinValue(c.min);
        ring.SetValue(c.value);
        ring.SetBkColor(0xFF202020);
        ring.SetForeColor(0xFF22D3EE);
        ring.SetPos({0, 0, 60, 60});
        RecordingContext ctx;
        ring.DoPaint(ctx);
        auto ellipses = ctx.Of("ellipse");
        auto pies = ctx.Of("pie");
        // Two ellipses (background and inner) and one pie for the filled part.
        ASSERT_EQ(ellipses.size(), 2u);
        ASSERT_EQ(pies.size(), 1u);
        EXPECT_EQ(ellipses[0].color, 0xFF202020u);
        EXPECT_EQ(pies[0].a, 90);
        EXPECT_EQ(pies[0].b, c.sweep) << c.value << "/" << c.max;
        EXPECT_EQ(pies[0].color, 0xFF22D3EEu);
        // The inner white ellipse is inset 10 on every side of the 60x60 rectangle, which leaves
        // the ten-pixel ring.
        EXPECT_EQ(ellipses[1].rc, (DuiRect{10, 10, 50, 50}));
        EXPECT_EQ(ellipses[1].color, 0xFFFFFFFFu);
    }
}

namespace {

// ShowPowerReport finds these children by name, so the names must stay as written.
const char* kPower = R"(
<MpDevicePower name="power">
  <HorizontalLayout name="device_power_Layout">
    <Control name="device_wuxian_logo"/>
    <Container name="device_power_status"><Progress name="device_Power_progress" min="0" max="100"/></Container>
    <Label name="device_power_value"/>
    <Control name="device_phone_type"/>
  </HorizontalLayout>
</MpDevicePower>)";

} // namespace

// In every case the progress is 100 minus the first report byte (40 gives 60, 5 gives 95), and the
// text shows that byte with a percent sign.
TEST_F(PowerPanel, ShowsThePowerReport) {
    struct Case {
        int kind;
        std::vector<uint8_t> report;
        int progress;
        std::string text;
        bool progressVisible;
        bool logoVisible;
        std::string status;
        std::string phone;
    };
    const Case cases[] = {
        {2, {100, 0, 0, 0}, 0, "100%", true, false, "file='power/powered.png'", ""},
        {2, {40, 1, 0, 1}, 60, "40%", false, true, "file='power/powering.png'", ""},
        {1, {40, 1, 0, 0}, 60, "40%", true, false, "file='power/powering.png'", ""},
        {3,
         {75, 2, 0, 1, 0, 1},
         25,
         "75%",
         true,
         false,
         "file='power/power.png'",
         "Phone_type_iphone"},
        {3,
         {75, 2, 0, 0, 0, 3},
         25,
         "75%",
         true,
         false,
         "file='power/power.png'",
         "Phone_type_other"},
        {3,
         {75, 2, 0, 0, 0, 9},
         25,
         "75%",
         true,
         false,
         "file='power/power.png'",
         "Phone_type_no_device"},
        {3, {5}, 95, "5%", true, false, "file='power/powered.png'", "Phone_type_no_device"},
    };
    for (const Case& c : cases) {
        Tree t(kPower);
        auto* power = t.Find<CMpDevicePowerUI>("power");
        // The kind decides how the later bytes of the report are read, as the table shows.
        power->SetPowerKind(c.kind, 0);
        power->ShowPowerReport(c.report.data(), static_cast<int>(c.report.size()));
        auto* progress = t.Find<CProgressUI>("device_Power_progress");
        EXPECT_EQ(progress->GetValue(), c.progress);
        EXPECT_EQ(t.pm.FindControl("device_power_value")->GetText(), c.text);
        EXPECT_EQ(progress->IsOwnVisible(), c.progressVisible) << c.text;
        // The logo is shown for kind 3 in every case; for other kinds it follows the table.
        EXPECT_EQ(t.pm.FindControl("device_wuxian_logo")->IsOwnVisible(),
                  c.kind == 3 || c.logoVisible);
        EXPECT_EQ(t.pm.FindControl("device_power_status")->GetBkImage(), c.status);
        CControlUI* phone = t.pm.FindControl("device_phone_type");
        EXPECT_EQ(phone->GetToolTip(), c.phone);
        if (!c.phone.empty()) {
            // The phone image file is named after the same key the tooltip shows.
            EXPECT_EQ(phone->GetBkImage(), "file='power/" + c.phone + ".png'");
        }
    }
}

// The first tree lacks most of the named children, so a report changes nothing in it.
TEST_F(PowerPanel, IgnoresReportsWithoutItsControlsOrBytes) {
    Tree t(
        R"(<MpDevicePower name="power"><Label name="device_power_value" text="-"/></MpDevicePower>)");
    auto* power = t.Find<CMpDevicePowerUI>("power");
    uint8_t report[70] = {50, 1};
    // 70 bytes with level 50, yet the label keeps its "-".
    power->ShowPowerReport(report, 70);
    EXPECT_EQ(t.pm.FindControl("device_power_value")->GetText(), "-");
    Tree full(kPower);
    auto* p = full.Find<CMpDevicePowerUI>("power");
    p->ShowPowerLayout(false);
    p->ShowPowerReport(nullptr, 5); // reads as all zero
    EXPECT_EQ(full.pm.FindControl("device_power_value")->GetText(), "0%");
    EXPECT_TRUE(full.pm.FindControl("device_power_Layout")->IsOwnVisible()) << "shown by a report";
    // A negative length still leaves the text at "0%".
    p->ShowPowerReport(report, -3);
    EXPECT_EQ(full.pm.FindControl("device_power_value")->GetText(), "0%");
    // A report shows the layout, and this call hides it again.
    p->ShowPowerLayout(false);
    EXPECT_FALSE(full.pm.FindControl("device_power_Layout")->IsOwnVisible());
}

namespace {

// CDeviceOptionUI looks up its inner option, check box and name label by these names; "pages" is
// the tab layout it can bind to.
const char* kTab = R"(
<VerticalLayout>
  <DeviceOption name="tab">
    <Option name="device_select"/>
    <CheckBox name="synchro_device_select"/>
    <Label name="device_select_name"/>
  </DeviceOption>
  <TabLayout name="pages"><Control name="p0"/><Control name="p1"/></TabLayout>
</VerticalLayout>)";

} // namespace

// Each kind and sub-type picks an image prefix and a tooltip key; kind 3 splits by sub-type, and
// kinds 4 and 7 share "hd_".
TEST_F(DeviceTab, ImagesFollowKindAndSynchronisation) {
    struct Case {
        int kind, subType;
        std::string prefix, key;
    };
    const Case cases[] = {
        {1, 5, "kb_", "kb_device_name_text"},
        {2, 0, "ms_", "ms_device_name_text"},
        {3, 0, "hard_mp_", "hard_mp_device_name_text"},
        {3, 1, "soft_mp_", "soft_mp_device_name_text"},
        {4, 0, "hd_", "hd_device_name_text"},
        {7, 3, "hd_", "hd_device_name_text"},
        {5, 0, "hub_", "hub_device_name_text"},
        {9, 0, "unknow_", "unknow_device_name_text"},
        {3, 2, "unknow_", "unknow_device_name_text"}, // nothing changes
    };
    for (const Case& c : cases) {
        Tree t(kTab);
        auto* tab = t.Find<CDeviceOptionUI>("tab");
        auto* select = t.Find<COptionUI>("device_select");
        tab->SetDeviceType(c.kind, c.subType);
        std::string base = "common/device_ico/" + c.prefix;
        EXPECT_EQ(select->GetNormalImage(), base + "device_normal.png") << c.kind;
        EXPECT_EQ(select->GetDisabledImage(), base + "device_normal.png");
        EXPECT_EQ(select->GetSelectedImage(), base + "device_selected.png");
        EXPECT_EQ(select->GetToolTip(), c.key);
        // Turning sync on swaps to the synchro images and ticks the check box, which sends exactly
        // one selectchanged.
        tab->SetSync(true);
        EXPECT_TRUE(tab->IsSync());
        EXPECT_EQ(select->GetNormalImage(), base + "device_synchro_normal.png");
        EXPECT_EQ(select->GetSelectedImage(), base + "device_synchro_selected.png");
        EXPECT_EQ(t.rec.seen, (std::vector<std::string>{"selectchanged:synchro_device_select"}));
    }
}

TEST_F(DeviceTab, SelectionBindingVisibilityAndUserSyncToggle) {
    Tree t(kTab);
    auto* tab = t.Find<CDeviceOptionUI>("tab");
    tab->SetDeviceType(2, 0);
    // -1 means no tab is bound yet.
    EXPECT_EQ(tab->GetBindTabIndex(), -1);
    // Once bound, selecting this option shows page 1 of "pages".
    tab->BindTab("pages", 1);
    tab->SetGroup("strip");
    tab->Select(true);
    EXPECT_TRUE(tab->IsSelected());
    EXPECT_EQ(tab->GetBindTabName(), "pages");
    EXPECT_EQ(t.Find<CTabLayoutUI>("pages")->GetCurSel(), 1);
    // The notification comes from the inner option, not from the tab itself.
    EXPECT_EQ(t.rec.seen.back(), "selectchanged:device_select");
    // The name given here becomes the text of the name label.
    tab->SetDeviceIndex(3, "Mouse");
    EXPECT_EQ(t.pm.FindControl("device_select_name")->GetText(), "Mouse");
    // The user ticking the check also switches the images.
    t.Find<CCheckBoxUI>("synchro_device_select")->Activate();
    EXPECT_EQ(t.Find<COptionUI>("device_select")->GetNormalImage(),
              "common/device_ico/ms_device_synchro_normal.png");
    tab->SetVisible(false);
    // Hiding the tab sets its visible flag to 0.
    EXPECT_EQ(tab->GetVisibleFlag(), 0);
    EXPECT_FALSE(tab->IsVisible());
    // Only the check box is hidden; the tab stays as it is.
    tab->ShowSync(false);
    EXPECT_FALSE(t.pm.FindControl("synchro_device_select")->IsOwnVisible());
}

namespace {

// A wireless device whose reachability and power reads wait until the test
// lets them go, noting the thread they run on.
struct SlowDevice : CControlUI, IDeviceTabTarget {
    std::mutex mutex;
    std::condition_variable released;
    // The gate: every read blocks while it is false.
    bool open = false;
    // Written under the mutex by the reading thread, read by the test under the same mutex.
    std::thread::id readThread;
    // The number of reads blocked on the gate right now.
    std::atomic<int> reading{0};
    std::atomic<int> powers{0};
    std::atomic<int> connects{0};
    std::atomic<int> renders{0};
    std::atomic<int> syncs{0};
    // Whether the last TabSyncFromDevice ran on the event loop's thread.
    std::atomic<bool> syncOnLoop{false};

    // The count goes up before taking the lock, so the test can see a read has started even while
    // it waits on the gate.
    void Read() {
        ++reading;
        std::unique_lock lock(mutex);
        readThread = std::this_thread::get_id();
        released.wait(lock, [this] { return open; });
        --reading;
    }
    // Sets the gate under the lock and notifies outside it; Let(false) closes it again so that the
    // next read blocks.
    void Let(bool go) {
        {
            std::lock_guard lock(mutex);
            open = go;
        }
        released.notify_all();
    }
    bool TabLinkOpen() const override { return true; }
    bool TabReceiverMode() const override { return true; }
    bool TabPowerCapable() const override { return true; }
    bool TabPreviewVisible() const override { return true; }
    // The reachability check blocks like every other read.
    bool TabIsReachable() override {
        Read();
        return true;
    }
    void TabConnect() override { ++connects; }
    // Counts the read-ahead connects that the stale-read test compares.
    void TabConnectAhead() override { ++aheads; }
    // The next this many reads ahead are made stale by a write.
    bool TabAheadCurrent() const override { return staleAheads.fetch_sub(1) <= 0; }
    std::atomic<int> aheads{0};
    // Mutable because TabAheadCurrent is const.
    mutable std::atomic<int> staleAheads{0};
    void TabRenderLights() override { ++renders; }
    void TabRepaint() override {}
    // Reading ahead blocks on the gate too.
    void TabReadAhead() override { Read(); }
    void TabSyncFromDevice() override {
        syncOnLoop = CUiBackend::Loop().IsLoopThread();
        ++syncs;
    }
    void TabTask1003() override {}
    void TabTask1004() override {}
    void TabQueryPower() override {
        Read();
        ++powers;
    }
    void TabGone(CDeviceOptionUI*) override {}
};

} // namespace

// The interface thread never waits on a device: the tab's periodic reads run
// on its worker while the picture keeps being drawn, their answers come back
// to the interface thread, and a device that leaves waits only for the read
// under way.
TEST_F(DeviceTab, DeviceReadsRunAwayFromTheInterfaceThread) {
    Tree t(kTab);
    auto* tab = t.Find<CDeviceOptionUI>("tab");
    tab->Select(true);
    SlowDevice device;
    tab->SetDevice(&device);
    IEventLoop& loop = CUiBackend::Loop();
    // Pumps the interface loop until the condition holds, with a limit of 5000, and reports
    // whether it held.
    auto runUntil = [&loop](auto done) { return loop.RunUntil(done, 5000); };

    // The connect timer starts the first device read; the render timer is the picture being drawn.
    ASSERT_TRUE(tab->ArmTimer(CDeviceOptionUI::kTimerConnect, 1));
    ASSERT_TRUE(tab->ArmTimer(CDeviceOptionUI::kTimerRender, 5));
    // Waits until a read is blocked on the gate.
    ASSERT_TRUE(runUntil([&] { return device.reading.load() == 1; }));
    int before = device.renders.load();
    // At least five more renders while the read is blocked show the loop never waited on it.
    EXPECT_TRUE(runUntil([&] { return device.renders.load() >= before + 5; }))
        << "the picture stopped while a read was under way";
    {
        std::lock_guard lock(device.mutex);
        // The read ran on a different thread from this one, which pumps the loop.
        EXPECT_NE(device.readThread, std::this_thread::get_id());
    }
    // The connect is not made while its read is still blocked.
    EXPECT_EQ(device.connects.load(), 0);
    device.Let(true);
    // Once released, the connect follows and at least one power query runs.
    ASSERT_TRUE(runUntil([&] { return device.connects.load() == 1 && device.powers.load() >= 1; }));

    // The re-read a device asks for: read on the worker, taken on the
    // interface thread.
    device.Let(false);
    ASSERT_TRUE(tab->ArmTimer(CDeviceOptionUI::kTimerSync, 1));
    ASSERT_TRUE(runUntil([&] { return device.reading.load() == 1; }));
    before = device.renders.load();
    EXPECT_TRUE(runUntil([&] { return device.renders.load() >= before + 5; }));
    // The sync is not applied while its read is blocked.
    EXPECT_EQ(device.syncs.load(), 0);
    device.Let(true);
    ASSERT_TRUE(runUntil([&] { return device.syncs.load() == 1; }));
    // The result of the read was applied on the loop's thread.
    EXPECT_TRUE(device.syncOnLoop.load());

    // A read under way when the device leaves is waited for.
    device.Let(false);
    ASSERT_TRUE(runUntil([&] { return device.reading.load() == 1; }));
    // Opens the gate after 100 ms from another thread, because SetDevice(nullptr) blocks this
    // thread until the read ends.
    std::thread later([&device] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        device.Let(true);
    });
    tab->SetDevice(nullptr);
    // No read is still running once SetDevice(nullptr) has returned.
    EXPECT_EQ(device.reading.load(), 0);
    // Joined before the device goes out of scope.
    later.join();
}

// A write asked for while connecting read ahead makes what was read older
// than the device: it is read again on the worker (a few times at most),
// not by the connect on the interface thread.
TEST_F(DeviceTab, AReadAheadMadeStaleIsReadAgainBeforeTheDeviceConnects) {
    Tree t(kTab);
    auto* tab = t.Find<CDeviceOptionUI>("tab");
    SlowDevice device;
    device.Let(true);
    // One stale answer: one read ahead is repeated, so aheads reaches 2 before the connect.
    device.staleAheads = 1;
    tab->SetDevice(&device);
    ASSERT_TRUE(tab->ArmTimer(CDeviceOptionUI::kTimerConnect, 1));
    ASSERT_TRUE(CUiBackend::Loop().RunUntil([&] { return device.connects.load() == 1; }, 5000));
    EXPECT_EQ(device.aheads.load(), 2);
    // Stale every time: after three reads the connect takes what there is.
    device.staleAheads = 100;
    ASSERT_TRUE(tab->ArmTimer(CDeviceOptionUI::kTimerConnect, 1));
    ASSERT_TRUE(CUiBackend::Loop().RunUntil([&] { return device.connects.load() == 2; }, 5000));
    // Three more read-ahead connects on top of the 2 before, then the connect goes ahead anyway.
    EXPECT_EQ(device.aheads.load(), 5);
    // Detaches before the device goes out of scope at the end of the test.
    tab->SetDevice(nullptr);
}

TEST(KeyButton, DrawsStatusLightUnsetAndSetInOrder) {
    CDeviceKeyButtonUI key;
    key.SetAttribute("normalimage", "common/key/key_normal.png");
    key.SetAttribute("lightimage", "common/key/key_light.png");
    key.SetAttribute("keysetimage", "common/key/key_set.png");
    key.SetAttribute("keyunsetimage", "common/key/key_unset.png");
    // A malformed colour does not stop the painting below.
    key.SetAttribute("gmnametextcolor", "#zzz");
    key.SetPos({0, 0, 40, 40});
    // Default light colour and alpha before any light is set.
    EXPECT_EQ(key.GetLightColour(), 255u);
    EXPECT_EQ(key.GetLightAlpha(), 200);
    // Red in bits 0-7, blue in 8-15, green in 16-23.
    key.SetLightPaint(0x00332211, 128, true);
    // 0 shows both marks.
    key.SetKeySetMarkHidden(0);
    key.SetKeyUnsetMarkHidden(0);
    RecordingContext ctx;
    key.DoPaint(ctx);
    auto images = ctx.Of("image");
    // In draw order: normal, light, unset mark, set mark.
    ASSERT_EQ(images.size(), 4u);
    EXPECT_EQ(images[0].image, "common/key/key_normal.png");
    EXPECT_EQ(images[1].image, "common/key/key_light.png");
    EXPECT_EQ(images[1].color, 0xFF113322u);
    // The alpha of 128 is passed with the light image.
    EXPECT_EQ(images[1].a, 128);
    EXPECT_EQ(images[2].image, "common/key/key_unset.png");
    EXPECT_EQ(images[3].image, "common/key/key_set.png");
    // Without its light picture the light still shows as a tinted fill.
    RecordingContext missing;
    // Makes every image report as missing, which forces the fallback fill.
    missing.imagesExist = false;
    key.DoPaint(missing);
    ASSERT_FALSE(missing.Of("rect").empty());
    // The same light colour with the alpha of 128 in its top byte.
    EXPECT_EQ(missing.Of("rect").back().color, 0x80113322u);
}

TEST_F(KeyButtonInput, DoubleClickRaisesDbClickOnlyWhenEnabledAndInside) {
    // A 40x40 tree, so the point (100,100) lies outside the key.
    Tree t(R"(<DeviceKeyButton name="key_3" width="40" height="40"/>)", nullptr, 40, 40);
    auto* key = t.Find<CDeviceKeyButtonUI>("key_3");
    ASSERT_NE(key, nullptr);
    TEventUI outside = Ev(UIEVENT_DBLCLICK, 100, 100), inside = Ev(UIEVENT_DBLCLICK, 5, 5);
    // A double click outside the key sends nothing.
    key->Event(outside);
    key->SetEnabled(false);
    // A disabled key ignores a double click even inside.
    key->Event(inside);
    EXPECT_TRUE(t.rec.seen.empty());
    key->SetEnabled(true);
    key->Event(inside);
    EXPECT_EQ(t.rec.seen, (std::vector<std::string>{"dbclick:key_3"}));
    // The double click also leaves the key pushed.
    EXPECT_TRUE(key->IsPushed());
}

TEST(Panning, DragMovesTheSourceAndNeverLeavesThePicture) {
    CHandImgSelectButtonUI btn;
    // The control is 100x50 while the picture is 300x120, so only part of it shows.
    btn.SetPos({0, 0, 100, 50});
    btn.SetHandImage("common/device/keyboard.png", {300, 120});
    EXPECT_EQ(btn.GetSource(), (DuiRect{0, 0, 100, 50}));
    EXPECT_EQ(btn.GetDrawString(), "file='common/device/keyboard.png' source='0,0,100,50'");
    auto drag = [&btn](int fromX, int fromY, int toX, int toY) {
        TEventUI e = Ev(UIEVENT_BUTTONDOWN, fromX, fromY);
        btn.Event(e);
        e = Ev(UIEVENT_MOUSEMOVE, toX, toY);
        btn.Event(e);
        e = Ev(UIEVENT_BUTTONUP, toX, toY);
        btn.Event(e);
    };
    // The source moves opposite to the drag: from (0,0) to (30,20).
    drag(60, 30, 30, 10); // left by 30, up by 20: the source moves on
    EXPECT_EQ(btn.GetSource(), (DuiRect{30, 20, 130, 70}));
    // Right by 40 from x 30 would give -10, which is held at 0 while the width stays 100.
    drag(10, 10, 50, 10); // right by more than the left offset: back to 0, same width
    EXPECT_EQ(btn.GetSource(), (DuiRect{0, 20, 100, 70}));
    // Left 90 and up 40 from (0,20) give (90,60).
    drag(90, 40, 0, 0);
    EXPECT_EQ(btn.GetSource(), (DuiRect{90, 60, 190, 110}));
    // Moving by 299 and 49 would end at 389 and 109; right and bottom are held at 300 and 120,
    // which gives (200,70).
    drag(99, 49, -200, 0); // past the picture's right and bottom edges: held there
    EXPECT_EQ(btn.GetSource(), (DuiRect{200, 70, 300, 120}));
    // Down 99 from top 70 would give -29, which is held at 0.
    drag(0, 0, 0, 99);
    EXPECT_EQ(btn.GetSource(), (DuiRect{200, 0, 300, 50}));
    EXPECT_EQ(btn.GetDrawString(), "file='common/device/keyboard.png' source='200,0,300,50'");
    // The release ended the drag.
    EXPECT_FALSE(btn.IsDragging());
    // A picture that fits is drawn as is.
    btn.SetHandImage("small.png", {20, 20});
    EXPECT_EQ(btn.GetDrawString(), "small.png");
    EXPECT_EQ(btn.GetSource(), btn.GetPos());
    EXPECT_EQ(CHandImgSelectButtonUI::CursorIdFromName("hand"), 32649);
    EXPECT_EQ(CHandImgSelectButtonUI::CursorIdFromName("sizeall"), 32646);
    // A name it does not know gives 32512.
    EXPECT_EQ(CHandImgSelectButtonUI::CursorIdFromName("bogus"), 32512);
}

TEST(BarDisplay, DrawsOneBarEverySecondPixelScaledTo8192) {
    CAudioRecordUI bars;
    // Six pixels wide from x 10, so three bars at 10, 12 and 14.
    bars.SetPos({10, 0, 16, 100});
    // 8192 is full height, so the bar reaches top 0.
    bars.SetValue(1, 8192);
    // A value above 8192 is also drawn at full height.
    bars.SetValue(2, 99999);
    bars.SetValue(600, 5); // ignored
    RecordingContext ctx;
    bars.DoPaint(ctx);
    // The first rectangle is the white background.
    ASSERT_EQ(ctx.Of("rect").front().color, 0xFFFFFFFFu);
    auto lines = ctx.Of("line");
    ASSERT_EQ(lines.size(), 3u);                        // width 6: bars at x = 10, 12, 14
    // An unset value still draws a one-pixel bar from the bottom at 100 up to 99.
    EXPECT_EQ(lines[0].rc, (DuiRect{10, 100, 10, 99})); // value 0: from the bottom
    EXPECT_EQ(lines[1].rc, (DuiRect{12, 0, 12, 99}));
    EXPECT_EQ(lines[2].rc.top, 0);
    EXPECT_EQ(bars.GetValue(255), 255);
    EXPECT_EQ(bars.GetValue(256), 0);
}

TEST(Chart, AttributesAndPlainClassName) {
    CChartViewUI chart;
    // Only this spelling is taken as a view; it gives mode 1.
    chart.SetAttribute("view", "histpgram");
    chart.SetAttribute("view", "bars"); // unknown: mode stays
    // Upper-case "TRUE" is not accepted; only "true" turns an option on.
    chart.SetAttribute("showtext", "TRUE");
    chart.SetAttribute("showhtml", "true");
    chart.SetAttribute("pillarimagewidth", "12");
    EXPECT_EQ(chart.GetMode(), 1);
    EXPECT_FALSE(chart.IsShowText());
    EXPECT_TRUE(chart.IsShowHtml());
    EXPECT_EQ(chart.GetPillarImageWidth(), 12);
    // The class name reads as a plain Control.
    EXPECT_EQ(chart.GetClass(), "Control");
}

TEST_F(Rows, ComboEditRowBuildsItsContentAndTracksChanges) {
    Tree t(R"(<VerticalLayout><List name="macro_action">
                <ComboEditContainerElement name="row" height="30" normalimage="x.png">
                  <Label name="old_child"/>
                </ComboEditContainerElement>
              </List><Option name="elsewhere"/></VerticalLayout>)");
    auto* row = t.Find<CComboEditContainerElementUI>("row");
    ASSERT_NE(row, nullptr);
    // The row replaces children from the XML with its own layout.
    EXPECT_EQ(t.pm.FindControl("old_child"), nullptr); // replaced by the row's layout
    ASSERT_NE(row->GetText1(), nullptr);
    ASSERT_NE(row->GetDelayEdit(), nullptr);
    // The normalimage attribute given in the XML reads back as empty.
    EXPECT_EQ(row->GetAttribute("normalimage"), "");
    auto* edit = dynamic_cast<CEditUI*>(row->GetDelayEdit());
    ASSERT_NE(edit, nullptr);
    // Pressing Return in the delay edit marks the row as changed.
    edit->UserReturn();
    EXPECT_TRUE(row->IsChanged());
    row->SetChanged(false);
    TEventUI up = Ev(UIEVENT_BUTTONUP);
    // A release and an Enter key on the row itself send notifications but do not set the changed
    // flag.
    row->Event(up);
    TEventUI enter = Ev(UIEVENT_KEYDOWN);
    enter.chKey = kKeyReturn;
    row->Event(enter);
    EXPECT_FALSE(row->IsChanged());
    // Activating a control outside the row sets the flag again.
    t.Find<COptionUI>("elsewhere")->Activate();
    EXPECT_TRUE(row->IsChanged());
    // The row's own release, Return in its edit and Enter key come back in this order after the
    // first notification.
    EXPECT_EQ(t.rec.seen[1], "itemclick:row");
    EXPECT_EQ(t.rec.seen[2], "itemactivate:row");
    EXPECT_EQ(t.rec.seen[3], "return:row");
}

TEST_F(Rows, ComboEditRowSelectionWithCtrlTogglesInAMultiSelection) {
    Tree t(R"(<List name="list" multiselect="true">
                <ComboEditContainerElement name="r0" height="30"/>
                <ComboEditContainerElement name="r1" height="30"/>
              </List>)");
    auto* list = t.Find<CListUI>("list");
    auto* r0 = t.Find<CComboEditContainerElementUI>("r0");
    auto* r1 = t.Find<CComboEditContainerElementUI>("r1");
    TEventUI down = Ev(UIEVENT_BUTTONDOWN);
    // A plain press selects only this row.
    r0->Event(down);
    TEventUI ctrl = Ev(UIEVENT_BUTTONDOWN, 0, 0, kKeyStateControl);
    // With Ctrl held, r1 is added to the selection.
    r1->Event(ctrl);
    EXPECT_EQ(list->GetSelectedItems(), (std::vector<int>{0, 1}));
    // With Ctrl held, r0, already selected, is taken out.
    r0->Event(ctrl);
    EXPECT_EQ(list->GetSelectedItems(), (std::vector<int>{1}));
    // A plain press replaces the whole selection.
    r0->Event(down);
    EXPECT_EQ(list->GetSelectedItems(), (std::vector<int>{0}));
}

TEST_F(Rows, UpdateRowStates) {
    Tree t(
        R"(<List name="update_list" itemhotimage="Control/list_item_hover.png" itemhotbkcolor="#FF22D3EE">
                <UpdateInfoListItem name="row" height="40">
                  <CheckBox name="check_name_select"/><Label name="updateRev"/><Label name="OldRev"/>
                  <Label name="update_status_text"/><Control name="update_status_ing"/>
                  <Label name="update_progress_value"/><Control name="update_status_ok"/>
                </UpdateInfoListItem>
              </List>)");
    auto* row = t.Find<CUpdateInfoListItemUI>("row");
    auto* check = t.Find<CCheckBoxUI>("check_name_select");
    struct Case {
        int state;
        std::string text;
        bool enabled, progress, done;
        uint32_t color;
    };
    // Each state sets the status text key, whether the check box is enabled, the progress and done
    // marks, and the check box text colour.
    const Case cases[] = {
        {7, "UpdateOkText", false, false, false, 0xFFFFFFFF},
        {1, "NeedUpdateText", true, false, false, 0xFF0099FF},
        {4, "DownloadIngText", false, true, false, 0xFF0099FF},
        {5, "DownloadOkText", false, false, true, 0xFF0099FF},
        {6, "UpdateIngText", false, true, false, 0xFF0099FF},
        {8, "UpdateFailText", true, false, false, 0xFF0099FF},
        {0, "LessUpdateText", false, false, false, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        row->SetState(c.state);
        EXPECT_EQ(row->GetState(), c.state);
        EXPECT_EQ(t.pm.FindControl("update_status_text")->GetText(), c.text);
        EXPECT_EQ(check->IsEnabled(), c.enabled) << c.state;
        EXPECT_EQ(t.pm.FindControl("update_status_ing")->IsOwnVisible(), c.progress);
        EXPECT_EQ(t.pm.FindControl("update_status_ok")->IsOwnVisible(), c.done);
        EXPECT_EQ(check->GetTextColor(), c.color);
    }
    row->SetState(4);
    // The progress label shows the value with a percent sign.
    row->SetProgress(37);
    EXPECT_EQ(t.pm.FindControl("update_progress_value")->GetText(), "37%");
    // Setting the state it already has keeps the progress.
    row->SetState(4); // the same state changes nothing
    EXPECT_EQ(row->GetProgress(), 37);
    // Entering another progress-showing state resets it to 0.
    row->SetState(6); // showing the progress again resets it
    EXPECT_EQ(row->GetProgress(), 0);
    // An empty revision hides its label.
    row->SetNewRevision("");
    EXPECT_FALSE(t.pm.FindControl("updateRev")->IsOwnVisible());
    // A hot row that is not ticked gets a frame.
    TEventUI enter = Ev(UIEVENT_MOUSEENTER);
    // Entering makes the row hot, which a frame needs.
    row->Event(enter);
    EXPECT_TRUE(row->IsHot());
    RecordingContext ctx;
    row->DoPaint(ctx);
    EXPECT_EQ(ctx.Of("frame").size(), 1u);
    // Ticked, the hot row draws no frame.
    row->SetChecked(true, false);
    RecordingContext ticked;
    row->DoPaint(ticked);
    EXPECT_TRUE(ticked.Of("frame").empty());
}
