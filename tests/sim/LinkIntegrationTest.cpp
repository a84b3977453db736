// The program's own link objects (channel, command link, catalog) driven
// against the emulated devices over the virtual HID bus.

#include "link/CDeviceLink.h"
#include "link/CHidChannel.h"
#include "link/DeviceCatalog.h"
#include "link/HidBackend.h"
#include "link/HidBusBackend.h"
#include "sim/Simulator.h"

#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <string>
#include <utility>
#include <vector>

namespace zorvek::sim {
namespace {

using link::CDeviceLink;
using link::CHidChannel;
using link::DeviceCatalog;
using link::HidReportKind;
using Bytes = std::vector<uint8_t>;
using Frame = std::pair<int, int>; // payload length, offset

// Catalog rows and the attachment that serves each.
constexpr int kKeyboardCommand = 0;
// Each attachment's command row is followed directly by its events row, so even rows below 10 are
// command collections and odd rows are event collections; the catalog test relies on this parity.
constexpr int kKeyboardEvents = 1;
constexpr int kMouseCommand = 4;
constexpr int kMouseEvents = 5;
constexpr int kMouseReceiverCommand = 6;
constexpr int kHeadsetCommand = 10;
// Indexed by catalog row: rows 0 to 9 come in pairs for one attachment, and row 10 is the
// headset's single row. Tests use it to find the emulator whose frame log and faults belong to a
// row.
const SimAttachment kRowAttachment[DeviceCatalog::kInterfaceRows] = {
    SimAttachment::Keyboard,
    SimAttachment::Keyboard,
    SimAttachment::KeyboardReceiver,
    SimAttachment::KeyboardReceiver,
    SimAttachment::Mouse,
    SimAttachment::Mouse,
    SimAttachment::MouseReceiver,
    SimAttachment::MouseReceiver,
    SimAttachment::Pad,
    SimAttachment::Pad,
    SimAttachment::Headset};

// Each test gets a fresh simulator with every attachment plugged. The link layer is pointed at
// that simulator's bus, and every catalog row is already claimed.
class LinkIntegrationTest : public ::testing::Test {
protected:
    // The order matters. The attachments must be plugged and the server started before the address
    // is handed to the link layer. The claim pass needs that address to enumerate the nodes.
    void SetUp() override {
        for (int a = 0; a < kSimAttachments; ++a)
            sim.Plug(static_cast<SimAttachment>(a));
        ASSERT_TRUE(sim.Start());
        // TearDown sets this back to empty, so one test's bus address never reaches a later test.
        link::SetHidBusAddress(sim.Address());
        live = DeviceCatalog::MakeLiveList();
        CHidChannel probe;
        // ClaimPass enumerates the nodes through the probe channel. It fills live[row].path and
        // lists each newly claimed row in claimed, so tests can index live by catalog row.
        ASSERT_TRUE(DeviceCatalog::ClaimPass(probe, live, claimed));
    }
    // Clearing the address here matches the SetHidBusAddress call in SetUp.
    void TearDown() override { link::SetHidBusAddress(""); }

    // The command link of a claimed row, opened as the device manager does.
    std::unique_ptr<CDeviceLink> OpenLink(int row) {
        auto link = std::make_unique<CDeviceLink>();
        // Only the two receiver kinds use ReceiverChannel and receiver mode. Every other row, the
        // headset included, goes through the wired channel.
        bool receiver = live[row].kind == link::kKindMouseReceiver ||
                        live[row].kind == link::kKindKeyboardReceiver;
        CHidChannel& channel = receiver ? link->ReceiverChannel() : link->WiredChannel();
        // EXPECT is used rather than ASSERT because gtest's ASSERT needs a void function. A failed
        // open still returns the link, so the caller's own checks report the failure.
        EXPECT_TRUE(channel.Open(live[row].path, true, true)) << live[row].path;
        // The channel was opened directly, so the link's open flag and mode are set by hand to
        // match it.
        link->SetOpen(true);
        link->SetMode(receiver ? link::kModeReceiver : link::kModeWired);
        return link;
    }

    // Length and offset of every frame of command the attachment received.
    std::vector<Frame> Frames(SimAttachment attachment, uint8_t command) {
        std::vector<Frame> frames;
        for (const auto& entry : sim.Log().Entries(AttachmentName(attachment))) {
            // Only 64-byte frames sent to the device are kept. Byte 3 is the command and byte 4
            // the payload length. Bytes 5 and 6 form a little-endian offset, so 0x80 then 0x00
            // gives 128.
            if (entry.direction == FrameLog::Direction::ToDevice && entry.bytes.size() == 64 &&
                entry.bytes[3] == command)
                frames.emplace_back(entry.bytes[4], entry.bytes[5] | entry.bytes[6] << 8);
        }
        return frames;
    }

    Simulator sim;
    link::LiveList live;
    std::vector<int> claimed;
};

// Every row must be claimed on its own attachment's vhid node. Paths of even rows must contain
// &col04, odd rows &col03, and the headset row no collection at all.
TEST_F(LinkIntegrationTest, ClaimPassFindsEveryCatalogRowOnItsNode) {
    ASSERT_EQ(claimed.size(), DeviceCatalog::kInterfaceRows);
    for (size_t row = 0; row < DeviceCatalog::kInterfaceRows; ++row) {
        const std::string& path = live[row].path;
        std::string node = std::string("vhid:") + AttachmentName(kRowAttachment[row]) + "&";
        EXPECT_EQ(path.rfind(node, 0), 0u) << row << ": " << path;
        std::string collection = row == kHeadsetCommand ? "" : row % 2 == 0 ? "&col04" : "&col03";
        if (collection.empty())
            EXPECT_EQ(path.find("&col"), std::string::npos) << path;
        else
            EXPECT_NE(path.find(collection), std::string::npos) << path;
    }
    // A second pass over the same live list must claim nothing new.
    CHidChannel probe;
    std::vector<int> again;
    ASSERT_TRUE(DeviceCatalog::ClaimPass(probe, live, again));
    EXPECT_TRUE(again.empty());

    // The boot interfaces (interface 0) of the same devices are passed by.
    ASSERT_TRUE(probe.Enumerate());
    std::vector<std::string> boot;
    while (const char* path = probe.NextPath()) {
        if (std::string(path).find("-boot&") != std::string::npos)
            boot.push_back(path);
    }
    EXPECT_EQ(boot.size(), 4u);
    for (const std::string& path : boot) {
        EXPECT_NE(path.find("&mi_00"), std::string::npos) << path;
        for (const auto& entry : live)
            EXPECT_NE(entry.path, path);
    }

    // Unplugging the mouse must release exactly rows 4 and 5. Plugging it back must let a new pass
    // reclaim both; they are sorted because the order of the claims is not checked.
    sim.Unplug(SimAttachment::Mouse);
    EXPECT_EQ(DeviceCatalog::ReleaseVanished(probe, live), (std::vector<int>{4, 5}));
    sim.Plug(SimAttachment::Mouse);
    ASSERT_TRUE(DeviceCatalog::ClaimPass(probe, live, again));
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, (std::vector<int>{4, 5}));
}

// Chunk size depends on the attachment. The wired mouse carries 34 info bytes in one frame and 71
// param bytes as 56 + 15 at offsets 128 and 184. The receiver uses 24-byte chunks: info as 24 +
// 10, and params as 24 + 24 + 23 at 128, 152 and 176.
TEST_F(LinkIntegrationTest, TransfersAreChunkedByAttachment) {
    struct Case {
        int row;
        SimAttachment attachment;
        std::vector<Frame> info;
        std::vector<Frame> params;
    } cases[] = {
        {kMouseCommand, SimAttachment::Mouse, {{34, 0}}, {{56, 128}, {15, 184}}},
        {kMouseReceiverCommand,
         SimAttachment::MouseReceiver,
         {{24, 0}, {10, 24}},
         {{24, 128}, {24, 152}, {23, 176}}},
    };
    // Both cases compare against the mouse firmware, because the receiver case must reach the same
    // memory.
    const Bytes expectedInfo = sim.Firmware(SimDevice::Mouse).Read(FirmwareMemory::Region::Info);
    for (const Case& c : cases) {
        auto link = OpenLink(c.row);
        // ASSERT makes a case whose wireless query fails end before the transfer checks.
        ASSERT_TRUE(link->QueryWireless());
        uint8_t info[34] = {};
        EXPECT_EQ(link->Begin(), 1);
        EXPECT_EQ(link->ReadInfo(info), 1);
        EXPECT_EQ(Bytes(info, info + 34), expectedInfo);
        // The value i * 7 + row, wrapped to a byte, differs by position and by case. A dropped,
        // repeated or misplaced chunk therefore changes the stored bytes.
        Bytes block(71);
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<uint8_t>(i * 7 + c.row);
        EXPECT_EQ(link->WriteParams(128, block.data(), block.size()), 1);
        EXPECT_EQ(link->End(), 1);

        // The frame log is kept per attachment, so the wired and receiver cases never see each
        // other's frames.
        EXPECT_EQ(Frames(c.attachment, 0x03), c.info) << AttachmentName(c.attachment);
        EXPECT_EQ(Frames(c.attachment, 0x06), c.params) << AttachmentName(c.attachment);
        Bytes settings = sim.Firmware(SimDevice::Mouse).Read(FirmwareMemory::Region::Settings);
        // Offset 128 plus 71 bytes ends at 199. The second case overwrites the same range of the
        // mouse settings.
        EXPECT_EQ(Bytes(settings.begin() + 128, settings.begin() + 199), block);
    }
}

TEST_F(LinkIntegrationTest, KeyTablesAreReadInBlockSizeChunks) {
    auto link = OpenLink(kKeyboardCommand);
    uint8_t info[34] = {};
    ASSERT_EQ(link->ReadInfo(info), 1);
    // The block size is three times info byte 5. The key table check below expects 378 bytes, and
    // the extra table is a third of that, 126 bytes.
    ASSERT_TRUE(link->SetBlockSize(static_cast<uint16_t>(info[5] * 3)));
    Bytes keys(link->BlockSize());
    Bytes leds(link->BlockSize() / 3);
    ASSERT_EQ(link->ReadKeymap(keys.data()), 1);
    ASSERT_EQ(link->ReadKeymapExtra(leds.data()), 1);
    FirmwareMemory& firmware = sim.Firmware(SimDevice::Keyboard);
    Bytes table = firmware.Read(FirmwareMemory::Region::KeyTable);
    Bytes extra = firmware.Read(FirmwareMemory::Region::KeyExtra);
    EXPECT_EQ(keys, Bytes(table.begin(), table.begin() + 378));
    EXPECT_EQ(leds, Bytes(extra.begin(), extra.begin() + 126));
    // Command 0x07 moves 56 bytes per frame, so 378 bytes need six full frames and one of 42.
    EXPECT_EQ(Frames(SimAttachment::Keyboard, 0x07).size(), 7u) << "378 bytes: 6 x 56 + 42";
}

TEST_F(LinkIntegrationTest, ReceiverWithTheDeviceOffAnswersWirelessAbsent) {
    auto link = OpenLink(kMouseReceiverCommand);
    // With the mouse off, the receiver still answers, but both Begin and ReadInfo return -101.
    // Switching the mouse back on makes the same link work again.
    sim.SetWireless(SimDevice::Mouse, false);
    uint8_t info[34] = {};
    EXPECT_FALSE(link->QueryWireless());
    EXPECT_EQ(link->Begin(), -101);
    EXPECT_EQ(link->ReadInfo(info), -101);
    sim.SetWireless(SimDevice::Mouse, true);
    EXPECT_TRUE(link->QueryWireless());
    EXPECT_EQ(link->ReadInfo(info), 1);
}

TEST_F(LinkIntegrationTest, DeviceStatusBytesBecomeResultCodes) {
    struct Case {
        uint8_t status;
        int result;
    } cases[] = {{0xFF, -102}, {0xFE, -103}};
    auto link = OpenLink(kMouseCommand);
    DeviceEmulator& mouse = sim.Emulator(SimAttachment::Mouse);
    for (const Case& c : cases) {
        uint8_t info[34] = {};
        // Status byte 0xFF must come back as -102 and 0xFE as -103.
        mouse.AddFault({FaultKind::Status, 0x03, 0, 1, 0, c.status, 1});
        EXPECT_EQ(link->ReadInfo(info), c.result);
        // A refused second chunk ends the transfer; the first one stays applied.
        mouse.AddFault({FaultKind::Status, 0x06, 1, 1, 0, c.status, 1});
        Bytes before = sim.Firmware(SimDevice::Mouse).Read(FirmwareMemory::Region::Settings);
        Bytes block(71, c.status);
        EXPECT_EQ(link->WriteParams(0, block.data(), block.size()), c.result);
        Bytes after = sim.Firmware(SimDevice::Mouse).Read(FirmwareMemory::Region::Settings);
        // The first 56-byte chunk was accepted and holds the status value written as data. Bytes
        // 56 to 70, from the refused chunk, keep their old values.
        EXPECT_EQ(Bytes(after.begin(), after.begin() + 56), Bytes(56, c.status));
        EXPECT_EQ(Bytes(after.begin() + 56, after.begin() + 71),
                  Bytes(before.begin() + 56, before.begin() + 71));
    }
}

TEST_F(LinkIntegrationTest, ForeignAnswersAreSkippedOnceAndNeverTakenForTheAnswer) {
    auto link = OpenLink(kMouseCommand);
    DeviceEmulator& mouse = sim.Emulator(SimAttachment::Mouse);
    const Bytes expected = sim.Firmware(SimDevice::Mouse).Read(FirmwareMemory::Region::Info);
    uint8_t info[34] = {};
    // One foreign answer ahead of the real one is skipped, and the real info is returned.
    mouse.AddFault({FaultKind::Stale, 0x03, 0, 1, 0, 0xFF, 1});
    EXPECT_EQ(link->ReadInfo(info), 1);
    EXPECT_EQ(Bytes(info, info + 34), expected);

    // With two foreign answers, the link does not skip again. ReadInfo returns 0 rather than
    // accepting a foreign frame as the answer.
    mouse.AddFault({FaultKind::Stale, 0x03, 0, 1, 0, 0xFF, 2});
    EXPECT_EQ(link->ReadInfo(info), 0);
}

TEST_F(LinkIntegrationTest, LateAnswerTimesOutAndDoesNotSpoilTheNextCommand) {
    auto link = OpenLink(kMouseCommand);
    link::LinkTimeouts timeouts;
    timeouts.wired = 200;
    // A 200 wired timeout against an answer held back by 1000 makes ReadInfo give 0. The late
    // answer must not be taken as the reply to ReadPower, which must return its own power[0] of
    // 85.
    link->SetTimeouts(timeouts);
    sim.Emulator(SimAttachment::Mouse).AddFault({FaultKind::Delay, 0x03, 0, 1, 1000, 0xFF, 1});
    uint8_t info[34] = {};
    EXPECT_EQ(link->ReadInfo(info), 0);
    uint8_t power[6] = {};
    EXPECT_EQ(link->ReadPower(power, 6), 1);
    EXPECT_EQ(power[0], 85);
}

TEST_F(LinkIntegrationTest, UnplugInTheMiddleOfATransferFailsWithoutHanging) {
    for (int row : {kMouseCommand, kMouseReceiverCommand}) {
        auto link = OpenLink(row);
        SimAttachment attachment = kRowAttachment[row];
        // Unplugging during the second params chunk must happen both on the wired path and through
        // the receiver.
        sim.Emulator(attachment).AddFault({FaultKind::Unplug, 0x06, 1, 1, 0, 0xFF, 1});
        Bytes block(71, 0x5A);
        int result = link->WriteParams(0, block.data(), block.size());
        // Only a result of 0 or less is required here, because the two paths may report the loss
        // differently.
        EXPECT_LE(result, 0) << AttachmentName(attachment);
        EXPECT_FALSE(sim.IsPlugged(attachment));
        uint8_t info[34] = {};
        EXPECT_LE(link->ReadInfo(info), 0) << "the channel stays dead";
    }
}

TEST_F(LinkIntegrationTest, EventReportsDecodeToTheirCode) {
    struct Case {
        int row;
        SimAttachment attachment;
        uint16_t code;
    } cases[] = {
        {kKeyboardEvents, SimAttachment::Keyboard, 0x0401},
        {kKeyboardEvents, SimAttachment::Keyboard, 0x0520},
        {kKeyboardEvents, SimAttachment::Keyboard, 0x0620},
        {kMouseEvents, SimAttachment::Mouse, 0x0402},
        {kMouseEvents, SimAttachment::Mouse, 0x0403},
        {kMouseEvents, SimAttachment::Mouse, 0x1123},
    };
    // Each code is sent as an input report on the row's event collection and read back within
    // 5000. It is then unpacked with the collection's report layout and must appear as the first
    // usage of the first button item.
    for (const Case& c : cases) {
        CHidChannel events;
        ASSERT_TRUE(events.Open(live[c.row].path, true, false));
        ASSERT_TRUE(sim.Emulator(c.attachment).SendEvent(c.code));
        uint8_t* buffer = events.ReportBuffer(HidReportKind::Input);
        size_t got = 0;
        ASSERT_TRUE(
            events.ReadReport(buffer, events.ReportBufferLength(HidReportKind::Input), got, 5000));
        ASSERT_TRUE(events.UnpackInput(buffer, got));
        ASSERT_GT(events.DataItemCount(HidReportKind::Input), 0u);
        const link::HidDataItem& first = events.DataItems(HidReportKind::Input)[0];
        ASSERT_TRUE(first.isButton);
        ASSERT_FALSE(first.usages.empty());
        EXPECT_EQ(first.usages[0], c.code);
    }
}

TEST_F(LinkIntegrationTest, CommandCollectionSeesNoEventReports) {
    CHidChannel command;
    ASSERT_TRUE(command.Open(live[kKeyboardCommand].path, true, true));
    // The event is sent before the request. The first report read on the command collection must
    // still be the CMD_BEGIN answer, with the command echoed in byte 3.
    ASSERT_TRUE(sim.Emulator(SimAttachment::Keyboard).SendEvent(0x401));
    uint8_t request[64] = {};
    CDeviceLink::BuildFrame(request, link::CMD_BEGIN, 0, 0, nullptr);
    size_t sent = 0;
    ASSERT_TRUE(command.WriteReport(request, sizeof request, sent, 5000));
    uint8_t answer[64] = {};
    size_t got = 0;
    ASSERT_TRUE(command.ReadReport(answer, sizeof answer, got, 5000));
    EXPECT_EQ(answer[0], 4);
    EXPECT_EQ(answer[3], link::CMD_BEGIN);
}

TEST_F(LinkIntegrationTest, HeadsetAnswersCommandsAndTakesLedReports) {
    auto link = OpenLink(kHeadsetCommand);
    uint8_t settings[34] = {};
    // ReadParams from offset 0 must return the headset's stored settings, the same way the other
    // devices do.
    EXPECT_EQ(link->ReadParams(0, settings, sizeof settings), 1);
    EXPECT_EQ(settings[2], 4) << "brightness step of the factory block";
    uint8_t power[6] = {};
    EXPECT_EQ(link->ReadPower(power, 6), 1);
    EXPECT_EQ(power[0], 70);

    // This 17-byte output report goes straight through the wired channel. Report bytes 4 to 10
    // land in leds[0][0][0..6], so 247 is the first value and 6 the seventh.
    uint8_t report[17] = {0xFF, 0x22, 0xAA, 0, 247, 1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(link->WiredChannel().SetOutputReport(report, sizeof report));
    auto leds = sim.Emulator(SimAttachment::Headset).Leds();
    EXPECT_EQ(leds[0][0][0], 247);
    EXPECT_EQ(leds[0][0][6], 6);
}

TEST(LinkBusAddress, EveryAddressTheEmulatorServesOnIsReachable) {
    Simulator sim;
    sim.Plug(SimAttachment::Mouse);
    // The longest abstract name: a 0 byte and 107 characters fill sun_path.
    ASSERT_TRUE(sim.Start("@" + std::string(107, 'z')));
    std::vector<link::HidNodeInfo> nodes;
    EXPECT_TRUE(link::HidBusBackend(sim.Address()).Enumerate(nodes));
    EXPECT_EQ(nodes.size(), 2u); // the mouse and its boot interface
    // errno is cleared so the check sees only what Connect set. One character more than fits must
    // fail with -1 and ENAMETOOLONG.
    errno = 0;
    EXPECT_EQ(link::HidBusBackend::Connect("@" + std::string(108, 'z')), -1);
    EXPECT_EQ(errno, ENAMETOOLONG);
}

// The notices a watch has within a generous bound (0: none came).
int NextNotices(link::HidNodeWatch& watch) {
    // A timeout or poll error counts as 0. Otherwise Drain's count is returned, and the watch test
    // expects -1 from it once the server has stopped.
    pollfd fd{watch.Fd(), POLLIN, 0};
    return poll(&fd, 1, 5000) > 0 ? watch.Drain() : 0;
}

TEST(LinkBusWatch, TellsOfPlugsAndUnplugsUntilTheServerStops) {
    Simulator sim;
    ASSERT_TRUE(sim.Start());
    std::unique_ptr<link::HidNodeWatch> watch = link::HidBusBackend(sim.Address()).Watch();
    ASSERT_NE(watch, nullptr);
    // Confirmed stays false until the first notice is drained. Each plug and unplug after that
    // must produce at least one more notice.
    EXPECT_FALSE(watch->Confirmed()) << "not before the server answered";
    EXPECT_GT(NextNotices(*watch), 0);
    EXPECT_TRUE(watch->Confirmed());
    ASSERT_TRUE(sim.Plug(SimAttachment::Pad));
    EXPECT_GT(NextNotices(*watch), 0);
    ASSERT_TRUE(sim.Unplug(SimAttachment::Pad));
    EXPECT_GT(NextNotices(*watch), 0);
    sim.Stop();
    EXPECT_EQ(NextNotices(*watch), -1);
}

} // namespace
} // namespace zorvek::sim
