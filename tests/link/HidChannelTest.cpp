/*
 * Runs CHidChannel on the FdBackend, so the real hidraw read and write code talks over socket
 * pairs while the test plays the device by sending and receiving raw packets. The fixture
 * registers dev0, a four-collection device using report ids, and hs, a single collection without
 * them. Cases cover path listing, opening by path with its errors, and filtering input by
 * collection. They also cover the zero id byte added for id-less reports, timeouts, Close waking a
 * blocked reader, and a device end that shuts down. The helpers always address the device end of
 * the node's most recent open.
 */
#include "link/CHidChannel.h"
#include "tests/link/FdBackend.h"
#include "tests/link/TestDescriptors.h"

#include <cerrno>
#include <future>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <thread>

namespace zorvek::link {
namespace {

using namespace std::chrono_literals;
constexpr auto kBound = 10s; // generous bound for anything that should be prompt

class HidChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = std::make_shared<test::FdBackend>();
        backend->AddNode(test::MakeNode("dev0", 0x320F, 0x7074, 1, test::kDeviceDescriptor));
        backend->AddNode(test::MakeNode("hs", 0x0C76, 0x1630, 3, test::kHeadsetDescriptor));
    }
    // Sends the whole report as one packet and fails the test on a short send.
    void Send(const std::string& node, std::vector<uint8_t> report) {
        ASSERT_EQ(send(backend->DeviceFd(node), report.data(), report.size(), 0),
                  static_cast<ssize_t>(report.size()));
    }
    std::vector<uint8_t> Receive(const std::string& node) {
        std::vector<uint8_t> bytes(256);
        // Non-blocking, so with nothing pending this returns an empty vector instead of hanging
        // the test.
        ssize_t n = recv(backend->DeviceFd(node), bytes.data(), bytes.size(), MSG_DONTWAIT);
        bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return bytes;
    }
    std::shared_ptr<test::FdBackend> backend;
};

TEST_F(HidChannelTest, EnumerateListsOnePathPerCollection) {
    CHidChannel channel(backend);
    ASSERT_TRUE(channel.Enumerate());
    std::vector<std::string> paths;
    while (const char* path = channel.NextPath())
        paths.emplace_back(path);
    // A multi-collection node yields one path per collection with a two-digit colNN suffix, while
    // the single-collection hs gets no suffix.
    EXPECT_EQ(paths, (std::vector<std::string>{
                         "dev0&vid_320f&pid_7074&mi_01&col01", "dev0&vid_320f&pid_7074&mi_01&col02",
                         "dev0&vid_320f&pid_7074&mi_01&col03", "dev0&vid_320f&pid_7074&mi_01&col04",
                         "hs&vid_0c76&pid_1630&mi_03"}));
    EXPECT_EQ(channel.NextPath(), nullptr);
    // Once the list is exhausted, and again after it is freed, NextPath keeps returning null.
    channel.FreePaths();
    EXPECT_EQ(channel.NextPath(), nullptr);

    auto empty = std::make_shared<test::FdBackend>();
    CHidChannel none(empty);
    // No nodes is still a successful listing, unlike a listing that fails.
    EXPECT_TRUE(none.Enumerate());
    EXPECT_EQ(none.NextPath(), nullptr);

    // Nine nodes: the list grows past its first room.
    for (int i = 0; i < 9; ++i)
        empty->AddNode(test::MakeNode("n" + std::to_string(i), 1, 2, 0, test::kHeadsetDescriptor));
    ASSERT_TRUE(none.Enumerate());
    EXPECT_EQ(none.PathCount(), 9u);
}

TEST_F(HidChannelTest, OpenDescribesTheCollection) {
    CHidChannel channel(backend);
    // Uppercase COL04 opens the same collection as col04.
    ASSERT_TRUE(channel.Open("dev0&vid_320f&pid_7074&mi_01&COL04", true, true));
    // These match the fourth collection of the device descriptor: vendor page 0xFF1C with 64-byte
    // input and output reports.
    EXPECT_EQ(channel.Caps().usagePage, 0xFF1C);
    EXPECT_EQ(channel.Caps().usage, 0x92);
    EXPECT_EQ(channel.Caps().inputReportByteLength, 64);
    EXPECT_EQ(channel.Caps().outputReportByteLength, 64);
    EXPECT_EQ(channel.ReportBufferLength(HidReportKind::Input), 64u);
    EXPECT_EQ(channel.Attributes().vendorId, 0x320F);
    EXPECT_EQ(channel.InterfaceNumber(), 1u);
    EXPECT_EQ(channel.CollectionNumber(), 4u);

    struct Bad {
        const char* path;
        int error;
    } bad[] = {
        {"dev0&vid_320f&pid_7074&mi_01&col05", ENOENT}, // no such collection
        {"dev0&vid_320f&pid_9999&mi_01&col04", ENOENT}, // node now holds another device
        {"dev0&vid_320f&pid_7074&mi_01", ENOENT},       // several collections, none named
        {"nothere&vid_320f", ENOENT},
    };
    // Each failure follows a successful open, so this also shows that a failed Open leaves the
    // channel closed.
    for (const Bad& b : bad) {
        EXPECT_FALSE(channel.Open(b.path, true, false)) << b.path;
        EXPECT_EQ(channel.LastError(), b.error) << b.path;
        EXPECT_FALSE(channel.IsOpen());
    }
}

TEST_F(HidChannelTest, LongPathsAreKeptWhole) {
    // A 300-character node name puts the full path well past that length, and Path() must still
    // return it unchanged.
    std::string name(300, 'n');
    backend->AddNode(test::MakeNode(name, 0x0C76, 0x1630, 3, test::kHeadsetDescriptor));
    CHidChannel channel(backend);
    std::string path = name + "&vid_0c76&pid_1630&mi_03";
    ASSERT_TRUE(channel.Open(path, true, false));
    EXPECT_EQ(channel.Path(), path);
    EXPECT_EQ(channel.InterfaceNumber(), 3u);
}

TEST_F(HidChannelTest, ReadPassesOnlyTheCollectionsReports) {
    CHidChannel channel(backend);
    ASSERT_TRUE(channel.Open("dev0&vid_320f&pid_7074&mi_01&col03", true, false));
    Send("dev0", {4, 9, 9, 9});    // vendor collection: not ours
    Send("dev0", {2, 0, 0, 0});    // mouse: not ours
    Send("dev0", {3, 0x01, 0x04}); // consumer event 0x401
    // Only the id 3 report belongs to col03, so the two before it must be skipped. The read
    // returns three bytes, the consumer collection's input length.
    uint8_t* buffer = channel.ReportBuffer(HidReportKind::Input);
    size_t received = 0;
    ASSERT_TRUE(channel.ReadReport(buffer, channel.ReportBufferLength(HidReportKind::Input),
                                   received, 5000));
    EXPECT_EQ(received, 3u);
    ASSERT_TRUE(channel.UnpackInput(buffer, received));
    // The two data bytes 0x01, 0x04 read little-endian give usage 0x401.
    EXPECT_EQ(channel.DataItems(HidReportKind::Input)[0].usages[0], 0x401);
}

TEST_F(HidChannelTest, ReportsWithoutIdsGetAZeroIdByte) {
    CHidChannel channel(backend);
    ASSERT_TRUE(channel.Open("hs&vid_0c76&pid_1630&mi_03", true, true));
    Send("hs", {0x02});
    // Pre-filling index 0 with 0xAA shows that the read writes the zero id byte itself.
    uint8_t buffer[8] = {0xAA};
    size_t received = 0;
    ASSERT_TRUE(channel.ReadReport(buffer, sizeof buffer, received, 5000));
    EXPECT_EQ(received, 2u);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[1], 0x02);

    // Output through the interrupt path and through the control path (the
    // socket has no HIDIOCSOUTPUT: it falls back to write).
    const uint8_t out[17] = {0xFF, 0x22, 0xAA};
    size_t sent = 0;
    ASSERT_TRUE(channel.WriteReport(out, sizeof out, sent, 1000));
    EXPECT_EQ(sent, 17u);
    // The device receives all 17 bytes unchanged, the first byte included, on both the interrupt
    // and control paths.
    EXPECT_EQ(Receive("hs"), std::vector<uint8_t>(out, out + 17));
    ASSERT_TRUE(channel.SetOutputReport(out, sizeof out));
    EXPECT_EQ(Receive("hs"), std::vector<uint8_t>(out, out + 17));
}

TEST_F(HidChannelTest, ReadTimesOutAndLeavesNothingPending) {
    CHidChannel channel(backend);
    ASSERT_TRUE(channel.Open("dev0&vid_320f&pid_7074&mi_01&col04", true, true));
    uint8_t buffer[64];
    // Starts at 1 to show that a timed-out read sets it back to 0.
    size_t received = 1;
    EXPECT_FALSE(channel.ReadReport(buffer, sizeof buffer, received, 50));
    EXPECT_EQ(received, 0u);
    // The channel still works afterwards.
    Send("dev0", {4, 1});
    EXPECT_TRUE(channel.ReadReport(buffer, sizeof buffer, received, 5000));
}

TEST_F(HidChannelTest, CloseWakesAReaderWaitingWithoutLimit) {
    CHidChannel channel(backend);
    ASSERT_TRUE(channel.Open("dev0&vid_320f&pid_7074&mi_01&col04", true, true));
    std::promise<void> started;
    // The promise shows only that the thread has started, so Close may land before or during the
    // read. Either way the read must return false within kBound.
    auto reader = std::async(std::launch::async, [&] {
        uint8_t buffer[64];
        size_t received = 0;
        started.set_value();
        return channel.ReadReport(buffer, sizeof buffer, received, kInfiniteTimeout);
    });
    started.get_future().wait();
    channel.Close();
    ASSERT_EQ(reader.wait_for(kBound), std::future_status::ready);
    EXPECT_FALSE(reader.get());
    EXPECT_FALSE(channel.IsOpen());
    channel.Close(); // safe twice
    size_t n = 0;
    uint8_t byte = 0;
    // A zero timeout on a closed channel fails at once.
    EXPECT_FALSE(channel.ReadReport(&byte, 1, n, 0));
}

TEST_F(HidChannelTest, DeviceGoneFailsTheRead) {
    CHidChannel channel(backend);
    ASSERT_TRUE(channel.Open("dev0&vid_320f&pid_7074&mi_01&col04", true, true));
    // Shutting the device end down, rather than closing it, keeps the descriptor valid while the
    // channel side sees end of stream.
    shutdown(backend->DeviceFd("dev0"), SHUT_RDWR);
    uint8_t buffer[64];
    size_t received = 0;
    EXPECT_FALSE(channel.ReadReport(buffer, sizeof buffer, received, kInfiniteTimeout));
    size_t sent = 0;
    EXPECT_FALSE(channel.WriteReport(buffer, sizeof buffer, sent, 1000));
}

} // namespace
} // namespace zorvek::link
