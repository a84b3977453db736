// The device manager driven by the emulator: plugging, unplugging, switching
// between cable and receiver, and the strip's rules.
#include "MainWndFixture.h"
#include "core/CProfileCommands.h"
#include "devices/CDeviceProfileUI.h"
#include "devices/CVanterUSBDevice.h"
#include "link/DeviceCatalog.h"
#include "ui/CDeviceOptionUI.h"
#include "ui/CMpDevicePowerUI.h"
#include "ui/CTabLayoutUI.h"

namespace zorvek::core::test {
namespace {

using sim::SimAttachment;

// Row of LiveEntry watched for the mouse receiver's connection.
constexpr int kMouseReceiverRow = 6;

class DeviceManagerTest : public MainWndFixture {
protected:
    // Null when no tab of class c exists, since TabOf then gives a negative index.
    CVanterUSBDevice* Device(DeviceClass c) const {
        int tab = TabOf(c);
        return tab < 0 ? nullptr : m_wnd->Devices().Tab(tab).device;
    }
    // Wired and ByReceiver both need an open link and differ only in receiver mode; both are false
    // with no device.
    bool Wired(DeviceClass c) const {
        CVanterUSBDevice* d = Device(c);
        return d && d->Link().IsOpen() && !d->Link().IsReceiverMode();
    }
    bool ByReceiver(DeviceClass c) const {
        CVanterUSBDevice* d = Device(c);
        return d && d->Link().IsOpen() && d->Link().IsReceiverMode();
    }
    int TabsOf(DeviceClass c) const {
        int n = 0;
        for (int i = 0; i < m_wnd->Devices().TabCount(); ++i)
            n += m_wnd->Devices().Tab(i).deviceClass == c;
        return n;
    }
    int SelectedCount() const {
        int n = 0;
        for (int i = 0; i < m_wnd->Devices().TabCount(); ++i)
            n += m_wnd->Devices().Tab(i).tab->IsSelected();
        return n;
    }
    bool AllPresent() const {
        return Present(DeviceClass::Mouse) && Present(DeviceClass::Keyboard) &&
               Present(DeviceClass::MousePad) && Present(DeviceClass::Headset);
    }
    // -2 when the named control is not a tab layout, which keeps that case apart from any
    // selection index.
    int CurSel(const char* name) const {
        auto* tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(Find(name));
        return tabs ? tabs->GetCurSel() : -2;
    }
};

TEST_F(DeviceManagerTest, PluggingAndUnpluggingFollowTheStrip) {
    EXPECT_TRUE(NoDeviceShown());
    EXPECT_EQ(m_wnd->Devices().TabCount(), 0);
    EXPECT_EQ(m_wnd->Devices().CurrentDevice(), nullptr);

    m_sim.PlugCableDevices();
    ASSERT_TRUE(RunUntil([&] { return AllPresent(); }));
    EXPECT_FALSE(NoDeviceShown());
    EXPECT_EQ(m_wnd->Devices().TabCount(), 4);
    EXPECT_EQ(SelectedCount(), 1);
    EXPECT_NE(m_wnd->Devices().CurrentDevice(), nullptr);
    EXPECT_TRUE(Wired(DeviceClass::Mouse));
    // The second of the pair counts present tabs; the wait for an empty strip below relies on it.
    EXPECT_EQ(m_wnd->Devices().CountPresentTabs(), std::make_pair(0, 4));

    CVanterUSBDevice* mouse = Device(DeviceClass::Mouse);
    Unplug(SimAttachment::Mouse);
    ASSERT_TRUE(RunUntil([&] { return !Present(DeviceClass::Mouse); }));
    EXPECT_FALSE(mouse->Link().IsOpen());
    EXPECT_TRUE(Present(DeviceClass::Keyboard));

    // Replugging reuses the device object.
    Plug(SimAttachment::Mouse);
    ASSERT_TRUE(RunUntil([&] { return Present(DeviceClass::Mouse); }));
    // Same pointer as before the unplug: the device object outlives its absence.
    EXPECT_EQ(Device(DeviceClass::Mouse), mouse);
    EXPECT_EQ(m_wnd->Devices().TabCount(), 4);

    for (SimAttachment a : {SimAttachment::Mouse, SimAttachment::Keyboard, SimAttachment::Pad,
                            SimAttachment::Headset})
        Unplug(a);
    ASSERT_TRUE(RunUntil([&] { return m_wnd->Devices().CountPresentTabs().second == 0; }));
    EXPECT_TRUE(NoDeviceShown());
    // With nothing present, both switches return to page 0.
    EXPECT_EQ(CurSel("device_switch"), 0);
    EXPECT_EQ(CurSel("device_power_switch"), 0);
    EXPECT_EQ(m_wnd->Devices().CurrentDevice(), nullptr);
}

TEST_F(DeviceManagerTest, UnpluggingTheSelectedDeviceSelectsAnother) {
    m_sim.PlugCableDevices();
    ASSERT_TRUE(RunUntil([&] { return AllPresent(); }));
    // The selected device is unplugged: another tab must take the selection, exactly one tab stays
    // selected, and the page switch shows that tab's page.
    m_wnd->Devices().SelectTab(TabOf(DeviceClass::Keyboard));
    ASSERT_EQ(m_wnd->Devices().CurrentDevice(), Device(DeviceClass::Keyboard));

    Unplug(SimAttachment::Keyboard);
    ASSERT_TRUE(RunUntil([&] { return !Present(DeviceClass::Keyboard); }));
    CVanterUSBDevice* current = m_wnd->Devices().CurrentDevice();
    ASSERT_NE(current, nullptr);
    EXPECT_NE(current, Device(DeviceClass::Keyboard));
    EXPECT_EQ(SelectedCount(), 1);
    EXPECT_EQ(CurSel("device_switch"),
              m_wnd->Devices().Tab(m_wnd->Devices().SelectedTab()).pageIndex);
}

TEST_F(DeviceManagerTest, ReceiverPluggedBesideTheCableLeavesTheMouseWired) {
    Plug(SimAttachment::Mouse);
    ASSERT_TRUE(RunUntil([&] { return Present(DeviceClass::Mouse) && Wired(DeviceClass::Mouse); }));
    Plug(SimAttachment::MouseReceiver);
    // The receiver's row connects, yet the mouse stays on its cable, on a single tab.
    ASSERT_TRUE(RunUntil([&] { return m_wnd->Devices().LiveEntry(kMouseReceiverRow).connected; }));
    EXPECT_TRUE(Wired(DeviceClass::Mouse));
    EXPECT_EQ(TabsOf(DeviceClass::Mouse), 1);

    // Pulling the cable moves the mouse to its receiver; it connects there
    // once the tab's worker found it answering and read it.
    const uint64_t connects = Device(DeviceClass::Mouse)->Connects();
    Unplug(SimAttachment::Mouse);
    ASSERT_TRUE(RunUntil([&] { return ByReceiver(DeviceClass::Mouse); }));
    EXPECT_EQ(TabsOf(DeviceClass::Mouse), 1);
    EXPECT_TRUE(Present(DeviceClass::Mouse));
    EXPECT_TRUE(RunUntil([&] { return Device(DeviceClass::Mouse)->Connects() > connects; }));
}

TEST_F(DeviceManagerTest, CablePluggedWhileOnTheReceiverSwitchesToWired) {
    Plug(SimAttachment::MouseReceiver);
    ASSERT_TRUE(RunUntil([&] { return ByReceiver(DeviceClass::Mouse); }));
    Plug(SimAttachment::Mouse);
    ASSERT_TRUE(RunUntil([&] { return Wired(DeviceClass::Mouse) && Present(DeviceClass::Mouse); }));
    EXPECT_EQ(TabsOf(DeviceClass::Mouse), 1);
    // Receiver and cable share the mouse's single tab, so the strip has one tab.
    EXPECT_EQ(m_wnd->Devices().TabCount(), 1);
}

TEST_F(DeviceManagerTest, KeyboardSeenFirstThroughItsReceiverGetsItsDevice) {
    // The receiver is seen first and creates the keyboard's tab; the cable plugged later reuses it
    // instead of adding another.
    Plug(SimAttachment::KeyboardReceiver);
    ASSERT_TRUE(RunUntil([&] { return ByReceiver(DeviceClass::Keyboard); }));
    EXPECT_EQ(TabsOf(DeviceClass::Keyboard), 1);
    Plug(SimAttachment::Keyboard);
    ASSERT_TRUE(RunUntil([&] { return Wired(DeviceClass::Keyboard); }));
    EXPECT_EQ(TabsOf(DeviceClass::Keyboard), 1);
}

TEST_F(DeviceManagerTest, ReachabilityShowsAndHidesAReceiverTab) {
    Plug(SimAttachment::MouseReceiver);
    ASSERT_TRUE(RunUntil([&] { return ByReceiver(DeviceClass::Mouse); }));
    int tab = TabOf(DeviceClass::Mouse);
    // Message 0xD03 for this tab with 1 shows the tab, and the tab is selected because nothing
    // else is present; with 0 it hides the tab and the no-device view returns.
    m_wnd->HandleMessage(0xD03, static_cast<uintptr_t>(tab), 1);
    EXPECT_TRUE(Present(DeviceClass::Mouse));
    EXPECT_EQ(m_wnd->Devices().SelectedTab(), tab); // nothing else was present
    m_wnd->HandleMessage(0xD03, static_cast<uintptr_t>(tab), 0);
    EXPECT_FALSE(Present(DeviceClass::Mouse));
    EXPECT_TRUE(NoDeviceShown());
}

TEST_F(DeviceManagerTest, TheStripNamesDevicesAlikeAndShowsOnlyAReportedBattery) {
    m_sim.PlugCableDevices();
    ASSERT_TRUE(RunUntil([&] { return AllPresent(); }));
    const std::pair<DeviceClass, const char*> names[] = {
        {DeviceClass::Mouse, "ms_device_name_text"},
        {DeviceClass::Keyboard, "kb_device_name_text"},
        {DeviceClass::MousePad, "mp_device_name_text"},
        {DeviceClass::Headset, "hd_device_name_text"},
    };
    // True only when the tab has a power control and its battery layout is itself visible.
    auto batteryShown = [&](DeviceClass c) {
        DuiLib::CControlUI* power = m_wnd->Devices().Tab(TabOf(c)).power;
        DuiLib::CControlUI* battery = power ? power->FindControl("device_power_Layout") : nullptr;
        return battery && battery->IsOwnVisible();
    };
    for (const auto& [c, key] : names) {
        const DeviceTab& tab = m_wnd->Devices().Tab(TabOf(c));
        DuiLib::CControlUI* label = tab.tab->FindControl("device_select_name");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetRawText(), key); // a language key, translated where shown
        EXPECT_TRUE(label->IsResourceText());
    }
    // The mouse reports its power (by cable too); the others report none.
    EXPECT_TRUE(RunUntil([&] { return batteryShown(DeviceClass::Mouse); }));
    for (DeviceClass c : {DeviceClass::Keyboard, DeviceClass::MousePad, DeviceClass::Headset})
        EXPECT_FALSE(batteryShown(c)) << CDeviceManager::ClassName(c);
}

// The user switches the pad's on-device profile on the pad: its re-read
// request makes the pad read its settings back, and the window selects that
// profile (0xD00 from the pad).
TEST_F(DeviceManagerTest, AProfileSwitchedOnThePadIsSelectedInTheWindow) {
    // Waits for the pad's event channel, through which a switch made on the pad reaches the
    // window.
    Plug(SimAttachment::Pad);
    ASSERT_TRUE(RunUntil([&] {
        CVanterUSBDevice* pad = Device(DeviceClass::MousePad);
        return pad && pad->IsEventChannelOpen(link::kKindMousePad);
    }));
    CVanterUSBDevice* pad = Device(DeviceClass::MousePad);
    CDeviceProfileUI* panel = CProfileCommands::PanelOf(*pad);
    ASSERT_NE(panel, nullptr);
    // At least two profiles with the first selected, so a switch to the second is visible.
    ASSERT_EQ(panel->AddProfile(), profiles::ListResult::kDone);
    ASSERT_EQ(panel->SelectProfile(0, false), profiles::ListResult::kDone);
    ASSERT_GE(panel->GetProfileCount(), 2);

    ASSERT_TRUE(m_sim.Emulator(SimAttachment::Pad).SelectProfile(1, -1));
    EXPECT_TRUE(RunUntil([&] { return panel->GetSelectedIndex() == 1; }));
    EXPECT_EQ(pad->GetProfileId(), panel->GetCurrentProfileId());
    // A profile the list does not have leaves the selection alone.
    m_wnd->HandleMessage(CVanterUSBDevice::kProfileMessage, 7, reinterpret_cast<intptr_t>(pad));
    EXPECT_EQ(panel->GetSelectedIndex(), 1);
}

TEST_F(DeviceManagerTest, ClosingTheWindowStopsTheScanAndDestroysTheDevices) {
    m_sim.PlugCableDevices();
    ASSERT_TRUE(RunUntil([&] { return AllPresent(); }));
    // The scan thread runs before the close; afterwards it is stopped and every tab and device is
    // gone.
    ASSERT_TRUE(m_wnd->Threads().IsRunning(CMainWnd::kScanSlot));
    m_wnd->HandleMessage(DuiLib::WM_CLOSE, 0, 0);
    EXPECT_FALSE(m_wnd->Threads().IsStarted(CMainWnd::kScanSlot));
    EXPECT_EQ(m_wnd->Devices().TabCount(), 0);
    EXPECT_TRUE(m_wnd->Devices().Devices(DeviceClass::Mouse).empty());
}

} // namespace
} // namespace zorvek::core::test
