// Reading and decoding input reports allocates nothing once the channel is
// open. This binary replaces the global operator new to count allocations.
#include "link/CDeviceLink.h"
#include "link/CHidChannel.h"
#include "tests/AllocationCounter.h"
#include "tests/link/FdBackend.h"
#include "tests/link/TestDescriptors.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <sys/socket.h>
#include <thread>

using zorvek::test::g_allocations;
// Counting is on while it is set.
inline auto& g_counting = zorvek::test::g_countAllocations;

namespace zorvek::link {
namespace {

// Counting starts only after Open and the buffer lookups, whose allocations are not checked. Each
// round sends a report starting with byte 4, which the channel must skip, then a report starting
// with byte 3 whose second byte is i truncated to 8 bits. For i = 300 that byte is 44, and the
// first usage must be 0x400 + 44.
TEST(ReadAllocation, ReadAndDecodeAllocateNothing) {
    auto backend = std::make_shared<test::FdBackend>();
    backend->AddNode(test::MakeNode("dev0", 0x320F, 0x7074, 1, test::kDeviceDescriptor));
    CHidChannel channel(backend);
    ASSERT_TRUE(channel.Open("dev0&vid_320f&pid_7074&mi_01&col03", true, false));
    int device = backend->DeviceFd("dev0");
    uint8_t* buffer = channel.ReportBuffer(HidReportKind::Input);
    const size_t length = channel.ReportBufferLength(HidReportKind::Input);
    const uint8_t foreign[8] = {4, 1, 2, 3};
    long decoded = 0;

    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 1000; ++i) {
        const uint8_t event[3] = {3, static_cast<uint8_t>(i), 0x04};
        send(device, foreign, sizeof foreign, 0); // filtered out
        send(device, event, sizeof event, 0);
        size_t received = 0;
        // A read that times out, or a report that decodes wrongly, only leaves that round
        // uncounted, so either shows up as decoded below 1000.
        if (channel.ReadReport(buffer, length, received, 5000) &&
            channel.UnpackInput(buffer, received) &&
            channel.DataItems(HidReportKind::Input)[0].usages[0] == 0x400 + i % 256)
            ++decoded;
    }
    g_counting = false;
    EXPECT_EQ(decoded, 1000);
    EXPECT_EQ(g_allocations.load(), 0);
}

// Opens only the wired channel with the link in wired mode, so ReadInfo and WriteParams go over
// that one channel. Counting covers the 200 rounds of exchanges.
TEST(ReadAllocation, CommandExchangesAllocateNothing) {
    auto backend = std::make_shared<test::FdBackend>();
    backend->AddNode(test::MakeNode("dev0", 0x320F, 0x7074, 1, test::kDeviceDescriptor));
    CDeviceLink link(backend);
    ASSERT_TRUE(link.WiredChannel().Open("dev0&vid_320f&pid_7074&mi_01&col04", true, true));
    link.SetOpen(true);
    link.SetMode(kModeWired);
    int device = backend->DeviceFd("dev0");
    // The device echoes every request as its answer (status byte 7 is 0).
    std::thread peer([device] {
        uint8_t frame[64];
        ssize_t n;
        while ((n = recv(device, frame, sizeof frame, 0)) > 0)
            send(device, frame, static_cast<size_t>(n), MSG_NOSIGNAL);
    });
    uint8_t info[kInfoBlockSize];
    uint8_t params[200];
    int failures = 0;

    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 200; ++i) {
        failures += link.ReadInfo(info) == kResultOk ? 0 : 1;
        failures += link.WriteParams(0, params, sizeof params) == kResultOk ? 0 : 1;
    }
    g_counting = false;
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(g_allocations.load(), 0);
    // Closing the channel and shutting down the device socket makes the peer's recv return 0, so
    // its thread ends before join.
    link.WiredChannel().Close();
    shutdown(device, SHUT_RDWR);
    peer.join();
}

} // namespace
} // namespace zorvek::link
