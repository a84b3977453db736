// The in-process emulator of "zorvek --demo": what stops it from starting,
// and the program's device scan on its bus only while it runs.
#include "app/window/CDemoBus.h"
#include "link/HidBackend.h"
#include "sim/Simulator.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace zorvek::window {
namespace {

TEST(DemoBus, StartErrorsLeaveTheProgramOnItsOwnDevices) {
    sim::Simulator other;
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
        EXPECT_EQ(demo.Start(c.list, error, c.address), c.status) << c.list;
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        EXPECT_FALSE(demo.Running());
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
    EXPECT_EQ(link::HidBusAddress(), "");
}

} // namespace
} // namespace zorvek::window
