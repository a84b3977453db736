// zorvekctl's device commands run as a process against the in-process
// emulator on the virtual HID bus: output, JSON and exit statuses.
#include "sim/Simulator.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <json/json.h>
#include <string>
#include <sys/wait.h>

namespace zorvek::link {
namespace {

using sim::SimAttachment;

struct Outcome {
    int status = -1;
    std::string output; // stdout and stderr
};

Outcome RunCtl(const std::string& arguments) {
    Outcome outcome;
    std::string command = std::string(ZORVEKCTL_PROGRAM) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return outcome;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0)
        outcome.output.append(chunk, n);
    int raw = pclose(pipe);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return outcome;
}

class LinkCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        simulator.Plug(SimAttachment::Mouse);
        simulator.Plug(SimAttachment::KeyboardReceiver);
        ASSERT_TRUE(simulator.Start());
        setenv("ZORVEK_HID_BUS", simulator.Address().c_str(), 1);
    }
    void TearDown() override { unsetenv("ZORVEK_HID_BUS"); }
    sim::Simulator simulator;
};

TEST_F(LinkCommandsTest, ExitStatusesAndOutput) {
    struct Case {
        const char* arguments;
        int status;
        const char* output; // a piece the output must hold
    } cases[] = {
        {"list", 0, "vhid:mouse&vid_320f&pid_7074&mi_01&col04"},
        {"list", 0, "keyboard-receiver command"},
        {"--device mouse info", 0, "keys         11"},
        {"--device keyboard query-wireless", 0, "receiver: reachable"},
        {"info", 2, "needs --device"},
        {"--device mouse read-params 0", 2, "needs two arguments"},
        {"--device mouse read-params 0x10000 4", 2, "OFFSET"},
        {"--device mouse write-params 0 0g", 2, "HEXBYTES"},
        {"--device pad info", 3, "no pad is present"},
    };
    for (const Case& c : cases) {
        Outcome outcome = RunCtl(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.arguments << "\n" << outcome.output;
        EXPECT_NE(outcome.output.find(c.output), std::string::npos) << c.arguments << "\n"
                                                                    << outcome.output;
    }
}

// Nodes the user may not open: every command says so with one exit status,
// once, naming each node once (the mouse's node has two collections).
TEST_F(LinkCommandsTest, NoPermissionIsOneExitStatusAndOneHint) {
    simulator.Server().RefuseOpens(true);
    for (const char* arguments :
         {"list", "--device mouse info", "--device mouse dpi", "--device mouse read-params 0 4"}) {
        Outcome outcome = RunCtl(arguments);
        EXPECT_EQ(outcome.status, 4) << arguments << "\n" << outcome.output;
        size_t first = outcome.output.find("no permission to open");
        EXPECT_NE(first, std::string::npos) << arguments << "\n" << outcome.output;
        EXPECT_EQ(outcome.output.find("no permission", first + 1), std::string::npos)
            << arguments << "\n"
            << outcome.output;
        EXPECT_EQ(outcome.output.find("print-udev-rules"), outcome.output.rfind("print-udev-rules"))
            << arguments << "\n"
            << outcome.output;
    }
    Outcome list = RunCtl("list");
    EXPECT_NE(list.output.find("vhid:mouse"), std::string::npos) << list.output;
    EXPECT_EQ(list.output.find("vhid:mouse"), list.output.rfind("vhid:mouse")) << list.output;
    Outcome json = RunCtl("--json --device mouse info");
    Json::Value root;
    ASSERT_TRUE(Json::Reader().parse(json.output, root)) << json.output;
    EXPECT_EQ(root["error"].asString(), "permission");
    EXPECT_EQ(root["nodes"][0].asString(), "vhid:mouse");
}

TEST_F(LinkCommandsTest, WriteThenReadParamsAsJson) {
    ASSERT_EQ(RunCtl("--device mouse write-params 0x20 'de ad be ef'").status, 0);
    Outcome read = RunCtl("--json --device mouse read-params 0x20 4");
    ASSERT_EQ(read.status, 0) << read.output;
    Json::Value root;
    ASSERT_TRUE(Json::Reader().parse(read.output, root)) << read.output;
    ASSERT_EQ(root["bytes"].size(), 4u);
    EXPECT_EQ(root["bytes"][0].asInt(), 0xDE);
    EXPECT_EQ(root["bytes"][3].asInt(), 0xEF);
}

TEST_F(LinkCommandsTest, AbsentWirelessDeviceIsAFailedOperation) {
    simulator.SetWireless(sim::SimDevice::Keyboard, false);
    Outcome info = RunCtl("--device keyboard info");
    EXPECT_EQ(info.status, 1);
    EXPECT_NE(info.output.find("(-101)"), std::string::npos) << info.output;
    Outcome power = RunCtl("--json --device keyboard power");
    EXPECT_EQ(power.status, 1);
    Json::Value root;
    ASSERT_TRUE(Json::Reader().parse(power.output, root)) << power.output;
    EXPECT_EQ(root["error"].asInt(), -101);
}

} // namespace
} // namespace zorvek::link
