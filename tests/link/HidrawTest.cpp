// The hidraw connection's bounds on writes a device does not take, on a
// blocking socket pair whose queue is full: write() blocks there as it
// blocks on a USB hidraw node, where neither poll nor O_NONBLOCK help. And
// the interface number of nodes without a USB parent, and where the node
// watch takes its events from.
#include "link/HidTypes.h"
#include "link/HidrawBackend.h"
#include "link/HidrawConnection.h"
#include "link/HidrawWatch.h"

#include <cerrno>
#include <csignal>
#include <future>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zorvek::link {
namespace {

class HidrawWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writer let go of after the test writes to a closed peer.
        signal(SIGPIPE, SIG_IGN);
        int fds[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds), 0);
        m_device = fds[1];
        m_connection = std::make_unique<HidrawConnection>(fds[0], false);
        ASSERT_TRUE(m_connection->Valid());
        // Fill the device's queue: the next blocking write waits for room.
        uint8_t filler[64] = {};
        while (send(fds[0], filler, sizeof filler, MSG_DONTWAIT) > 0)
            ++m_queued;
        ASSERT_EQ(errno, EAGAIN);
    }
    void TearDown() override {
        m_connection.reset();
        Drain();
        close(m_device);
    }
    // The device takes the reports that filled its queue.
    void TakeFillers() {
        uint8_t frame[64];
        for (int i = 0; i < m_queued; ++i)
            ASSERT_EQ(recv(m_device, frame, sizeof frame, 0), 64);
    }
    // The device takes every report waiting for it.
    int Drain() {
        uint8_t frame[64];
        int taken = 0;
        while (recv(m_device, frame, sizeof frame, MSG_DONTWAIT) > 0)
            ++taken;
        return taken;
    }

    int m_device = -1;
    int m_queued = 0;
    std::unique_ptr<HidrawConnection> m_connection;
};

TEST_F(HidrawWriteTest, AReportTheDeviceDoesNotTakeIsGivenUpAtTheTimeout) {
    const uint8_t report[64] = {4, 1};
    EXPECT_EQ(m_connection->Write(report, sizeof report, 100), HidIo::Timeout);
    // The writer still holds that report: the next one waits for it, within
    // its own timeout, and the control path as well.
    EXPECT_EQ(m_connection->Write(report, sizeof report, 50), HidIo::Timeout);
    EXPECT_EQ(m_connection->SetOutput(report, sizeof report, 50), HidIo::Timeout);

    // Once the device takes reports again, the held one and then the next go
    // through.
    TakeFillers();
    EXPECT_EQ(m_connection->Write(report, sizeof report, 2000), HidIo::Ok);
    uint8_t frame[64];
    EXPECT_EQ(recv(m_device, frame, sizeof frame, 0), 64); // the one given up
    EXPECT_EQ(recv(m_device, frame, sizeof frame, 0), 64);
    EXPECT_EQ(frame[1], 1);
}

TEST_F(HidrawWriteTest, AbortWakesAWriterWaitingWithoutLimit) {
    const uint8_t report[8] = {4};
    auto waiting = std::async(std::launch::async, [&] {
        return m_connection->Write(report, sizeof report, kInfiniteTimeout);
    });
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    m_connection->Abort();
    EXPECT_EQ(waiting.get(), HidIo::Aborted);
    EXPECT_EQ(m_connection->Write(report, sizeof report, 1000), HidIo::Aborted);
}

TEST_F(HidrawWriteTest, ClosingWhileTheWriterIsHeldReturnsAtOnce) {
    const uint8_t report[8] = {4};
    EXPECT_EQ(m_connection->Write(report, sizeof report, 20), HidIo::Timeout);
    m_connection.reset(); // the writer lets go once the device takes the report
    TakeFillers();
    uint8_t frame[8];
    EXPECT_EQ(recv(m_device, frame, sizeof frame, 0), 8);
}

TEST(HidrawPhys, InterfaceNumberComesFromTheEndOfThePhysicalPath) {
    const struct {
        const char* phys;
        uint16_t interface;
    } cases[] = {
        {"usb-0000:00:14.0-1/input1", 1},
        {"zorvek-sim/input3", 3},
        {"usb-dummy_hcd.0-1/input12", 12},
        {"zorvek-sim/input", 0},
        {"zorvek-sim/input1x", 0},
        {"zorvek-sim/output1", 0},
        {"input1", 0},
        {"", 0},
        {nullptr, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HidrawBackend::PhysInterface(c.phys), c.interface) << (c.phys ? c.phys : "null");
}

TEST(HidrawWatchSource, TheKernelsEventsStandInWhenNoUdevDaemonRuns) {
    const struct {
        const char* control;
        const char* source;
    } cases[] = {
        {"/", "udev"}, // any path that exists stands for the daemon's socket
        {"/nonexistent/udev/control", "kernel"},
    };
    for (const auto& c : cases) {
        HidrawWatch watch;
        if (!watch.Open(c.control))
            GTEST_SKIP() << "no netlink uevent socket here";
        EXPECT_STREQ(watch.Source(), c.source);
        EXPECT_TRUE(watch.Confirmed());
        EXPECT_GE(watch.Fd(), 0);
    }
}

} // namespace
} // namespace zorvek::link
