/*
 * Drives the simulator's text command shell one line at a time. It checks both the Result each
 * line gives and its effect on the Simulator the shell was built around. Run clears the output
 * before each Execute, so output only ever holds the text of the last command. Every refused line
 * must start its output with "error: ". Both tests run their lines in order on one simulator, so
 * each line sees the state the earlier ones left.
 */
#include "sim/SimCommandShell.h"

#include "sim/Simulator.h"

#include <gtest/gtest.h>
#include <string>

namespace zorvek::sim {
namespace {

using Result = SimCommandShell::Result;

class SimCommandShellTest : public ::testing::Test {
protected:
    Result Run(const std::string& line) {
        output.clear();
        return shell.Execute(line, output);
    }

    Simulator sim;
    // sim is declared before shell, so it is constructed first and outlives the shell that refers
    // to it.
    SimCommandShell shell{sim};
    std::string output;
};

TEST_F(SimCommandShellTest, CommandsAreAcceptedOrRefusedWithAReason) {
    struct Case {
        const char* line;
        Result result;
    } cases[] = {
        {"", Result::Ok},
        {"# comment", Result::Ok},
        {"help", Result::Ok},
        {"list", Result::Ok},
        {"plug mouse", Result::Ok},
        {"plug mouse", Result::Error},
        {"plug trackball", Result::Error},
        {"plug", Result::Error},
        {"unplug keyboard", Result::Error},
        {"wireless mouse off", Result::Ok},
        {"wireless pad off", Result::Error},
        {"wireless mouse maybe", Result::Error},
        {"event mouse 0x401", Result::Ok},
        {"event mouse 0x10000", Result::Error},
        {"event headset 0x401", Result::Error},
        {"key mouse 0x20 press", Result::Ok},
        {"key mouse 0x20 hold", Result::Error},
        {"profile mouse 3 2", Result::Ok},
        {"profile mouse 16", Result::Error},
        {"power mouse 50 1", Result::Ok},
        {"power mouse 300", Result::Error},
        {"fault mouse delay 1500 cmd=0x03", Result::Ok},
        {"fault mouse delay", Result::Error},
        {"fault mouse status 0xfe after=2 count=forever", Result::Ok},
        {"fault mouse explode", Result::Error},
        {"fault mouse noanswer count=0", Result::Error},
        {"fault mouse clear", Result::Ok},
        {"frames mouse 5", Result::Ok},
        {"frames all", Result::Ok},
        {"frames mouse many", Result::Error},
        {"frames clear", Result::Ok},
        {"memory mouse info", Result::Ok},
        {"memory keyboard keys 0x30 6", Result::Ok},
        {"memory mouse settings 700", Result::Error},
        {"memory mouse flash", Result::Error},
        {"memory pad banks", Result::Ok},
        {"leds", Result::Ok},
        {"leds now", Result::Error},
        {"frobnicate", Result::Error},
        {"quit", Result::Quit},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.line), c.result) << c.line << ": " << output;
        // A refused command must give its reason with the "error: " prefix at the very start of
        // the output.
        if (c.result == Result::Error) {
            EXPECT_EQ(output.rfind("error: ", 0), 0u) << c.line;
        }
    }
}

TEST_F(SimCommandShellTest, CommandsActOnTheSimulator) {
    // "plug all" comes first because the later lines act on attachments that must already be
    // plugged.
    ASSERT_EQ(Run("plug all"), Result::Ok);
    for (int a = 0; a < kSimAttachments; ++a)
        EXPECT_TRUE(sim.IsPlugged(static_cast<SimAttachment>(a)));
    ASSERT_EQ(Run("unplug mouse-receiver"), Result::Ok);
    EXPECT_FALSE(sim.IsPlugged(SimAttachment::MouseReceiver));

    ASSERT_EQ(Run("wireless keyboard off"), Result::Ok);
    EXPECT_FALSE(sim.Firmware(SimDevice::Keyboard).WirelessOn());

    // Each word must reach its own fault field: stale count 2, command 0x05, after 1, count 3.
    ASSERT_EQ(Run("fault keyboard stale 2 cmd=0x05 after=1 count=3"), Result::Ok);
    auto faults = sim.Emulator(SimAttachment::Keyboard).Faults();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].kind, FaultKind::Stale);
    EXPECT_EQ(faults[0].staleCount, 2u);
    EXPECT_EQ(faults[0].command, 0x05);
    EXPECT_EQ(faults[0].after, 1u);
    EXPECT_EQ(faults[0].count, 3u);
    ASSERT_EQ(Run("list"), Result::Ok);
    // list prints the fault back in the same form the command took.
    EXPECT_NE(output.find("fault: stale 2 cmd=0x05 after=1 count=3"), std::string::npos) << output;
    EXPECT_NE(output.find("keyboard-receiver"), std::string::npos);

    ASSERT_EQ(Run("power headset 40 1 0 0 7 0"), Result::Ok);
    EXPECT_EQ(sim.Firmware(SimDevice::Headset).Read(FirmwareMemory::Region::Power),
              (std::vector<uint8_t>{40, 1, 0, 0, 7, 0}));

    ASSERT_EQ(Run("memory mouse info 4 3"), Result::Ok);
    // The offset is printed as four hex digits, followed by the requested three bytes.
    EXPECT_EQ(output, "0004: 02 0b 18\n");
    ASSERT_EQ(Run("memory keyboard info 30"), Result::Ok);
    // Decimal 30 is printed as 001e. Without a count, this dump gives the four bytes from there
    // on.
    EXPECT_EQ(output, "001e: 00 00 00 00\n");

    ASSERT_EQ(Run("profile mouse 1"), Result::Ok);
    // Switching the profile writes settings byte 0. It also produces an event the frame log shows
    // as 0x1001.
    EXPECT_EQ(sim.Firmware(SimDevice::Mouse).Read(FirmwareMemory::Region::Settings)[0], 1);
    ASSERT_EQ(Run("frames mouse"), Result::Ok);
    EXPECT_NE(output.find("event 0x1001"), std::string::npos) << output;
}

} // namespace
} // namespace zorvek::sim
