/*
 * Exercises HidBusBackend through CHidChannel against a MiniBusServer running inside the test. It
 * covers listing, open error codes, reading input, and writing output over the interrupt and
 * control paths. It also covers a node vanishing and listings with malformed numbers. The fixture
 * registers three nodes on the server and points a fresh backend at its address. Paths read
 * vhid:name&vid_xxxx&pid_xxxx&mi_xx, plus &colNN when a node has several collections. The server's
 * packets show each output as a one-letter tag followed by the report bytes.
 */
#include "link/CHidChannel.h"
#include "link/HidBusBackend.h"
#include "tests/link/MiniBusServer.h"
#include "tests/link/TestDescriptors.h"

#include <cerrno>
#include <future>
#include <gtest/gtest.h>

namespace zorvek::link {
namespace {

using namespace std::chrono_literals;

class HidBusClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.AddNode("mouse-1", 0x320F, 0x7074, 1, test::kDeviceDescriptor);
        // The extra argument on this node makes its open fail with EACCES, as OpenStatuses
        // expects.
        server.AddNode("locked", 0x320F, 0x1004, 1, test::kDeviceDescriptor, 2);
        server.AddNode("hs", 0x0C76, 0x1630, 3, test::kHeadsetDescriptor);
        backend = std::make_shared<HidBusBackend>(server.Address());
    }
    test::MiniBusServer server;
    std::shared_ptr<HidBusBackend> backend;
    // Fourth collection of mouse-1, whose reports carry id 4 and are 64 bytes long.
    const std::string command = "vhid:mouse-1&vid_320f&pid_7074&mi_01&col04";
};

TEST_F(HidBusClientTest, ListsEveryCollectionOfEveryNode) {
    CHidChannel channel(backend);
    ASSERT_TRUE(channel.Enumerate());
    // Nine paths: four collections each for mouse-1 and locked, which share the device descriptor,
    // plus one for hs.
    EXPECT_EQ(channel.PathCount(), 9u);
    EXPECT_STREQ(channel.NextPath(), "vhid:mouse-1&vid_320f&pid_7074&mi_01&col01");

    // With no server at this address, listing fails and leaves no paths to walk.
    CHidChannel nobody(std::make_shared<HidBusBackend>("@zorvek-link-test-nobody-listens"));
    EXPECT_FALSE(nobody.Enumerate());
    EXPECT_EQ(nobody.NextPath(), nullptr);
}

TEST_F(HidBusClientTest, OpenStatuses) {
    CHidChannel channel(backend);
    ASSERT_TRUE(channel.Open(command, true, true));
    EXPECT_EQ(channel.Attributes().versionNumber, 256);
    EXPECT_FALSE(channel.Open("vhid:locked&vid_320f&pid_1004&mi_01&col04", true, true));
    EXPECT_EQ(channel.LastError(), EACCES);
    // A node the server never listed reports ENOENT rather than EACCES.
    EXPECT_FALSE(channel.Open("vhid:gone&vid_320f&pid_1004&mi_01&col04", true, true));
    EXPECT_EQ(channel.LastError(), ENOENT);
}

TEST_F(HidBusClientTest, InputWriteAndControlPackets) {
    CHidChannel channel(backend);
    ASSERT_TRUE(channel.Open(command, true, true));
    // Input is sent only after the server counts the channel on mouse-1, so the reports below have
    // a receiver.
    ASSERT_TRUE(server.WaitForChannels("mouse-1", 1));
    server.SendInput("mouse-1", {3, 1, 4}); // another collection's report
    std::vector<uint8_t> answer(64, 0);
    answer[0] = 4;
    answer[3] = 0x42;
    // The read must skip the id 3 report and return this one whole: 64 bytes with 0x42 at index 3.
    server.SendInput("mouse-1", answer);
    uint8_t buffer[64];
    size_t received = 0;
    ASSERT_TRUE(channel.ReadReport(buffer, sizeof buffer, received, 5000));
    EXPECT_EQ(received, 64u);
    EXPECT_EQ(buffer[3], 0x42);

    uint8_t frame[64] = {4, 0, 0, 0x01};
    size_t sent = 0;
    ASSERT_TRUE(channel.WriteReport(frame, sizeof frame, sent, 1000));
    ASSERT_TRUE(channel.SetOutputReport(frame, 17));
    // A nonzero control status makes the next control request fail, yet that request still reaches
    // the server, which is why three packets are awaited.
    server.SetControlStatus(1);
    EXPECT_FALSE(channel.SetOutputReport(frame, 17));
    auto packets = server.WaitForPackets(3);
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(packets[0][0], 'W');
    // One tag byte plus the 64-byte frame; the tag shifts frame[3] to index 4.
    EXPECT_EQ(packets[0].size(), 65u);
    EXPECT_EQ(packets[0][4], 0x01);
    EXPECT_EQ(packets[1][0], 'S');
    // Tag plus the 17 bytes passed to SetOutputReport.
    EXPECT_EQ(packets[1].size(), 18u);
}

TEST_F(HidBusClientTest, ControlPathWhileAReaderWaits) {
    CHidChannel channel(backend);
    ASSERT_TRUE(channel.Open("vhid:hs&vid_0c76&pid_1630&mi_03", true, true));
    ASSERT_TRUE(server.WaitForChannels("hs", 1));
    // The reader blocks on hs while the main thread pushes twenty control requests, and each
    // request must complete without waiting for that read to end.
    auto reader = std::async(std::launch::async, [&] {
        uint8_t buffer[8];
        size_t received = 0;
        bool ok = channel.ReadReport(buffer, sizeof buffer, received, 10000);
        return ok && received == 2 && buffer[0] == 0 && buffer[1] == 0x01;
    });
    const uint8_t led[17] = {0xFF, 0x22, 0xAA};
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(channel.SetOutputReport(led, sizeof led));
    server.SendInput("hs", {0x01}); // no report ids: the client adds the 0 id byte
    // A read that never saw the input, or returned it without the leading id byte, fails here or
    // in the result check.
    ASSERT_EQ(reader.wait_for(10s), std::future_status::ready);
    EXPECT_TRUE(reader.get());
}

TEST_F(HidBusClientTest, NodeGoingAwayEndsTheChannel) {
    CHidChannel channel(backend);
    ASSERT_TRUE(channel.Open(command, true, true));
    ASSERT_TRUE(server.WaitForChannels("mouse-1", 1));
    auto reader = std::async(std::launch::async, [&] {
        uint8_t buffer[64];
        size_t received = 0;
        return channel.ReadReport(buffer, sizeof buffer, received, kInfiniteTimeout);
    });
    // Removing the node must end a read that has no time limit, then fail writes and any new open
    // of the same path.
    server.RemoveNode("mouse-1");
    ASSERT_EQ(reader.wait_for(10s), std::future_status::ready);
    EXPECT_FALSE(reader.get());
    uint8_t frame[64] = {4};
    size_t sent = 0;
    EXPECT_FALSE(channel.WriteReport(frame, sizeof frame, sent, 1000));
    EXPECT_FALSE(CHidChannel(backend).Open(command, true, true));
}

TEST_F(HidBusClientTest, AMalformedNumberSkipsItsNodeOnly) {
    // Each field in turn: numbers that are negative, beyond 16 bits, beyond
    // 32 bits, fractional, or not numbers at all.
    const char* fields[] = {
        R"("vendor": -1)",       R"("vendor": 70000)",  R"("vendor": 5e9)",
        R"("vendor": "320f")",   R"("product": 1.5)",   R"("product": null)",
        R"("version": -3)",      R"("version": 1e300)", R"("interface": "1")",
        R"("interface": 65536)", R"("interface": [1])", R"("version": {"x": 1})"};
    const std::string good = R"({"name": "good", "vendor": 1, "product": 2, "descriptor": "c0"})";
    // Each pass lists one malformed node before a good one. The listing as a whole still succeeds,
    // and only the bad node is dropped.
    for (const char* field : fields) {
        SCOPED_TRACE(field);
        std::string bad = std::string(R"({"name": "bad", "vendor": 1, "product": 2, )") + field +
                          R"(, "descriptor": "c0"})";
        // A repeated key: the later value counts.
        server.SetListing(R"({"version": 1, "nodes": [)" + bad + ", " + good + "]}");
        std::vector<HidNodeInfo> nodes;
        ASSERT_TRUE(backend->Enumerate(nodes));
        ASSERT_EQ(nodes.size(), 1u);
        EXPECT_EQ(nodes[0].node, "vhid:good");
        EXPECT_EQ(nodes[0].version, 0) << "a missing version reads 0";
    }
}

} // namespace
} // namespace zorvek::link
