/*
 * Tests CDeviceLink's framed request and answer protocol against a scripted device. The fixture
 * opens a channel on a test backend node and starts a peer thread on the node's device-side
 * descriptor. That thread records every 64-byte request and answers with whatever frames the
 * current Script returns, by default Echo. The tests check frame layout and checksum, chunking by
 * mode, status codes, skipping of foreign answers, dropping of live lighting while busy, and
 * concurrent callers. The script and the recorded requests are shared between threads under one
 * mutex.
 */
#include "link/CDeviceLink.h"
#include "tests/link/FdBackend.h"
#include "tests/link/TestDescriptors.h"

#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/socket.h>
#include <thread>

namespace zorvek::link {
namespace {

using Frame = std::vector<uint8_t>;
// Answers of the scripted device to one request frame.
using Script = std::function<std::vector<Frame>(const Frame& request)>;

// The device's usual answer: command echoed, status 0, payload byte i holds
// (offset + i) & 0xFF.
Frame Echo(const Frame& request, uint8_t status = 0) {
    // Report id 4 goes in byte 0, the command and length are echoed from bytes 3 and 4, the status
    // is in byte 7, and 56 payload bytes start at byte 8.
    Frame answer(64, 0);
    answer[0] = 4;
    answer[3] = request[3];
    answer[4] = request[4];
    answer[7] = status;
    // The offset is little-endian in bytes 5 and 6. For offset 0x118 the payload reads 0x18, 0x19,
    // …, which is what the chunking test compares with (0x100 + i) & 0xFF.
    uint16_t offset = static_cast<uint16_t>(request[5] | request[6] << 8);
    for (size_t i = 8; i < 64; ++i)
        answer[i] = static_cast<uint8_t>(offset + i - 8);
    return answer;
}

class DeviceLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = std::make_shared<test::FdBackend>();
        backend->AddNode(test::MakeNode("wired", 0x320F, 0x7074, 1, test::kDeviceDescriptor));
        backend->AddNode(test::MakeNode("rx", 0x320F, 0x221D, 1, test::kDeviceDescriptor));
        link = std::make_unique<CDeviceLink>(backend);
        link->SetTimeouts({200, 200, 200, 200});
        script = [](const Frame& request) { return std::vector<Frame>{Echo(request)}; };
    }
    void TearDown() override {
        // The order matters: the peers block in recv until the channel closes, so joining before
        // the reset would hang.
        link.reset(); // closes the channels: the peers see the end and stop
        for (std::thread& t : peers)
            t.join();
    }
    // Opens the wired or receiver channel on the scripted device.
    void Open(bool receiver) {
        CHidChannel& channel = receiver ? link->ReceiverChannel() : link->WiredChannel();
        std::string node = receiver ? "rx" : "wired";
        // The path carries the ids part that the catalog parses from device paths.
        ASSERT_TRUE(channel.Open(node + (receiver ? "&vid_320f&pid_221d" : "&vid_320f&pid_7074") +
                                     "&mi_01&col04",
                                 true, true));
        // Without SetOpen the link does no I/O at all; a closed link answers kResultNoAnswer, as
        // DeviceLinkState.Defaults shows.
        link->SetOpen(true);
        // The other end of the node's connection; the peer reads requests from it and writes
        // answers to it.
        int fd = backend->DeviceFd(node);
        peers.emplace_back([this, fd] {
            Frame request(64);
            for (;;) {
                ssize_t n = recv(fd, request.data(), request.size(), 0);
                // recv returns 0 or an error once the link has closed its channel, which ends the
                // thread.
                if (n <= 0)
                    return;
                // The script is copied under the lock and run outside it, so a blocking script, as
                // in LiveLightingIsDroppedWhileATransactionRuns, doesn't block Requests or
                // SetScript.
                Script current;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    requests.push_back(request);
                    current = script;
                }
                std::vector<Frame> answers = current(request);
                for (const Frame& a : answers)
                    send(fd, a.data(), a.size(), MSG_NOSIGNAL);
            }
        });
    }
    std::vector<Frame> Requests() {
        std::lock_guard<std::mutex> lock(mutex);
        return requests;
    }
    void SetScript(Script s) {
        std::lock_guard<std::mutex> lock(mutex);
        script = std::move(s);
    }

    std::shared_ptr<test::FdBackend> backend;
    std::unique_ptr<CDeviceLink> link;
    std::vector<std::thread> peers;
    std::mutex mutex;
    std::vector<Frame> requests;
    // The peer's current answerer, read and replaced only under mutex.
    Script script;
};

TEST(DeviceLinkFrame, LayoutAndChecksum) {
    uint8_t payload[56];
    for (uint8_t& b : payload)
        b = 0xFF;
    uint8_t frame[64];
    // CMD_WRITE_PARAMS carries 56 bytes at offset 0x0180. Bytes 5 and 6 hold the offset low byte
    // first, and byte 7 is the zero status.
    CDeviceLink::BuildFrame(frame, CMD_WRITE_PARAMS, 56, 0x0180, payload);
    EXPECT_EQ(frame[0], 4);
    EXPECT_EQ(frame[3], CMD_WRITE_PARAMS);
    EXPECT_EQ(frame[4], 56);
    EXPECT_EQ(frame[5], 0x80);
    EXPECT_EQ(frame[6], 0x01);
    EXPECT_EQ(frame[7], 0);
    // 6 + 56 + 0x80 + 1 + 56 * 255 = 0x3911: fits; a sum above 0xFFFF keeps
    // its low 16 bits.
    uint32_t sum = 6 + 56 + 0x80 + 1 + 56 * 255;
    // The checksum sits little-endian in bytes 1 and 2.
    EXPECT_EQ(frame[1] | frame[2] << 8, sum & 0xFFFF);
    uint8_t big[64];
    std::fill(big, big + 64, 0xFF);
    // With all 64 bytes set to 0xFF, the expected sum counts 61 bytes, bytes 3 to 63: 61 × 255 =
    // 15555 = 0x3CC3, the same value checked below.
    EXPECT_EQ(CDeviceLink::Checksum(big), (61 * 255) & 0xFFFF);
    for (size_t i = 3; i < 64; ++i)
        big[i] = 0xFF;
    big[3] = 0xFF;
    EXPECT_EQ(CDeviceLink::Checksum(big), 0x3CC3);
}

TEST(DeviceLinkState, Defaults) {
    // A fresh link is closed and wired, with 24-byte chunks and 512-byte blocks.
    CDeviceLink link;
    EXPECT_FALSE(link.IsOpen());
    EXPECT_FALSE(link.IsReceiverMode());
    EXPECT_EQ(link.MaxChunk(), 24);
    EXPECT_EQ(link.BlockSize(), 512);
    EXPECT_TRUE(link.SetBlockSize(512));
    // 513 is refused, and 512 stays in place.
    EXPECT_FALSE(link.SetBlockSize(513));
    EXPECT_EQ(link.BlockSize(), 512);
    link.SetMode(2);
    EXPECT_EQ(link.MaxChunk(), 24);
    // Mode 2 is receiver mode with 24-byte chunks; mode 7 counts as wired and gets 56-byte chunks.
    link.SetMode(7); // anything else is wired
    EXPECT_FALSE(link.IsReceiverMode());
    EXPECT_EQ(link.MaxChunk(), 56);
    // Not open: no I/O at all.
    uint8_t info[34];
    EXPECT_EQ(link.ReadInfo(info), kResultNoAnswer);
    // A wired link reports wireless as present without sending anything; a closed link in receiver
    // mode reports it absent.
    EXPECT_TRUE(link.QueryWireless());
    link.SetMode(2);
    EXPECT_FALSE(link.QueryWireless());
    // Bank 1 is rejected with kResultBadBank.
    EXPECT_EQ(link.WriteKeymap(1, info), kResultBadBank);
}

// Mode 0 keeps the default 24-byte chunks, mode 1 (wired) splits at 56 and mode 2 (receiver) at
// 24. For example, 34 bytes with 24-byte chunks give a 24-byte frame at offset 0x100 and a 10-byte
// frame at 0x118. Zero bytes send no frame.
TEST_F(DeviceLinkTest, ChunkingByModeAndLength) {
    struct Case {
        int mode; // 0: before any SetMode
        bool receiver;
        size_t length;
        std::vector<std::pair<uint8_t, uint16_t>> frames; // length, offset
    } cases[] = {
        {0, false, 34, {{24, 0}, {10, 24}}}, {1, false, 34, {{34, 0}}},
        {1, false, 56, {{56, 0}}},           {1, false, 57, {{56, 0}, {1, 56}}},
        {2, true, 34, {{24, 0}, {10, 24}}},  {2, true, 24, {{24, 0}}},
        {2, true, 25, {{24, 0}, {1, 24}}},   {1, false, 0, {}},
    };
    // Both channels are opened because the cases switch between wired and receiver modes.
    Open(false);
    Open(true);
    size_t seen = 0;
    for (const Case& c : cases) {
        if (c.mode != 0)
            link->SetMode(c.mode);
        // The extra guard byte detects writes past the requested length.
        std::vector<uint8_t> data(c.length + 1, 0xEE);
        ASSERT_EQ(link->ReadParams(0x100, data.data(), c.length), kResultOk);
        auto frames = Requests();
        // Requests accumulate across cases, and seen marks where this case's frames begin.
        ASSERT_EQ(frames.size() - seen, c.frames.size()) << c.length;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& f = frames[seen + i];
            EXPECT_EQ(f[3], CMD_READ_PARAMS);
            EXPECT_EQ(f[4], c.frames[i].first);
            EXPECT_EQ(f[5] | f[6] << 8, 0x100 + c.frames[i].second);
        }
        seen = frames.size();
        for (size_t i = 0; i < c.length; ++i)
            ASSERT_EQ(data[i], static_cast<uint8_t>(0x100 + i)) << i;
        EXPECT_EQ(data[c.length], 0xEE); // nothing written behind
    }
}

TEST_F(DeviceLinkTest, WritesCarryTheirPayload) {
    Open(false);
    link->SetMode(1);
    // A 33-byte block fills the keymap frame only partly, so byte 41, right after payload bytes 8
    // to 40, must stay zero.
    ASSERT_TRUE(link->SetBlockSize(33));
    std::vector<uint8_t> keys(33);
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i] = static_cast<uint8_t>(i + 1);
    ASSERT_EQ(link->WriteKeymap(0, keys.data()), kResultOk);
    ASSERT_EQ(link->WriteShoot(keys.data(), keys.size()), kResultOk);
    std::vector<uint8_t> extra(11);
    ASSERT_EQ(link->ReadKeymapExtra(extra.data()), kResultOk);
    auto frames = Requests();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0][3], CMD_WRITE_KEYMAP);
    EXPECT_EQ(frames[0][4], 33);
    EXPECT_EQ(Frame(frames[0].begin() + 8, frames[0].begin() + 41), keys);
    EXPECT_EQ(frames[0][41], 0);
    EXPECT_EQ(frames[0][1] | frames[0][2] << 8, CDeviceLink::Checksum(frames[0].data()));
    EXPECT_EQ(frames[1][3], CMD_WRITE_SHOOT);
    // ReadKeymapExtra asks for a third of the block: 33 / 3 = 11 bytes.
    EXPECT_EQ(frames[2][4], 11); // block size / 3
}

// In receiver mode ReadInfo reads 34 bytes as a 24-byte and a 10-byte chunk. The frame count per
// case shows whether the read stopped after its first chunk. Status 0xFF gives -102, 0xFE gives
// -103, and an answer carrying CMD_QUERY_WIRELESS instead of the command gives -101.
TEST_F(DeviceLinkTest, StatusAndReceiverAnswers) {
    Open(true);
    link->SetMode(2);
    struct Case {
        const char* what;
        Script script;
        int result;
        size_t frames; // frames sent by a two-chunk read
    } cases[] = {
        {"rejected", [](const Frame& r) { return std::vector<Frame>{Echo(r, 0xFF)}; }, -102, 1},
        {"failed", [](const Frame& r) { return std::vector<Frame>{Echo(r, 0xFE)}; }, -103, 1},
        {"wireless absent",
         [](const Frame& r) {
             Frame a = Echo(r);
             a[3] = CMD_QUERY_WIRELESS;
             return std::vector<Frame>{a};
         },
         -101, 1},
        {"stale answer skipped",
         [](const Frame& r) {
             // The stale answer with another command is skipped and the following echo accepted,
             // so the read goes on to its second chunk.
             Frame stale = Echo(r);
             stale[3] = 0x33;
             return std::vector<Frame>{stale, Echo(r)};
         },
         1, 2},
        {"two foreign answers are no answer",
         [](const Frame& r) {
             // Two foreign answers in a row end the read after one frame, with the same result a
             // silent device gives.
             Frame foreign = Echo(r);
             foreign[3] = 0x33;
             return std::vector<Frame>{foreign, foreign};
         },
         0, 1},
        {"silent device", [](const Frame&) { return std::vector<Frame>{}; }, 0, 1},
    };
    size_t seen = 0;
    for (Case& c : cases) {
        SetScript(c.script);
        uint8_t info[34];
        EXPECT_EQ(link->ReadInfo(info), c.result) << c.what;
        auto frames = Requests();
        EXPECT_EQ(frames.size() - seen, c.frames) << c.what;
        seen = frames.size();
        // Let late answers of this case drain before the next one.
        uint8_t drain[64];
        size_t n = 0;
        // Reads with a 50 timeout until nothing arrives, so leftover answers of this case can't be
        // taken as answers in the next one.
        while (link->ReceiverChannel().ReadReport(drain, sizeof drain, n, 50)) {
        }
    }
}

TEST_F(DeviceLinkTest, QueryWirelessAndReadPower) {
    Open(true);
    link->SetMode(2);
    SetScript([](const Frame& r) {
        Frame a = Echo(r);
        // Wireless queries get 0xFF in byte 8, which counts as present; every other command gets
        // 0x64 there.
        a[8] = r[3] == CMD_QUERY_WIRELESS ? 0xFF : 0x64;
        return std::vector<Frame>{a};
    });
    EXPECT_TRUE(link->QueryWireless());
    uint8_t power[6] = {};
    ASSERT_EQ(link->ReadPower(power, 6), kResultOk);
    EXPECT_EQ(power[0], 0x64);
    // ReadPower copies the payload from byte 8; byte 1 is the echoed payload value at offset 1.
    EXPECT_EQ(power[1], 1);
    // 57 bytes are refused with kResultNoAnswer, and no request is sent, as the frame count below
    // shows.
    EXPECT_EQ(link->ReadPower(power, 57), kResultNoAnswer);
    SetScript([](const Frame& r) { return std::vector<Frame>{Echo(r)}; });
    EXPECT_FALSE(link->QueryWireless()); // byte 8 is not 0xFF
    auto frames = Requests();
    // Three requests in all: a wireless query, the power read and the second wireless query.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1][3], CMD_READ_POWER);
    EXPECT_EQ(frames[1][4], 6);
    // Wired mode: true without sending anything.
    link->SetMode(1);
    EXPECT_TRUE(link->QueryWireless());
    EXPECT_EQ(Requests().size(), 3u);
}

TEST_F(DeviceLinkTest, LiveLightingIsDroppedWhileATransactionRuns) {
    Open(false);
    link->SetMode(1);
    // release holds the peer's answer back, and arrived tells the test that the first request has
    // reached the peer.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> arrived;
    // Only one request may run this script, since a second set_value on arrived throws
    // std::future_error; the script is replaced before the next exchange.
    SetScript([&, released](const Frame& r) {
        arrived.set_value();
        released.wait();
        return std::vector<Frame>{Echo(r)};
    });
    auto reader = std::async(std::launch::async, [&] {
        uint8_t data[10];
        return link->ReadParams(0, data, sizeof data);
    });
    arrived.get_future().wait(); // the read is in progress: the link is busy
    EXPECT_TRUE(link->IsBusy());
    uint8_t colours[112] = {};
    // While the link is busy, StreamLight reports kResultOk but sends nothing; the peer has still
    // seen only the read's request.
    EXPECT_EQ(link->StreamLight(colours, sizeof colours), kResultOk); // dropped, counts as sent
    EXPECT_EQ(Requests().size(), 1u);
    release.set_value();
    EXPECT_EQ(reader.get(), kResultOk);
    EXPECT_FALSE(link->IsBusy());
    SetScript([](const Frame& r) { return std::vector<Frame>{Echo(r)}; });
    EXPECT_EQ(link->StreamLight(colours, sizeof colours), kResultOk);
    auto frames = Requests();
    // The read's frame plus two streamed frames; byte 5 of the last one holds its offset, 56.
    ASSERT_EQ(frames.size(), 3u); // 112 bytes in two 56-byte chunks
    EXPECT_EQ(frames[2][3], CMD_STREAM_LIGHT);
    EXPECT_EQ(frames[2][5], 56);
}

TEST_F(DeviceLinkTest, ClosedChannelFailsTheWrite) {
    Open(false);
    link->SetMode(1);
    link->WiredChannel().Close();
    // Begin fails with kResultNotWritten on a closed channel and must not leave the link marked
    // busy.
    EXPECT_EQ(link->Begin(), kResultNotWritten);
    EXPECT_FALSE(link->IsBusy());
}

TEST_F(DeviceLinkTest, ConcurrentCommandsEachGetTheirAnswer) {
    Open(false);
    link->SetMode(1);
    std::vector<std::thread> users;
    std::atomic<int> failures{0};
    // Two threads read and two write, 25 times each. Each 100-byte transfer is two frames in wired
    // mode (56 + 44), so 4 × 25 × 2 = 200 requests, and every caller must get its own answer.
    for (int t = 0; t < 4; ++t) {
        users.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                uint8_t data[100];
                int result = t % 2 ? link->ReadParams(0, data, sizeof data)
                                   : link->WriteLightBank(1, 512, data, sizeof data);
                failures += result == kResultOk ? 0 : 1;
            }
        });
    }
    for (std::thread& u : users)
        u.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(Requests().size(), 4u * 25u * 2u);
}

} // namespace
} // namespace zorvek::link
