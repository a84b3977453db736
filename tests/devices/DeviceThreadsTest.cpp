// The device object's threads and the device tab's timers, against the
// emulated devices on the virtual HID bus and the headless event loop.

#include "DeviceTestSupport.h"
#include "common/Log.h"
#include "devices/keyboard/CVanterKeyboardDevice.h"
#include "devices/mouse/CVanterMouseDevice.h"
#include "devices/pad/CVanterMousePadDevice.h"
#include "link/CHidChannel.h"
#include "link/DeviceCatalog.h"
#include "link/HidBackend.h"
#include "sim/Simulator.h"
#include "ui/CDeviceOptionUI.h"
#include "ui/CHeadlessBackend.h"
#include "ui/CHorizontalLayoutUI.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CUiBackend.h"
#include "ui/WindowImplBase.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zorvek {
namespace {

using DuiLib::CUiBackend;
using link::DeviceCatalog;
using sim::SimAttachment;

using namespace zorvek::devtest;

// Trace texts a device thread writes as it exits: kEnded when its wait ended because it was
// signalled, kTimedOut when the wait ran out. Each stop test expects one kEnded per stopped thread
// and no kTimedOut, so a thread that only ended by the bound shows up as a failure.
constexpr const char* kEnded = "线程退出：：对象处于激发状态\n";
constexpr const char* kTimedOut = "线程退出：：对象处于非激发状态，超时\n";

// Trace lines of the device category, collected from every thread.
struct TraceLog {
    // Function-local statics are built on first use and shared by every test in the process; SetUp
    // clears the lines, so each count covers one test.
    static std::mutex& Mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    // Installed through log::SetSink and called from whichever thread logs; lines of other
    // categories are dropped before the lock is taken.
    static void Sink(log::Level, const char* category, const char* line) {
        if (std::string(category) != "device")
            return;
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().push_back(line);
    }
    // Matches substrings, so a count covers every line containing the text, wherever in the line
    // it stands.
    static int Count(const std::string& text) {
        std::lock_guard<std::mutex> lock(Mutex());
        return static_cast<int>(std::count_if(Lines().begin(), Lines().end(), [&](const auto& l) {
            return l.find(text) != std::string::npos;
        }));
    }
    static void Clear() {
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().clear();
    }
};

// A device of kind Base that counts what the tab's timers and the event
// threads ask of it.
template <typename Base>
class Probe : public Base {
public:
    // Threads are stopped here, before Base's destructor runs, because an event or lighting thread
    // still running would call these overrides after the counters below are destroyed.
    ~Probe() override { this->StopThreads(); }
    // Replaced outright: counts the request without reading the device, so the tests can wait on
    // syncs.
    void SyncFromDevice() override { ++syncs; }
    // Counts, then forwards, so a connect still does the base work (render and power timers follow
    // from it).
    void OnConnect() override {
        ++connects;
        Base::OnConnect();
    }
    // Reachability comes from the flag alone, so timer tests switch it without a simulator;
    // CheckReachability uses plain devices to test the real one.
    bool IsReachable() override { return reachable.load(); }
    void QueryPower() override { ++powers; }
    void RenderLights() override {
        ++renders;
        Base::RenderLights();
    }
    // Atomic because event threads and the tab's timers increment them while the test thread reads
    // them inside WaitFor.
    std::atomic<int> syncs{0};
    std::atomic<int> connects{0};
    std::atomic<int> powers{0};
    std::atomic<int> renders{0};
    std::atomic<bool> reachable{true};
};

// A device tab inside a window's control tree, driving device.
struct TabFixture {
    // The tab is never deleted directly: the destructor deletes the root it was added to, and the
    // last test shows the device then forgets it.
    DuiLib::CPaintManagerUI pm;
    CDeviceOptionUI* tab = new CDeviceOptionUI();
    // The tab is put in the tree before SetDeviceTab, which links device and tab both ways.
    explicit TabFixture(CVanterUSBDevice& device) {
        auto* root = new DuiLib::CHorizontalLayoutUI();
        pm.AttachDialog(root);
        root->Add(tab);
        device.SetDeviceTab(tab);
    }
    // Deleting the root destroys the tab; a device still alive loses its tab pointer, and one
    // already destroyed has already been dropped by the tab.
    ~TabFixture() { delete pm.GetRoot(); }
    // Gives the tab its selection option, selected: its picture is on screen.
    void Select() {
        // The name the tab looks for: before Select the render timer runs at kUnseenRenderMs and
        // renders stay at zero.
        auto* option = new DuiLib::COptionUI();
        option->SetName("device_select");
        tab->Add(option);
        option->Selected(true);
    }
};

class DeviceThreadsTest : public ::testing::Test {
protected:
    // Every attachment is plugged before Start so all catalog rows exist; ClaimPass fills
    // live[row].path, which the tests open. The sink goes in last and the lines are cleared, so
    // nothing from setup is counted.
    void SetUp() override {
        for (int a = 0; a < sim::kSimAttachments; ++a)
            sim.Plug(static_cast<SimAttachment>(a));
        ASSERT_TRUE(sim.Start());
        link::SetHidBusAddress(sim.Address());
        live = DeviceCatalog::MakeLiveList();
        link::CHidChannel probe;
        std::vector<int> claimed;
        // claimed is not used afterwards; only the paths written into live matter.
        ASSERT_TRUE(DeviceCatalog::ClaimPass(probe, live, claimed));
        log::SetLevel(log::Level::Trace);
        log::SetSink(&TraceLog::Sink);
        TraceLog::Clear();
    }
    // The sink is removed first; the empty bus address keeps the simulator's address, which dies
    // with the fixture, from reaching later tests.
    void TearDown() override {
        log::SetSink(nullptr);
        log::SetLevel(log::Level::Off);
        link::SetHidBusAddress("");
    }

    // Opens the device's command link on a catalog row, as the manager does.
    void OpenCommand(CVanterUSBDevice& device, int row) {
        // The same three steps as the cable in CheckReachability: channel open, link marked open,
        // wired mode; the lighting thread and IsReachable read the last two.
        ASSERT_TRUE(device.Link().WiredChannel().Open(live[row].path, true, true));
        device.Link().SetOpen(true);
        device.Link().SetMode(link::kModeWired);
    }

    sim::Simulator sim;
    link::LiveList live;
};

// The mouse event thread arms the tab's one-shot sync timer for 0x402 and 0x401 and ignores other
// codes.
TEST_F(DeviceThreadsTest, MouseEventThreadArmsTheSyncTimerForBothReReadCodes) {
    Probe<CVanterMouseDevice> mouse;
    TabFixture fixture(mouse);
    ASSERT_TRUE(mouse.OpenEventChannel(live[kMouseEvents].path, link::kKindMouse));
    EXPECT_TRUE(mouse.IsEventChannelOpen(link::kKindMouse));
    // A second open of a kind already open fails instead of starting a second reader.
    EXPECT_FALSE(mouse.OpenEventChannel(live[kMouseEvents].path, link::kKindMouse));

    auto& emulator = sim.Emulator(SimAttachment::Mouse);
    // Sent first, so that SyncRequests being 1 after 0x402 shows it asked for nothing.
    ASSERT_TRUE(emulator.SendEvent(0x405)); // another code: no re-read
    ASSERT_TRUE(emulator.SendEvent(0x402));
    ASSERT_TRUE(WaitFor([&] { return mouse.syncs.load() == 1; }));
    EXPECT_EQ(mouse.SyncRequests(), 1u);
    // The sync timer disarms itself after firing once.
    EXPECT_FALSE(fixture.tab->IsTimerArmed(CDeviceOptionUI::kTimerSync)); // one shot
    ASSERT_TRUE(emulator.SendEvent(0x401));
    ASSERT_TRUE(WaitFor([&] { return mouse.syncs.load() == 2; }));
    // One request trace per re-read code, 0x402 and 0x401.
    EXPECT_EQ(TraceLog::Count("接收到自动添加设备的同步信息要求"), 2);
}

// Same two codes as the mouse, in the same order, yet only one sync: the pad reacts to 0x402
// alone.
TEST_F(DeviceThreadsTest, PadReactsToTheFirstReReadCodeOnly) {
    Probe<CVanterMousePadDevice> pad;
    TabFixture fixture(pad);
    ASSERT_TRUE(pad.OpenEventChannel(live[kPadEvents].path, link::kKindMousePad));
    auto& emulator = sim.Emulator(SimAttachment::Pad);
    ASSERT_TRUE(emulator.SendEvent(0x402));
    ASSERT_TRUE(emulator.SendEvent(0x401));
    ASSERT_TRUE(WaitFor([&] { return pad.syncs.load() == 1; }));
    EXPECT_EQ(pad.SyncRequests(), 1u);
    pad.CloseEventChannel(link::kKindMousePad);
    // The pad's exit text has no space after the prefix, unlike the mouse's, so neither count
    // matches the other's lines.
    EXPECT_EQ(TraceLog::Count("MS设备同步线程设定退出"), 1);
}

// Two rounds show the channel reopens after a close. Counts run from SetUp, so round r expects
// r+1, and a close must end the waiting read by its signal, never by timeout.
TEST_F(DeviceThreadsTest, ClosingTheEventChannelEndsTheWaitingReadWithinItsBound) {
    Probe<CVanterMouseDevice> mouse;
    TabFixture fixture(mouse);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(mouse.OpenEventChannel(live[kMouseEvents].path, link::kKindMouse));
        ASSERT_TRUE(mouse.EventLink().IsOpen());
        ASSERT_TRUE(sim.Emulator(SimAttachment::Mouse).SendEvent(0x401));
        ASSERT_TRUE(WaitFor([&] { return mouse.syncs.load() == round + 1; }));
        mouse.CloseEventChannel(link::kKindMouse);
        EXPECT_FALSE(mouse.IsEventChannelOpen(link::kKindMouse));
        EXPECT_FALSE(mouse.EventLink().IsOpen());
        // Each close writes one exit trace and one kEnded.
        EXPECT_EQ(TraceLog::Count("MS 设备同步线程设定退出"), round + 1);
        EXPECT_EQ(TraceLog::Count(kEnded), round + 1);
    }
    EXPECT_EQ(TraceLog::Count(kTimedOut), 0);
}

// One steady step of red 7, green 8, blue 9; 0x00040409 is 9 | 4<<8 | 4<<16, the same layout as
// the render-rate table.
TEST_F(DeviceThreadsTest, LightingThreadAnimatesWhileTheLinkIsOpenAndStops) {
    Probe<CVanterMouseDevice> mouse;
    mouse.SetLedCount(3);
    profiles::LightEffectStep steady;
    steady.mode = 1;
    steady.brightness = 4;
    steady.speed = 4;
    steady.red = 7;
    steady.green = 8;
    steady.blue = 9;
    steady.time = 60000;
    mouse.Core().Lighting().Player().SetSteps({steady}, 0);
    mouse.SetLightState(0x00040409, 0, 0, 0); // mode 9 (custom list), speed step 4

    // A closed link idles and still stops within the bound.
    ASSERT_TRUE(mouse.StartLightingThread());
    // Starting while running returns true and starts nothing new; a second thread would make the
    // exit count below 3.
    ASSERT_TRUE(mouse.StartLightingThread()); // already running
    mouse.StopLightingThread();
    EXPECT_FALSE(mouse.IsLightingThreadRunning());
    // With the link closed the thread idles and draws no frame.
    EXPECT_EQ(mouse.LightingFrames(), 0u);

    OpenCommand(mouse, kMouseCommand);
    ASSERT_TRUE(mouse.StartLightingThread());
    ASSERT_TRUE(WaitFor(
        [&] { return mouse.LightingFrames() >= 3 && mouse.GetLedColour(2) == 0xFF090807u; }));
    mouse.StopLightingThread();
    EXPECT_FALSE(mouse.IsLightingThreadRunning());
    // Two exits, one per start that actually ran a thread.
    EXPECT_EQ(TraceLog::Count("MS灯光线程设定退出"), 2);
    EXPECT_EQ(TraceLog::Count(kEnded), 2);
    EXPECT_EQ(TraceLog::Count(kTimedOut), 0);
}

// Frames of a picture nobody sees are not drawn while the device runs its own
// effects (the mouse's custom list); the keyboard's host-driven modes go to
// the keyboard and are drawn whether seen or not.
TEST_F(DeviceThreadsTest, FramesNobodySeesAreDrawnOnlyWhenTheDeviceTakesThem) {
    // First the mouse in mode 9 with its picture unseen, then the keyboard in mode 30 (0x1E), also
    // unseen.
    Probe<CVanterMouseDevice> mouse;
    mouse.SetLedCount(3);
    mouse.SetLightState(0x00040409, 0, 0, 0); // mode 9 (custom list), speed step 4
    OpenCommand(mouse, kMouseCommand);
    mouse.Core().Lighting().SetPictureSeen(false);
    ASSERT_TRUE(mouse.StartLightingThread());
    // A fixed window, not a wait: it can only show that no frame came.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(mouse.LightingFrames(), 0u);
    mouse.Core().Lighting().SetPictureSeen(true);
    EXPECT_TRUE(WaitFor([&] { return mouse.LightingFrames() >= 3; }));
    mouse.StopLightingThread();

    Probe<CVanterKeyboardDevice> keyboard;
    keyboard.SetLightState(0x0004041E, 0, 0, 0); // mode 30 (the game's colour), speed step 4
    OpenCommand(keyboard, kKeyboardCommand);
    keyboard.Core().Lighting().SetPictureSeen(false);
    ASSERT_TRUE(keyboard.StartLightingThread());
    // Left running: the Probe destructor stops it at the end of the test.
    EXPECT_TRUE(WaitFor([&] { return keyboard.LightingFrames() >= 3; }));
}

// Leaving the inner scope destroys the keyboard; the Probe destructor must stop both its lighting
// thread and its event reader on row 1.
TEST_F(DeviceThreadsTest, DestroyingADeviceStopsEveryThreadItRuns) {
    {
        Probe<CVanterKeyboardDevice> keyboard;
        OpenCommand(keyboard, kKeyboardCommand);
        ASSERT_TRUE(keyboard.StartLightingThread());
        ASSERT_TRUE(
            keyboard.OpenEventChannel(live[kKeyboardCommand + 1].path, link::kKindKeyboard));
    }
    EXPECT_EQ(TraceLog::Count("KB灯光线程设定退出"), 1);
    // The keyboard's event thread writes the same exit text as the mouse's, with the space.
    EXPECT_EQ(TraceLog::Count("MS 设备同步线程设定退出"), 1);
    EXPECT_EQ(TraceLog::Count(kEnded), 2);
    EXPECT_EQ(TraceLog::Count(kTimedOut), 0);
}

// Plain devices, not Probes, so the real IsReachable is tested. For the mouse the rows are 4 and 6
// (kMouseReceiverCommand); for the keyboard they are 0 and 2.
template <typename Device>
void CheckReachability(sim::Simulator& sim, const link::LiveList& live, int wiredRow,
                       int receiverRow, sim::SimDevice which) {
    Device cable;
    EXPECT_FALSE(cable.IsReachable()); // link closed
    ASSERT_TRUE(cable.Link().WiredChannel().Open(live[wiredRow].path, true, true));
    cable.Link().SetOpen(true);
    cable.Link().SetMode(link::kModeWired);
    // By cable the answer is false even with the link open.
    EXPECT_FALSE(cable.IsReachable()) << cable.GetClass(); // by cable: never asked

    Device wireless;
    ASSERT_TRUE(wireless.Link().ReceiverChannel().Open(live[receiverRow].path, true, true));
    wireless.Link().SetOpen(true);
    wireless.Link().SetMode(link::kModeReceiver);
    EXPECT_TRUE(wireless.IsReachable()) << wireless.GetClass();
    // Switching the simulated device's wireless off turns the answer false; the next line turns it
    // back on for the later calls.
    sim.SetWireless(which, false);
    EXPECT_FALSE(wireless.IsReachable()) << wireless.GetClass();
    sim.SetWireless(which, true);
}

TEST_F(DeviceThreadsTest, KeyboardAndMouseAreReachableOnlyThroughAnAnsweringReceiver) {
    CheckReachability<CVanterMouseDevice>(sim, live, kMouseCommand, kMouseCommand + 2,
                                          sim::SimDevice::Mouse);
    CheckReachability<CVanterKeyboardDevice>(sim, live, kKeyboardCommand, kKeyboardCommand + 2,
                                             sim::SimDevice::Keyboard);
    CVanterMousePadDevice pad;
    // The pad reports reachable with nothing opened at all.
    EXPECT_TRUE(pad.IsReachable());
}

// ------------------------------------------------------ device tab timers

TEST(DeviceTabTimers, WiredConnectStartsRenderAndPowerTimers) {
    // No simulator here: the links are only marked open, and the Probe overrides stand in for the
    // device.
    Probe<CVanterMouseDevice> mouse;
    mouse.Core().SetPowerCapable(true);
    mouse.Link().SetMode(link::kModeWired);
    mouse.Link().SetOpen(true);
    TabFixture fixture(mouse);
    fixture.Select();
    CDeviceOptionUI& tab = *fixture.tab;
    // The connect timer calls OnConnect once and disarms itself; connecting by cable arms the
    // render and power timers but no reachability timer.
    ASSERT_TRUE(tab.ArmTimer(CDeviceOptionUI::kTimerConnect, 1));
    ASSERT_TRUE(WaitFor([&] {
        return mouse.connects.load() == 1 && mouse.renders.load() >= 3 && mouse.powers.load() >= 1;
    }));
    EXPECT_FALSE(tab.IsTimerArmed(CDeviceOptionUI::kTimerConnect));
    EXPECT_TRUE(tab.IsTimerArmed(CDeviceOptionUI::kTimerPower));
    EXPECT_FALSE(tab.IsTimerArmed(CDeviceOptionUI::kTimerReach)); // wired: no reachability
    // The render timer stops once the link closes.
    mouse.Link().SetOpen(false);
    ASSERT_TRUE(WaitFor([&] { return !tab.IsTimerArmed(CDeviceOptionUI::kTimerRender); }));

    // One-shot timers.
    ASSERT_TRUE(tab.ArmTimer(CDeviceOptionUI::kTimerSync, 1));
    ASSERT_TRUE(WaitFor([&] { return mouse.syncs.load() == 1; }));
    EXPECT_FALSE(tab.IsTimerArmed(CDeviceOptionUI::kTimerSync));
}

// With tick = 1/64 s, the period is half the frame interval in whole ms, kept within 10..50: 4
// ticks = 62.5 ms → 31; 16 ticks = 250 ms → 125 → 50; 1 tick ≈ 15.6 ms → 7 → 10.
TEST(DeviceTabTimers, RenderRateFollowsWhatIsOnScreenAndTheFrameInterval) {
    using Tab = CDeviceOptionUI;
    Probe<CVanterMouseDevice> mouse;
    mouse.Link().SetMode(link::kModeWired);
    mouse.Link().SetOpen(true);
    TabFixture fixture(mouse);
    Tab& tab = *fixture.tab;
    ASSERT_TRUE(tab.ArmTimer(Tab::kTimerRender, 1));
    // Not selected: checked ten times a second, never rendered.
    ASSERT_TRUE(
        WaitFor([&] { return tab.TimerPeriod(Tab::kTimerRender) == Tab::kUnseenRenderMs; }));
    // A fixed window in which the unseen timer fires but must not render.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_EQ(mouse.renders.load(), 0);

    // On screen: half the frame interval (ticks of 1/64 s), from 10 to 50 ms.
    fixture.Select();
    struct Case {
        uint32_t mode, speed;
        bool sync;
        int period;
    } cases[] = {
        {0, 4, false, 10}, // 1 tick: 15 ms
        {0, 2, false, 31}, // 4 ticks: 62 ms
        {5, 0, false, 50}, // 16 ticks: 250 ms, capped
        {5, 0, true, 10},  // the synchronised lighting draws on its own schedule
    };
    for (const Case& c : cases) {
        // Mode in the low byte, 4 in the second, speed in the third; for the first case that gives
        // 0x00040400.
        mouse.SetLightState(c.mode | 4u << 8 | c.speed << 16, 0, 0, 0);
        mouse.SetSyncLighting(c.sync);
        EXPECT_TRUE(WaitFor([&] { return tab.TimerPeriod(Tab::kTimerRender) == c.period; }))
            << c.mode << "/" << c.speed << " " << tab.TimerPeriod(Tab::kTimerRender);
    }
    EXPECT_GT(mouse.renders.load(), 0);
    mouse.SetSyncLighting(false);
    // Hiding the preview makes the picture unseen even though the option stays selected.
    mouse.SetPreviewVisible(false);
    ASSERT_TRUE(
        WaitFor([&] { return tab.TimerPeriod(Tab::kTimerRender) == Tab::kUnseenRenderMs; }));
}

// Over the receiver with no answer, the connect timer hides the tab and keeps retrying without
// connecting. Once the device answers it connects once, shows the tab and arms reachability, but
// not power, since SetPowerCapable was never called.
TEST(DeviceTabTimers, ReceiverConnectRetriesUntilTheWirelessDeviceAnswers) {
    Probe<CVanterMouseDevice> mouse;
    mouse.Link().SetMode(link::kModeReceiver);
    mouse.Link().SetOpen(true);
    mouse.reachable = false;
    TabFixture fixture(mouse);
    CDeviceOptionUI& tab = *fixture.tab;
    ASSERT_TRUE(tab.ArmTimer(CDeviceOptionUI::kTimerConnect, 1));
    ASSERT_TRUE(WaitFor([&] { return !tab.IsOwnVisible(); }));
    EXPECT_EQ(mouse.connects.load(), 0);
    EXPECT_TRUE(tab.IsTimerArmed(CDeviceOptionUI::kTimerConnect)); // the retry never stops
    mouse.reachable = true;
    ASSERT_TRUE(WaitFor([&] { return mouse.connects.load() == 1; }));
    EXPECT_TRUE(tab.IsOwnVisible());
    EXPECT_TRUE(tab.IsTimerArmed(CDeviceOptionUI::kTimerReach));
    EXPECT_FALSE(tab.IsTimerArmed(CDeviceOptionUI::kTimerPower)); // not power capable
}

// A main window that records the reachability messages of its device tabs.
struct MainWindow : DuiLib::WindowImplBase {
    std::string file;
    std::vector<std::pair<uintptr_t, intptr_t>> reports;
    DuiLib::CDuiString GetSkinFile() override { return file; }
    DuiLib::CDuiString GetWindowClassName() const override { return "TestMainWnd"; }
    DuiLib::LRESULT HandleMessage(uint32_t msg, uintptr_t w, intptr_t l) override {
        if (msg == CDeviceOptionUI::kMsgReachability)
            reports.emplace_back(w, l);
        return DuiLib::WindowImplBase::HandleMessage(msg, w, l);
    }
};

// A per-process temporary directory keeps parallel test processes apart. The skin holds one
// Control in the strip, so the added tab is index 1, and reports carry (index, reachable).
TEST(DeviceTabTimers, ReachabilityGoesToTheMainWindowWithTheTabIndex) {
    auto dir =
        std::filesystem::temp_directory_path() / ("zorvek-devtab-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    MainWindow wnd;
    wnd.file = (dir / "main.xml").string();
    std::ofstream(wnd.file) << "<Window size=\"200,100\"><HorizontalLayout name=\"strip\">"
                               "<Control/></HorizontalLayout></Window>";
    ASSERT_TRUE(wnd.Create(nullptr, "main", 0, 0));
    auto* strip = dynamic_cast<DuiLib::CContainerUI*>(wnd.GetPaintManager().FindControl("strip"));
    ASSERT_NE(strip, nullptr);
    auto* tab = new CDeviceOptionUI();
    strip->Add(tab); // tab index 1

    Probe<CVanterMouseDevice> mouse;
    mouse.Link().SetMode(link::kModeReceiver);
    mouse.Link().SetOpen(true);
    mouse.reachable = false;
    mouse.SetDeviceTab(tab);
    ASSERT_TRUE(tab->ArmTimer(CDeviceOptionUI::kTimerConnect, 1));
    ASSERT_TRUE(WaitFor([&] { return !wnd.reports.empty(); }));
    // The first report comes from the failing connect retry: tab 1, not reachable.
    EXPECT_EQ(wnd.reports[0], (std::pair<uintptr_t, intptr_t>{1, 0}));
    mouse.reachable = true;
    ASSERT_TRUE(WaitFor([&] { return mouse.connects.load() == 1; }));
    // A successful connect reports tab 1 as reachable.
    EXPECT_EQ(wnd.reports.back(), (std::pair<uintptr_t, intptr_t>{1, 1}));
    // The reachability timer reports a wireless device that went away.
    size_t before = wnd.reports.size();
    mouse.reachable = false;
    // Shown first, so the hidden state checked below can only come from the reachability timer.
    tab->SetVisible(true);
    ASSERT_TRUE(tab->ArmTimer(CDeviceOptionUI::kTimerReach, 1));
    ASSERT_TRUE(WaitFor([&] { return wnd.reports.size() > before; }));
    EXPECT_EQ(wnd.reports.back(), (std::pair<uintptr_t, intptr_t>{1, 0}));
    EXPECT_FALSE(tab->IsOwnVisible());
    wnd.Close();
    std::filesystem::remove_all(dir);
}

// The first fixture goes before the device, which then returns a null tab; the second outlives the
// device, whose destruction clears the tab's device pointer.
TEST(DeviceTabTimers, TabAndDeviceForgetEachOtherWhicheverGoesFirst) {
    auto mouse = std::make_unique<Probe<CVanterMouseDevice>>();
    {
        TabFixture fixture(*mouse);
        EXPECT_EQ(mouse->GetDeviceTab(), fixture.tab);
    }
    EXPECT_EQ(mouse->GetDeviceTab(), nullptr);
    TabFixture fixture(*mouse);
    mouse.reset();
    EXPECT_EQ(fixture.tab->GetDevice(), nullptr);
    // A connect tick with no device only sends the notification and must not touch the destroyed
    // device.
    fixture.tab->OnTimer(CDeviceOptionUI::kTimerConnect); // no device: only the notification
}

} // namespace
} // namespace zorvek
