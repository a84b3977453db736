/*
 * Drives the device simulator end to end through BusTestClient. Each test starts a Simulator with
 * every attachment plugged, opens channels by attachment name and sends 64-byte command frames. It
 * then checks the answers, the firmware memories read back through sim.Firmware, and the frame
 * log. Injected faults, wireless state and unplugging are checked for their effect on later
 * frames. Packets read with Receive keep their type byte, so report byte n is at index n + 1
 * there, while Command strips that byte.
 */
#include "BusTestClient.h"
#include "sim/Simulator.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace zorvek::sim {
namespace {

using test::BusTestClient;
using Bytes = std::vector<uint8_t>;

class EmulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every attachment is plugged before Start, so any test can open any channel.
        for (int a = 0; a < kSimAttachments; ++a)
            sim.Plug(static_cast<SimAttachment>(a));
        ASSERT_TRUE(sim.Start());
    }

    // A client with an open channel on attachment.
    std::unique_ptr<BusTestClient> Channel(SimAttachment attachment) {
        auto client = std::make_unique<BusTestClient>(sim.Address());
        // Status 0 means the simulator accepted the channel name.
        EXPECT_EQ(client->Open(AttachmentName(attachment)), 0);
        return client;
    }

    // Mirrors the checksum that Request writes: the sum of bytes 3 to the end, kept to 16 bits.
    static uint16_t Sum(const Bytes& frame) {
        unsigned sum = 0;
        for (size_t i = 3; i < frame.size(); ++i)
            sum += frame[i];
        return static_cast<uint16_t>(sum);
    }

    Simulator sim;
};

TEST_F(EmulatorTest, AnswersCarryCommandOffsetStatusPayloadAndChecksum) {
    auto mouse = Channel(SimAttachment::Mouse);
    // Reads 10 bytes of the mouse information block at offset 24.
    Bytes answer = mouse->Command(BusTestClient::Request(0x03, 10, 24));
    ASSERT_EQ(answer.size(), 64u);
    EXPECT_EQ(answer[0], 4);
    EXPECT_EQ(answer[3], 0x03);
    EXPECT_EQ(answer[4], 10);
    EXPECT_EQ(answer[5], 24);
    EXPECT_EQ(answer[6], 0);
    EXPECT_EQ(answer[7], 0x00);
    Bytes info = sim.Firmware(SimDevice::Mouse).Read(FirmwareMemory::Region::Info);
    // The information block is 34 bytes, so bytes 24 to 33 are its last ten, and the rest of the
    // 56-byte payload area must stay zero.
    EXPECT_EQ(Bytes(answer.begin() + 8, answer.begin() + 18), Bytes(info.begin() + 24, info.end()));
    EXPECT_EQ(Bytes(answer.begin() + 18, answer.end()), Bytes(46, 0));
    // The answer carries its own checksum over bytes 3 to 63, low byte first.
    EXPECT_EQ(answer[1] | answer[2] << 8, Sum(answer));
}

TEST_F(EmulatorTest, InformationBlocksDescribeEachDevice) {
    struct Case {
        SimDevice device;
        uint8_t keys;
    } cases[] = {{SimDevice::Mouse, 11},
                 {SimDevice::Keyboard, 126},
                 {SimDevice::Pad, 0},
                 {SimDevice::Headset, 0}};
    for (const Case& c : cases) {
        Bytes info = sim.Firmware(c.device).Read(FirmwareMemory::Region::Info);
        ASSERT_EQ(info.size(), 34u);
        // Byte 5 of each information block is expected to hold the device's number of keys.
        EXPECT_EQ(info[5], c.keys) << DeviceName(c.device);
    }
    // The mouse's key table holds its eleven factory codes.
    Bytes keys = sim.Firmware(SimDevice::Mouse).Read(FirmwareMemory::Region::KeyTable);
    // Checks the first six bytes and bytes 27 to 32. With eleven codes in 33 bytes, at three bytes
    // per code, these are the first two and the last two codes.
    EXPECT_EQ(Bytes(keys.begin(), keys.begin() + 6), (Bytes{0x10, 0x01, 0x00, 0x10, 0x02, 0x00}));
    EXPECT_EQ(Bytes(keys.begin() + 27, keys.begin() + 33),
              (Bytes{0x16, 0x90, 0x01, 0x14, 0x78, 0x02}));
}

TEST_F(EmulatorTest, RejectsRequestsOutsideItsMemoriesAndUnknownCommands) {
    // Rejected or not, each answer repeats the command in byte 3 and gives the status in byte 7
    // (0x00 accepted, 0xFF refused). The cases probe the limits: 10 bytes at offset 30 run past
    // the 34-byte block, and 57 exceeds the 56-byte payload. The receiver allows 24 bytes for
    // command 0x05 but 56 for command 0x17.
    struct Case {
        const char* what;
        SimAttachment attachment;
        Bytes request;
        uint8_t status;
    } cases[] = {
        {"info inside", SimAttachment::Mouse, BusTestClient::Request(0x03, 34, 0), 0x00},
        {"info past its end", SimAttachment::Mouse, BusTestClient::Request(0x03, 10, 30), 0xFF},
        {"chunk over 56", SimAttachment::Mouse, BusTestClient::Request(0x05, 57, 0), 0xFF},
        {"offset past memory", SimAttachment::Mouse, BusTestClient::Request(0x05, 1, 0xFFFF), 0xFF},
        {"unknown command", SimAttachment::Mouse, BusTestClient::Request(0x55), 0xFF},
        {"mouse has no colour banks", SimAttachment::Mouse, BusTestClient::Request(0x0A, 8, 0),
         0xFF},
        {"keyboard colour bank", SimAttachment::Keyboard, BusTestClient::Request(0x0A, 8, 512),
         0x00},
        {"receiver chunk of 24", SimAttachment::MouseReceiver, BusTestClient::Request(0x05, 24),
         0x00},
        {"receiver chunk over 24", SimAttachment::MouseReceiver, BusTestClient::Request(0x05, 25),
         0xFF},
        {"recoil chunk of 56 by receiver", SimAttachment::MouseReceiver,
         BusTestClient::Request(0x17, 56, 0), 0x00},
        {"headset settings", SimAttachment::Headset, BusTestClient::Request(0x05, 34, 0), 0x00},
    };
    for (const Case& c : cases) {
        auto client = Channel(c.attachment);
        Bytes answer = client->Command(c.request);
        ASSERT_EQ(answer.size(), 64u) << c.what;
        EXPECT_EQ(answer[3], c.request[3]) << c.what;
        EXPECT_EQ(answer[7], c.status) << c.what;
    }
}

TEST_F(EmulatorTest, BadChecksumIsRejectedAndMalformedReportsAreIgnored) {
    auto mouse = Channel(SimAttachment::Mouse);
    Bytes request = BusTestClient::Request(0x06, 1, 0, {7});
    // Flipping the low bit of the checksum invalidates a frame that would otherwise write 7 at
    // offset 0.
    request[1] ^= 1;
    Bytes answer = mouse->Command(request);
    ASSERT_EQ(answer.size(), 64u);
    EXPECT_EQ(answer[7], 0xFF);
    EXPECT_EQ(sim.Firmware(SimDevice::Mouse).Read(FirmwareMemory::Region::Settings)[0], 0)
        << "nothing written";
    // A short report and one of another id get no answer; the next good
    // request is answered as usual.
    ASSERT_TRUE(mouse->Send('W', Bytes{4, 1, 2}));
    // 64 bytes whose first byte is report id 9 rather than 4.
    ASSERT_TRUE(mouse->Send('W', Bytes(64, 0x09)));
    answer = mouse->Command(BusTestClient::Request(0x01));
    ASSERT_EQ(answer.size(), 64u);
    EXPECT_EQ(answer[3], 0x01);
    auto entries = sim.Log().Entries("mouse");
    ASSERT_GE(entries.size(), 4u);
    // The ignored reports are expected as the third and fourth mouse entries, after the rejected
    // write and its answer.
    EXPECT_EQ(entries[2].note, "ignored: command report is not 64 bytes");
    EXPECT_EQ(entries[3].note, "ignored: unknown report id");
}

TEST_F(EmulatorTest, GarbageFromAClientChangesNothingAndIsSurvived) {
    auto mouse = Channel(SimAttachment::Mouse);
    std::vector<Bytes> memories;
    for (auto region : {FirmwareMemory::Region::Settings, FirmwareMemory::Region::KeyTable,
                        FirmwareMemory::Region::Macros})
        memories.push_back(sim.Firmware(SimDevice::Mouse).Read(region));
    // A fixed seed makes the 300 garbage packets the same on every run.
    std::mt19937 random(7);
    const char types[] = {'W', 'S', 'O', 'L', 'I', 'x'};
    for (int i = 0; i < 300; ++i) {
        // Payloads of 0 to 99 bytes, so both empty packets and short reports are sent.
        Bytes payload(random() % 100);
        for (uint8_t& b : payload)
            b = static_cast<uint8_t>(random());
        if (!payload.empty() && random() % 2 == 0)
            payload[0] = 4; // a command report of some length and a wrong checksum
        ASSERT_TRUE(mouse->Send(types[random() % sizeof types], payload));
    }
    // The channel still works: a marker request is answered after whatever
    // the garbage drew ('s' statuses, rejections).
    ASSERT_TRUE(mouse->Send('W', BusTestClient::Request(0x03, 7, 9)));
    std::vector<uint8_t> packet;
    bool answered = false;
    while (!answered && mouse->Receive(packet))
        answered = packet.size() == 65 && packet[4] == 0x03 && packet[5] == 7 && packet[6] == 9;
    EXPECT_TRUE(answered);
    size_t index = 0;
    for (auto region : {FirmwareMemory::Region::Settings, FirmwareMemory::Region::KeyTable,
                        FirmwareMemory::Region::Macros})
        EXPECT_EQ(sim.Firmware(SimDevice::Mouse).Read(region), memories[index++]);
}

TEST_F(EmulatorTest, WritesAreReadBackThroughEitherAttachment) {
    auto cable = Channel(SimAttachment::Keyboard);
    auto receiver = Channel(SimAttachment::KeyboardReceiver);
    Bytes data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Ten bytes written at offset 33 through the keyboard's cable channel are expected back
    // through its receiver, so both attachments read one firmware memory.
    Bytes answer = cable->Command(BusTestClient::Request(0x06, 10, 33, data));
    ASSERT_EQ(answer[7], 0x00);
    answer = receiver->Command(BusTestClient::Request(0x05, 10, 33));
    ASSERT_EQ(answer[7], 0x00);
    EXPECT_EQ(Bytes(answer.begin() + 8, answer.begin() + 18), data);
}

TEST_F(EmulatorTest, ReceiverAnswersForTheWirelessDevice) {
    auto receiver = Channel(SimAttachment::MouseReceiver);
    Bytes answer = receiver->Command(BusTestClient::Request(0xAA));
    EXPECT_EQ(answer[3], 0xAA);
    // Byte 8 of the answer to command 0xAA is 0xFF while the wireless device is on.
    EXPECT_EQ(answer[8], 0xFF) << "device on";

    sim.SetWireless(SimDevice::Mouse, false);
    answer = receiver->Command(BusTestClient::Request(0xAA));
    EXPECT_EQ(answer[3], 0xAA);
    EXPECT_NE(answer[8], 0xFF) << "device off";
    // With the device off, even command 0x03 is answered with 0xAA in byte 3.
    answer = receiver->Command(BusTestClient::Request(0x03, 24, 0));
    EXPECT_EQ(answer[3], 0xAA) << "every command is answered by the receiver itself";

    // The cable attachment does not care about the radio.
    auto cable = Channel(SimAttachment::Mouse);
    EXPECT_EQ(cable->Command(BusTestClient::Request(0x03, 24, 0))[3], 0x03);
}

TEST_F(EmulatorTest, InjectedFaultsApplyToMatchingFramesInOrder) {
    auto mouse = Channel(SimAttachment::Mouse);
    DeviceEmulator& emulator = sim.Emulator(SimAttachment::Mouse);
    // The fault matches command 0x05 only, so the 0x03 frame below passes untouched. Faults() must
    // be empty once the fault is used up.
    emulator.AddFault({FaultKind::Status, 0x05, 1, 2, 0, 0xFE, 1});
    // Frames of other commands pass; the first READ_PARAMS passes (after=1),
    // the next two are refused, then the fault is spent.
    Bytes read = BusTestClient::Request(0x05, 4, 0);
    EXPECT_EQ(mouse->Command(BusTestClient::Request(0x03, 4, 0))[7], 0x00);
    EXPECT_EQ(mouse->Command(read)[7], 0x00);
    EXPECT_EQ(mouse->Command(read)[7], 0xFE);
    EXPECT_EQ(mouse->Command(read)[7], 0xFE);
    EXPECT_EQ(mouse->Command(read)[7], 0x00);
    EXPECT_TRUE(emulator.Faults().empty());

    // Two stale answers of another command come before the real one.
    emulator.AddFault({FaultKind::Stale, -1, 0, 1, 0, 0xFF, 2});
    ASSERT_TRUE(mouse->Send('W', BusTestClient::Request(0x01)));
    std::vector<uint8_t> packet;
    for (uint8_t expected : {0x02, 0x02, 0x01}) {
        ASSERT_TRUE(mouse->Receive(packet));
        EXPECT_EQ(packet[1 + 3], expected);
    }

    // A swallowed frame: the next one is answered, and only once.
    emulator.AddFault({FaultKind::NoAnswer, -1, 0, 1, 0, 0xFF, 1});
    // The 0x03 frame is swallowed, so the first packet received answers the 0x01 frame that
    // follows it.
    ASSERT_TRUE(mouse->Send('W', BusTestClient::Request(0x03, 1, 0)));
    ASSERT_TRUE(mouse->Send('W', BusTestClient::Request(0x01)));
    ASSERT_TRUE(mouse->Receive(packet));
    EXPECT_EQ(packet[1 + 3], 0x01);
}

TEST_F(EmulatorTest, UnplugFaultEndsTheChannelInsteadOfAnswering) {
    auto mouse = Channel(SimAttachment::Mouse);
    sim.Emulator(SimAttachment::Mouse).AddFault({FaultKind::Unplug, 0x06, 1, 1, 0, 0xFF, 1});
    // The first 56-byte 0x06 write is still answered; the fault strikes on the next write, which
    // continues at offset 56.
    EXPECT_EQ(mouse->Command(BusTestClient::Request(0x06, 56, 0, Bytes(56, 1)))[7], 0x00);
    ASSERT_TRUE(mouse->Send('W', BusTestClient::Request(0x06, 15, 56, Bytes(15, 2))));
    // Instead of answering, the server closes the channel; the mouse then counts as unplugged, and
    // Plug succeeds again.
    EXPECT_TRUE(mouse->WaitClosed());
    EXPECT_FALSE(sim.IsPlugged(SimAttachment::Mouse));
    EXPECT_TRUE(sim.Plug(SimAttachment::Mouse)) << "it can be plugged in again";
}

TEST_F(EmulatorTest, EventReportsCarryTheirCode) {
    auto events = Channel(SimAttachment::Keyboard);
    std::vector<uint8_t> packet;
    ASSERT_TRUE(sim.Emulator(SimAttachment::Keyboard).SendEvent(0x0401));
    ASSERT_TRUE(events->Receive(packet));
    // An event report is 'I', report id 3 and the 16-bit code low byte first, so 0x0401 gives
    // 0x01, 0x04.
    EXPECT_EQ(packet, (Bytes{'I', 3, 0x01, 0x04}));

    // A profile switch on the device changes its memory and reports 0x11sp.
    ASSERT_TRUE(sim.Emulator(SimAttachment::Keyboard).SelectProfile(2, 3));
    ASSERT_TRUE(events->Receive(packet));
    EXPECT_EQ(packet, (Bytes{'I', 3, 0x32, 0x11}));
    Bytes settings = sim.Firmware(SimDevice::Keyboard).Read(FirmwareMemory::Region::Settings);
    EXPECT_EQ(settings[0], 2);
    EXPECT_EQ(settings[2 * 33 + 17], 3);

    // SendEvent is expected to fail for an attachment without an event collection, for an
    // unplugged attachment, and for a receiver whose device is off.
    EXPECT_FALSE(sim.Emulator(SimAttachment::Headset).SendEvent(0x401)) << "no event collection";
    sim.Unplug(SimAttachment::Pad);
    EXPECT_FALSE(sim.Emulator(SimAttachment::Pad).SendEvent(0x401));
    sim.SetWireless(SimDevice::Keyboard, false);
    EXPECT_FALSE(sim.Emulator(SimAttachment::KeyboardReceiver).SendEvent(0x401))
        << "a receiver is silent while its device is off";
}

TEST_F(EmulatorTest, HeadsetTakesItsLedReportsThroughTheControlPath) {
    auto headset = Channel(SimAttachment::Headset);
    Bytes report(17, 0);
    // Bytes 0 to 2 select the LED report and bytes 4 to 9 carry the values 10 to 15. The test
    // expects these values at indexes 7 to 12 of leds[1][1], with leds[0][1] still zero.
    report[0] = 0xFF;
    report[1] = 0x44;
    report[2] = 0xAE; // green of LEDs 7-12
    for (int i = 0; i < 6; ++i)
        report[4 + i] = static_cast<uint8_t>(10 + i);
    ASSERT_TRUE(headset->Send('S', report));
    std::vector<uint8_t> packet;
    ASSERT_TRUE(headset->Receive(packet));
    // The control path answers 's' and a status byte: 0 when the report was taken, 1 for the
    // unknown sub-command below.
    EXPECT_EQ(packet, (Bytes{'s', 0}));
    auto leds = sim.Emulator(SimAttachment::Headset).Leds();
    EXPECT_EQ(leds[1][1][7], 10);
    EXPECT_EQ(leds[1][1][12], 15);
    EXPECT_EQ(leds[0][1][7], 0);

    report[2] = 0xB5; // no such sub-command
    ASSERT_TRUE(headset->Send('S', report));
    ASSERT_TRUE(headset->Receive(packet));
    EXPECT_EQ(packet, (Bytes{'s', 1}));
}

TEST_F(EmulatorTest, FrameLogHoldsBothDirections) {
    auto pad = Channel(SimAttachment::Pad);
    // Cleared after the channel is opened, so the one command leaves exactly its request and its
    // answer in the log.
    sim.Log().Clear();
    pad->Command(BusTestClient::Request(0x01));
    auto entries = sim.Log().Entries("pad");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].direction, FrameLog::Direction::ToDevice);
    EXPECT_EQ(entries[0].path, 'W');
    EXPECT_EQ(entries[0].note, "CMD_BEGIN");
    EXPECT_EQ(entries[1].direction, FrameLog::Direction::FromDevice);
    EXPECT_EQ(entries[1].path, 'I');
    EXPECT_LE(entries[0].micros, entries[1].micros);
    // Dump with a count of 1 shows only the newest entry; '<' marks frames from the device and '>'
    // frames sent to it.
    std::string dump = sim.Log().Dump("pad", 1);
    EXPECT_NE(dump.find("pad"), std::string::npos);
    EXPECT_NE(dump.find("< I 04"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("> W"), std::string::npos) << "only the last entry";

    // A smaller log keeps the newest entries; none keeps nothing.
    sim.Log().SetCapacity(1);
    // Shrinking the capacity to 1 drops all but the newest entry at once; after that, only the
    // answer of each command is kept.
    ASSERT_EQ(sim.Log().Entries().size(), 1u);
    pad->Command(BusTestClient::Request(0x02));
    entries = sim.Log().Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].direction, FrameLog::Direction::FromDevice);
    EXPECT_EQ(entries[0].bytes[3], 0x02);
    // With capacity 0 nothing is recorded at all.
    sim.Log().SetCapacity(0);
    pad->Command(BusTestClient::Request(0x01));
    EXPECT_TRUE(sim.Log().Entries().empty());
}

} // namespace
} // namespace zorvek::sim
