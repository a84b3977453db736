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
        server.AddNode("locked", 0x320F, 0x1004, 1, test::kDeviceDescriptor, 2);
        server.AddNode("hs", 0x0C76, 0x1630, 3, test::kHeadsetDescriptor);
        backend = std::make_shared<HidBusBackend>(server.Address());
    }
    test::MiniBusServer server;
    std::shared_ptr<HidBusBackend> backend;
    const std::string command = "vhid:mouse-1&vid_320f&pid_7074&mi_01&col04";
};

TEST_F(HidBusClientTest, ListsEveryCollectionOfEveryNode) {
    CHidChannel channel(backend);
    ASSERT_TRUE(channel.Enumerate());
    EXPECT_EQ(channel.PathCount(), 9u);
    EXPECT_STREQ(channel.NextPath(), "vhid:mouse-1&vid_320f&pid_7074&mi_01&col01");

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
    EXPECT_FALSE(channel.Open("vhid:gone&vid_320f&pid_1004&mi_01&col04", true, true));
    EXPECT_EQ(channel.LastError(), ENOENT);
}

TEST_F(HidBusClientTest, InputWriteAndControlPackets) {
    CHidChannel channel(backend);
    ASSERT_TRUE(channel.Open(command, true, true));
    ASSERT_TRUE(server.WaitForChannels("mouse-1", 1));
    server.SendInput("mouse-1", {3, 1, 4}); // another collection's report
    std::vector<uint8_t> answer(64, 0);
    answer[0] = 4;
    answer[3] = 0x42;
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
    server.SetControlStatus(1);
    EXPECT_FALSE(channel.SetOutputReport(frame, 17));
    auto packets = server.WaitForPackets(3);
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(packets[0][0], 'W');
    EXPECT_EQ(packets[0].size(), 65u);
    EXPECT_EQ(packets[0][4], 0x01);
    EXPECT_EQ(packets[1][0], 'S');
    EXPECT_EQ(packets[1].size(), 18u);
}

TEST_F(HidBusClientTest, ControlPathWhileAReaderWaits) {
    CHidChannel channel(backend);
    ASSERT_TRUE(channel.Open("vhid:hs&vid_0c76&pid_1630&mi_03", true, true));
    ASSERT_TRUE(server.WaitForChannels("hs", 1));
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
    server.RemoveNode("mouse-1");
    ASSERT_EQ(reader.wait_for(10s), std::future_status::ready);
    EXPECT_FALSE(reader.get());
    uint8_t frame[64] = {4};
    size_t sent = 0;
    EXPECT_FALSE(channel.WriteReport(frame, sizeof frame, sent, 1000));
    EXPECT_FALSE(CHidChannel(backend).Open(command, true, true));
}

// What a peer may send as its listing. A node of the wrong shape is skipped
// and the rest is listed; a listing that cannot be read fails; nothing throws.
TEST(HidBusListing, HostileNodesAreSkipped) {
    test::MiniBusServer server;
    HidBusBackend backend(server.Address());
    const std::string good = R"({"name":"good","vendor":1,"product":2,"descriptor":"0600ff"})";
    struct Case {
        const char* node;
        int vendor; // of the node as listed; -1: skipped
    } cases[] = {
        {R"({"name":"a","vendor":65535,"product":2,"version":1,"interface":3,"descriptor":""})",
         65535},
        {R"({"name":"a","vendor":256.0,"product":2,"descriptor":"00"})", 256},
        {R"({"name":"a","vendor":1,"product":2,"version":null,"descriptor":"00"})", 1},
        {R"({"name":"a","vendor":1,"product":2,"version":"x","descriptor":"00"})", -1},
        {R"({"name":"a","vendor":-1,"product":2,"descriptor":"00"})", -1},
        {R"({"name":"a","vendor":65536,"product":2,"descriptor":"00"})", -1},
        {R"({"name":"a","vendor":18446744073709551615,"product":2,"descriptor":"00"})", -1},
        {R"({"name":"a","vendor":1e300,"product":2,"descriptor":"00"})", -1},
        {R"({"name":"a","vendor":1.5,"product":2,"descriptor":"00"})", -1},
        {R"({"name":"a","vendor":"0x320f","product":2,"descriptor":"00"})", -1},
        {R"({"name":"a","vendor":true,"product":2,"descriptor":"00"})", -1},
        {R"({"name":"a","vendor":[1],"product":2,"descriptor":"00"})", -1},
        {R"({"name":"a","vendor":1,"descriptor":"00"})", -1},
        {R"({"name":"a","vendor":1,"product":2,"interface":-3,"descriptor":"00"})", -1},
        {R"({"name":"a","vendor":1,"product":2,"interface":{"x":1},"descriptor":"00"})", -1},
        {R"({"name":"a","vendor":1,"product":2})", -1},
        {R"({"name":"a","vendor":1,"product":2,"descriptor":12})", -1},
        {R"({"name":"a","vendor":1,"product":2,"descriptor":"0g"})", -1},
        {R"({"name":"a","vendor":1,"product":2,"descriptor":"123"})", -1},
        {R"({"vendor":1,"product":2,"descriptor":"00"})", -1},
        {R"({"name":7,"vendor":1,"product":2,"descriptor":"00"})", -1},
        {R"({"name":"../a","vendor":1,"product":2,"descriptor":"00"})", -1},
        {R"(["name","a"])", -1},
        {R"("a")", -1},
        {R"(null)", -1},
    };
    for (const auto& c : cases) {
        server.SetListing(R"({"version":1,"nodes":[)" + std::string(c.node) + "," + good + "]}");
        std::vector<HidNodeInfo> nodes;
        bool listed = false;
        EXPECT_NO_THROW(listed = backend.Enumerate(nodes)) << c.node;
        ASSERT_TRUE(listed) << c.node;
        ASSERT_EQ(nodes.size(), c.vendor < 0 ? 1u : 2u) << c.node;
        EXPECT_EQ(nodes.back().node, "vhid:good");
        EXPECT_EQ(nodes.back().productId, 2);
        if (c.vendor >= 0) {
            EXPECT_EQ(nodes.front().vendorId, c.vendor) << c.node;
        }
    }
}

TEST(HidBusListing, UnreadableListingsFail) {
    test::MiniBusServer server;
    HidBusBackend backend(server.Address());
    const std::string node = R"({"name":"a","vendor":1,"product":2,"descriptor":"00"})";
    const std::string listings[] = {
        "not json",
        R"({"version":1,"nodes":[)" + node,
        "[" + node + "]",
        R"({"version":1,"nodes":)" + node + "}",
        R"({"version":1})",
        // Nested deeper than the reader allows.
        R"({"nodes":[)" + node + "," + std::string(5000, '[') + std::string(5000, ']') + "]}",
        // Longer than a bus packet, though its first 65536 bytes read well.
        R"({"nodes":[)" + node + "]}" + std::string(70000, ' '),
    };
    for (const std::string& listing : listings) {
        server.SetListing(listing);
        std::vector<HidNodeInfo> nodes = {HidNodeInfo{}};
        bool listed = true;
        EXPECT_NO_THROW(listed = backend.Enumerate(nodes)) << listing.substr(0, 80);
        EXPECT_FALSE(listed) << listing.substr(0, 80);
        EXPECT_TRUE(nodes.empty());
    }
    server.SetListing(R"({"nodes":[)" + node + "]}");
    std::vector<HidNodeInfo> nodes;
    EXPECT_TRUE(backend.Enumerate(nodes)) << "the same server with a sound listing";
    EXPECT_EQ(nodes.size(), 1u);
}

} // namespace
} // namespace zorvek::link
