/*
 * Prepares and removes the world that window tests run in. StartEmulatedHome makes a unique folder
 * under /tmp and points the program's data and config folders into it. It then starts the
 * simulator, plugs the given attachments and aims the HID bus at the simulator. StopEmulatedHome
 * reverses each step and deletes the folder. SettleWrites waits for each device's writer and then
 * runs the UI loop past what was posted.
 */
#include "EmulatedHome.h"

#include "common/Paths.h"
#include "core/CMainWnd.h"
#include "devices/CVanterUSBDevice.h"
#include "link/HidBackend.h"
#include "ui/CUiBackend.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>

namespace zorvek::core::test {

void StartEmulatedHome(const std::string& prefix, const std::vector<sim::SimAttachment>& plug,
                       sim::Simulator& sim, std::string& home) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the created folder's path.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    home = pattern;
    paths::SetUserDataDir(home + "/data");
    paths::SetUserConfigDir(home + "/config");
    ASSERT_TRUE(sim.Start());
    for (sim::SimAttachment attachment : plug)
        ASSERT_TRUE(sim.Plug(attachment));
    link::SetHidBusAddress(sim.Address());
}

void StopEmulatedHome(sim::Simulator& sim, const std::string& home) {
    sim.Stop();
    link::SetHidBusAddress("");
    paths::SetUserDataDir("");
    paths::SetUserConfigDir("");
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing during teardown.
    std::filesystem::remove_all(home, ignored);
}

void SettleWrites(CMainWnd& window) {
    for (int c = 0; c < kDeviceClasses; ++c)
        for (CVanterUSBDevice* device : window.Devices().Devices(static_cast<DeviceClass>(c)))
            EXPECT_TRUE(device->Core().Writer().WaitIdle(std::chrono::seconds(15)));
    // The results were posted to the loop before the writers fell idle.
    bool reached = false;
    // A marker posted after the writers fell idle; the loop runs until the marker is reached, or
    // for up to 15 s.
    DuiLib::CUiBackend::Loop().Post([&reached] { reached = true; });
    EXPECT_TRUE(DuiLib::CUiBackend::Loop().RunUntil([&reached] { return reached; }, 15000));
}

} // namespace zorvek::core::test
