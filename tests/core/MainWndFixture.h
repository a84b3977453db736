#pragma once

#include "core/CMainWnd.h"
#include "sim/Simulator.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zorvek::core::test {

// A fresh main window on the headless toolkit per test, with the emulator's
// bus as the program's HID bus and a fresh data folder; nothing is plugged
// at the start.
class MainWndFixture : public ::testing::Test {
protected:
    static constexpr int kWaitMs = 15000;

    void SetUp() override;
    void TearDown() override;

    // Runs the user-interface loop until done() holds (or the bound passes).
    bool RunUntil(const std::function<bool()>& done, int timeoutMs = kWaitMs);
    // Plugs or unplugs and waits until the window has seen it.
    void Plug(sim::SimAttachment attachment);
    void Unplug(sim::SimAttachment attachment);

    // Tab index of a device class (-1 when it has no tab).
    int TabOf(DeviceClass c) const;
    bool Present(DeviceClass c) const;
    bool NoDeviceShown() const;
    DuiLib::CControlUI* Find(const char* name) const;

    sim::Simulator m_sim;
    CMainWnd* m_wnd = nullptr;
    std::string m_home; // the test's data and settings folders live here
    std::vector<bool> m_announced;
    std::vector<int> m_settingsOpened;
    std::vector<std::string> m_messages;
    bool m_settingsAvailable = true;
    // Set before SetUp: attachments plugged before the window starts, and a
    // start that waits in the tray.
    std::vector<sim::SimAttachment> m_plugFirst;
    bool m_startInTray = false;
};

} // namespace zorvek::core::test
