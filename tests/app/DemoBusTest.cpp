// The in-process emulator of "zorvek --demo": what stops it from starting,
// and the program's device scan on its bus only while it runs.
#include "app/window/CDemoBus.h"
#include "common/JsonFile.h"
#include "common/Paths.h"
#include "link/CDeviceLink.h"
#include "link/DeviceCatalog.h"
#include "link/HidBackend.h"
#include "sim/Simulator.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace zorvek::window {
namespace {

TEST(DemoBus, StartErrorsLeaveTheProgramOnItsOwnDevices) {
    sim::Simulator other;
    // An address unique to this process, taken by another emulator first so that the second case's
    // start on it must fail.
    const std::string taken = "@zorvek-demo-test-" + std::to_string(getpid());
    ASSERT_TRUE(other.Start(taken));
    struct Case {
        const char* list;
        std::string address;
        int status;
        const char* said;
    } cases[] = {
        {"mouse,trackball", "", 2, "unknown demo attachment 'trackball'"},
        {"mouse", taken, 1, "could not start"},
    };
    for (const Case& c : cases) {
        CDemoBus demo;
        std::string error;
        // Start returns the exit status the program would end with: 2 for a usage error such as an
        // unknown attachment, 1 when the bus cannot be started.
        EXPECT_EQ(demo.Start(c.list, error, c.address), c.status) << c.list;
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        EXPECT_FALSE(demo.Running());
        // A failed start leaves the program's bus address empty, so the program goes on scanning
        // its own devices.
        EXPECT_EQ(link::HidBusAddress(), "");
    }
}

TEST(DemoBus, TheProgramUsesItsBusWhileItRuns) {
    {
        CDemoBus demo;
        std::string error;
        ASSERT_EQ(demo.Start("mouse,mouse-receiver,pad", error), 0) << error;
        EXPECT_TRUE(demo.Running());
        EXPECT_EQ(demo.DeviceCount(), 2u); // the mouse on both is one device
        EXPECT_FALSE(link::HidBusAddress().empty());
    }
    // Destroying the demo at the end of the scope clears the bus address again.
    EXPECT_EQ(link::HidBusAddress(), "");
}

// The first bytes of the demo mouse's settings, written when given; read
// back through the program's own link, as a device page does.
std::array<uint8_t, 4> MouseSettings(const std::array<uint8_t, 4>* write) {
    std::array<uint8_t, 4> bytes{};
    link::LiveList live = link::DeviceCatalog::MakeLiveList();
    std::vector<int> claimed;
    link::CHidChannel probe;
    EXPECT_TRUE(link::DeviceCatalog::ClaimPass(probe, live, claimed));
    // The mouse's command node is taken at index 4 of the live list, so this helper depends on the
    // catalog's order for a demo holding only the mouse.
    const int mouseCommand = 4;
    link::CDeviceLink mouse;
    EXPECT_TRUE(mouse.WiredChannel().Open(live[mouseCommand].path, true, true));
    mouse.SetOpen(true);
    mouse.SetMode(link::kModeWired);
    EXPECT_EQ(mouse.Begin(), 1);
    if (write) {
        // The write and the read both go to offset 130, so when write is given the read returns
        // those same bytes.
        EXPECT_EQ(mouse.WriteParams(130, write->data(), write->size()), 1);
    }
    EXPECT_EQ(mouse.ReadParams(130, bytes.data(), bytes.size()), 1);
    EXPECT_EQ(mouse.End(), 1);
    return bytes;
}

TEST(DemoBus, ItsDevicesKeepTheirMemoryInTheUsersDataFolderAcrossRuns) {
    char folderName[] = "/tmp/zorvek-demo-memory-XXXXXX";
    ASSERT_NE(mkdtemp(folderName), nullptr);
    paths::SetUserDataDir(folderName);
    const std::string file = CDemoBus::MemoryPath();
    EXPECT_EQ(file, std::string(folderName) + "/demo-devices.json");
    const std::array<uint8_t, 4> told = {7, 0x20, 0x03, 0x40};
    // The first pass writes told and the second only reads it; a fresh CDemoBus over the same file
    // gives told back only if the first demo saved its memory and the second loaded it.
    for (bool second : {false, true}) {
        CDemoBus demo;
        EXPECT_EQ(demo.KeepMemoriesIn(file), "");
        std::string error;
        ASSERT_EQ(demo.Start("mouse", error), 0) << error;
        EXPECT_EQ(MouseSettings(second ? nullptr : &told), told);
    }

    // A truncated JSON document in place of the memory: KeepMemoriesIn warns, Start still
    // succeeds, and the mouse starts from its factory memory instead of told.
    ASSERT_EQ(json::WriteFileAtomically(file, "{\"format\": \"zorvek-sim-state\", \"ver"), 0);
    CDemoBus demo;
    std::string warning = demo.KeepMemoriesIn(file);
    EXPECT_NE(warning.find("not usable"), std::string::npos) << warning;
    std::string error;
    ASSERT_EQ(demo.Start("mouse", error), 0) << error;
    EXPECT_NE(MouseSettings(nullptr), told) << "the factory memory";
    // Resets the data folder so that later tests do not use the temporary one removed next.
    paths::SetUserDataDir("");
    std::filesystem::remove_all(folderName);
}

} // namespace
} // namespace zorvek::window
