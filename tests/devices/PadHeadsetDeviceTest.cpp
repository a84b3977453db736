// The mouse pad and the headset: their settings block and LED reports as
// plain functions, and their operations against the emulated pad and
// headset over the in-process bus, checked on the wire with the emulator's
// frame log.

#include "DeviceTestSupport.h"
#include "WireTestSupport.h"
#include "common/JsonFile.h"
#include "common/Paths.h"
#include "devices/LightingEngine.h"
#include "devices/ProfileApply.h"
#include "devices/headset/CVanterHS6533Device.h"
#include "devices/headset/HeadsetEffects.h"
#include "devices/headset/HeadsetRules.h"
#include "devices/pad/CVanterMousePadDevice.h"
#include "profiles/LightRecordWords.h"
#include "sim/Simulator.h"
#include "ui/CHeadlessBackend.h"
#include "ui/CUiBackend.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <json/json.h>
#include <thread>
#include <vector>

namespace zorvek {
namespace {

namespace fs = std::filesystem;
using sim::FaultKind;
using sim::FaultRule;
using sim::FirmwareMemory;
using sim::FrameLog;
using sim::SimAttachment;
using sim::SimDevice;
using namespace zorvek::devtest;

constexpr int kPadCommand = 8;
constexpr int kHeadsetCommand = 10;
// The effect codes the tests' lighting modes list gives modes 0..8 of the pad
// and the headset: code = 0x20 + mode, so that a mode and its code differ.
constexpr uint8_t kCodeBase = 0x20;

Bytes BlockBytes(const headset::SettingsBlock& block) {
    return Bytes(block.begin(), block.end());
}

// ------------------------------------------------------------ plain rules

TEST(LightBlock, WrittenWithCodeAndSpeedByteReadBackAsModeAndStep) {
    const std::vector<int> codes = {0x20, 0x21, 0x22, 0x23};
    headset::SettingsBlock held{};
    for (size_t i = 0; i < held.size(); ++i)
        held[i] = static_cast<uint8_t>(0x40 + i);
    profiles::LightRecord light;
    light.selectItem = 2;
    light.light = 3;
    light.speed = 1;
    light.fx = 1;
    light.multiColor = 1;
    light.red = 0x11;
    light.green = 0x22;
    light.blue = 0x33;
    headset::PutLighting(held, light);
    // Bytes 1, 2, 3, 5..8 take the lighting; byte 4 (direction) and 9..20 stay.
    Bytes expected = {0x40, 2, 3, 1, 0x44, 1, 0x11, 0x22, 0x33};
    for (uint8_t b = 0x49; b <= 0x54; ++b)
        expected.push_back(b);
    EXPECT_EQ(BlockBytes(held), expected);

    Bytes sent = BlockBytes(headset::SentBlock(held, codes));
    expected[1] = 0x22; // the code of mode 2
    expected[3] = 3;    // 4 - speed step 1
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(held[1], 2); // the held block keeps the mode index

    // Read back: 34 bytes, the first 21 kept, byte 0 the active profile.
    Bytes read(34, 0x77);
    std::copy(sent.begin(), sent.end(), read.begin());
    headset::SettingsBlock back = headset::HeldBlockOfRead(read, 3, codes);
    expected[0] = 3;
    expected[1] = 2;
    expected[3] = 1;
    EXPECT_EQ(BlockBytes(back), expected);
    read[1] = 0x99; // a code no mode has stays as it is
    EXPECT_EQ(headset::HeldBlockOfRead(read, 0, codes)[1], 0x99);
}

TEST(LedReports, TwelveReportsPerFrameInOrderClampedTo247) {
    // LED 0 white at full brightness (255 × 255 ÷ 256 = 254, sent as 247),
    // LED 7 at half, LED 12 red only; LEDs 13 and beyond are not sent.
    std::vector<LedColour> leds(14);
    leds[0] = {255, 255, 255, 255};
    leds[7] = {200, 100, 50, 128};
    leds[12] = {255, 0, 0, 255};
    leds[13] = {255, 255, 255, 255};
    headset::LedChannels channels;
    headset::ChannelsOf(leds, channels);
    headset::LedFrame frame;
    headset::BuildLedFrame(channels, frame);

    struct Expected {
        uint8_t bank, sub;
        Bytes values; // bytes 4..10
    } expected[] = {
        {0x22, 0xAA, {247, 0, 0, 0, 0, 0, 0}}, {0x22, 0xAD, {100, 0, 0, 0, 0, 247, 0}},
        {0x44, 0xAA, {247, 0, 0, 0, 0, 0, 0}}, {0x44, 0xAD, {100, 0, 0, 0, 0, 247, 0}},
        {0x22, 0xAB, {247, 0, 0, 0, 0, 0, 0}}, {0x22, 0xAE, {50, 0, 0, 0, 0, 0, 0}},
        {0x44, 0xAB, {247, 0, 0, 0, 0, 0, 0}}, {0x44, 0xAE, {50, 0, 0, 0, 0, 0, 0}},
        {0x22, 0xAC, {247, 0, 0, 0, 0, 0, 0}}, {0x22, 0xAF, {25, 0, 0, 0, 0, 0, 0}},
        {0x44, 0xAC, {247, 0, 0, 0, 0, 0, 0}}, {0x44, 0xAF, {25, 0, 0, 0, 0, 0, 0}},
    };
    for (size_t i = 0; i < frame.size(); ++i) {
        Bytes want = {0xFF, expected[i].bank, expected[i].sub, 0};
        want.insert(want.end(), expected[i].values.begin(), expected[i].values.end());
        want.resize(17, 0);
        EXPECT_EQ(Bytes(frame[i].begin(), frame[i].end()), want) << i;
    }
}

TEST(PadHeadsetEffects, WaveRunsSixteenWheelEntriesOrTenWavePositionsPerLed) {
    const auto& wheel = lighting::ColourWheel();
    const auto& wave = lighting::WaveCurve();
    std::vector<LedColour> leds(13);
    EffectState effect;
    EffectInput in;
    in.multicolour = true;
    headset::StepWave(effect, in, leds);
    for (size_t i = 0; i < leds.size(); ++i) {
        Rgb c = wheel[(2 + 16 * i) % 192]; // position 1, one entry ahead
        EXPECT_EQ(leds[i], (LedColour{c.red, c.green, c.blue, 255})) << i;
    }
    in.multicolour = false;
    in.colour = {10, 20, 30};
    effect = {};
    headset::StepWave(effect, in, leds);
    for (size_t i = 0; i < leds.size(); ++i)
        EXPECT_EQ(leds[i].brightness, 255 * wave[(2 + 10 * i) % 96] / 256) << i;
}

TEST(PadHeadsetEffects, RippleLightsTheLedsWhoseRingByteIsSet) {
    ReactiveBuffers reactive;
    reactive.ring[0] = 1;
    reactive.ring[12] = 1;
    reactive.ring[14] = 1; // beyond the 13 LEDs
    headset::TriggerReactive(reactive, 13);
    EXPECT_EQ(reactive.intensity[0], 255);
    EXPECT_EQ(reactive.intensity[12], 255);
    EXPECT_EQ(reactive.intensity[14], 0);
    EXPECT_EQ(reactive.intensity[1], 0);

    std::vector<LedColour> leds(13);
    EffectState effect;
    EffectInput in;
    in.colour = {1, 2, 3};
    headset::StepRipple(effect, reactive, 7, in, leds);
    EXPECT_EQ(leds[0], (LedColour{1, 2, 3, 255 * 215 / 256})); // 255 decayed by 40
    EXPECT_EQ(leds[5].brightness, 0);
}

// ---------------------------------------------------------- on the wire

// The pad and the headset on the bus, with lighting modes whose codes differ
// from their indexes.
class PadHeadsetWire : public DeviceWire {
protected:
    void SetUp() override {
        StartDesk("zorvek-padset-", "MousePad", "pad",
                  {SimAttachment::Pad, SimAttachment::Headset});
        fs::create_directories(data / "HD");
        MakeResources();
        Setup(pad, "MousePad", 15, 2);
        Setup(headset, "HD", 13, 3);
        OpenOn(pad.Link(), kPadCommand);
        OpenOn(headset.Link(), kHeadsetCommand);
    }
    void TearDown() override {
        paths::SetResourceDir("");
        DeviceWire::TearDown();
    }

    void MakeResources() {
        std::string shipped = paths::ResourceDir();
        fs::path resources = data / "resources";
        fs::create_directories(resources);
        fs::copy(fs::path(shipped) / "DefaultData", resources / "DefaultData",
                 fs::copy_options::recursive);
        Json::Value light =
            json::LoadJsonFile((resources / "DefaultData/default_light.json").string());
        for (int kind : {2, 3}) {
            Json::Value& modes = light["DefaultLightName"][kind];
            for (Json::ArrayIndex i = 0; i < modes.size(); ++i)
                modes[i]["value"] = kCodeBase + static_cast<int>(i);
        }
        WriteJson(resources / "DefaultData/default_light.json", light);
        paths::SetResourceDir(resources.string());
    }
    static void Setup(CVanterUSBDevice& device, const char* folder, int leds, int defaults) {
        device.SetLedCount(leds);
        device.SetProfileId("p1");
        device.Core().SetFolderName(folder);
        device.SetDefaultsIndex(defaults);
        device.Core().SetConfigName("noviq_light");
    }
    void OpenOn(link::CDeviceLink& l, int row) {
        ASSERT_TRUE(l.WiredChannel().Open(live[row].path, true, true));
        l.SetOpen(true);
        l.SetMode(link::kModeWired);
    }

    std::vector<Step> StepsOn(const char* node) { return StepsOf(sim.Log(), node); }
    // The LED reports the headset received since the log was cleared.
    std::vector<Bytes> LedReports() {
        std::vector<Bytes> reports;
        for (const auto& e : sim.Log().Entries("headset"))
            if (e.direction == FrameLog::Direction::ToDevice && e.bytes.size() == 17)
                reports.push_back(e.bytes);
        return reports;
    }
    Bytes Settings(SimDevice device, size_t offset, size_t length) {
        Bytes all = sim.Firmware(device).Read(FirmwareMemory::Region::Settings);
        return Bytes(all.begin() + static_cast<long>(offset),
                     all.begin() + static_cast<long>(offset + length));
    }
    static std::vector<Step> Bracketed(uint8_t command, std::vector<int> lengths) {
        return {{link::CMD_BEGIN, {0}}, {command, std::move(lengths)}, {link::CMD_END, {0}}};
    }

    CVanterMousePadDevice pad;
    CVanterHS6533Device headset;
};

TEST_P(PadHeadsetWire, ReadingTheBlockKeepsModeIndexSpeedStepAndTheBytesItDoesNotSet) {
    // Active profile 1: its block at 1 × 33 holds code 0x26 (mode 6), speed byte 1.
    for (SimDevice device : {SimDevice::Pad, SimDevice::Headset}) {
        auto& firmware = sim.Firmware(device);
        ASSERT_TRUE(firmware.Write(FirmwareMemory::Region::Settings, 0, {1}));
        Bytes block = {9, 0x26, 3, 1, 1, 0, 10, 20, 30};
        for (uint8_t b = 0; b < 12; ++b)
            block.push_back(static_cast<uint8_t>(0xA0 + b));
        ASSERT_TRUE(firmware.Write(FirmwareMemory::Region::Settings, 33, block));
    }
    pad.LoadProfile();
    headset.LoadProfile();
    sim.Log().Clear();
    for (LightBlockCore* core : {&pad.Block(), &headset.Block()}) {
        EXPECT_EQ(core->ReadSettings(), 1);
        headset::SettingsBlock held = core->HeldBlock();
        EXPECT_EQ(held[0], 1);
        EXPECT_EQ(held[1], 6);
        EXPECT_EQ(held[3], 3); // 4 - speed byte 1
        EXPECT_EQ(held[4], 1);
        EXPECT_EQ(held[20], 0xAB);
    }
    for (const char* node : {"pad", "headset"}) {
        // One byte at offset 0, then 34 bytes at 33, outside an exchange.
        std::vector<Step> expected = {{link::CMD_READ_PARAMS, {1, 34}}};
        EXPECT_EQ(StepsOn(node), expected) << node;
        std::vector<int> offsets;
        for (const auto& e : sim.Log().Entries(node))
            if (e.direction == FrameLog::Direction::ToDevice && e.bytes.size() == 64)
                offsets.push_back(e.bytes[5] | e.bytes[6] << 8);
        EXPECT_EQ(offsets, (std::vector<int>{0, 33})) << node;
    }

    // Writing profile 0 sends the held block with the profile's lighting,
    // mode index 2 as its code, the rest as read.
    for (CVanterUSBDevice* device :
         {static_cast<CVanterUSBDevice*>(&pad), static_cast<CVanterUSBDevice*>(&headset)}) {
        profiles::LightRecord light = device->GetLightRecord();
        light.selectItem = 2;
        light.speed = 0;
        std::array<uint32_t, 4> w = profiles::PackLightRecord(light);
        device->SetLightState(w[0], w[1], w[2], w[3]);
        device->ApplyLightInfo();
    }
    sim.Log().Clear();
    EXPECT_EQ(pad.WriteParams(0, 0), 1);
    EXPECT_EQ(headset.WriteParams(0, 0), 1);
    for (auto [node, device, block] :
         {std::tuple{"pad", SimDevice::Pad, pad.Block().HeldBlock()},
          std::tuple{"headset", SimDevice::Headset, headset.Block().HeldBlock()}}) {
        EXPECT_EQ(StepsOn(node), Bracketed(link::CMD_WRITE_PARAMS, {21})) << node;
        Bytes written = Settings(device, 0, 21);
        EXPECT_EQ(written[1], kCodeBase + 2) << node;
        EXPECT_EQ(written[3], 4) << node; // 4 - speed step 0
        EXPECT_EQ(written[4], 1) << node;
        EXPECT_EQ(written[20], 0xAB) << node;
        EXPECT_EQ(block[1], 2) << node; // the held block keeps the index
        EXPECT_EQ(block[3], 0) << node;
    }
    EXPECT_EQ(pad.GetLightRecord().selectItem, 2); // the preview animates the index
}

TEST_P(PadHeadsetWire, ApplyingAProfileWritesOnlyTheBlockAtOffsetZero) {
    for (CVanterUSBDevice* device :
         {static_cast<CVanterUSBDevice*>(&pad), static_cast<CVanterUSBDevice*>(&headset)}) {
        sim.Log().Clear();
        ApplyOutcome outcome = ApplyProfile(*device);
        EXPECT_EQ(outcome.paramsResult, 1);
        const char* node = device == &pad ? "pad" : "headset";
        EXPECT_EQ(StepsOn(node), Bracketed(link::CMD_WRITE_PARAMS, {21})) << node;
        auto entries = sim.Log().Entries(node);
        auto write = std::find_if(entries.begin(), entries.end(), [](const FrameLog::Entry& e) {
            return e.bytes.size() == 64 && e.bytes[3] == link::CMD_WRITE_PARAMS;
        });
        ASSERT_NE(write, entries.end());
        EXPECT_EQ(write->bytes[5] | write->bytes[6] << 8, 0) << node;
    }
}

TEST_P(PadHeadsetWire, AFailedWriteIsReportedAndStillEndsTheExchange) {
    sim.Emulator(SimAttachment::Pad).AddFault({FaultKind::Status, link::CMD_WRITE_PARAMS});
    sim.Log().Clear();
    EXPECT_EQ(pad.WriteParams(0, 0), link::kResultRejected);
    ExpectOneEndedExchange(CommandsOf(StepsOn("pad")), "pad");
}

TEST_P(PadHeadsetWire, PadInformationAndHeadsetPower) {
    sim.Log().Clear();
    EXPECT_EQ(pad.ReadInfo(), 1);
    EXPECT_EQ(StepsOn("pad"), Bracketed(link::CMD_READ_INFO, {34}));
    EXPECT_EQ(pad.Core().Info()[4],
              sim.Firmware(SimDevice::Pad).Read(FirmwareMemory::Region::Info)[4]);

    headset.QueryPower();
    std::vector<Step> expected = {{link::CMD_READ_POWER, {6}}};
    EXPECT_EQ(StepsOn("headset"), expected);
}

TEST_P(PadHeadsetWire, OneLedFrameGoesOutOnceWholeAgainAfterAFailure) {
    headset.SetLedColour(0, 0xFFFFFFFFu);
    headset.SetLedColour(12, 0xFF0000FFu);
    sim.Log().Clear();
    EXPECT_EQ(headset.Leds().SendIfDue(), 12);
    std::vector<Bytes> reports = LedReports();
    ASSERT_EQ(reports.size(), 12u);
    headset::LedFrame frame;
    ASSERT_TRUE(headset.Leds().LastFrame(frame));
    for (size_t i = 0; i < reports.size(); ++i)
        EXPECT_EQ(reports[i], Bytes(frame[i].begin(), frame[i].end())) << i;
    for (const auto& e : sim.Log().Entries("headset"))
        EXPECT_EQ(e.path, 'S'); // the control path (HIDIOCSOUTPUT on hidraw)
    auto leds = sim.Emulator(SimAttachment::Headset).Leds();
    EXPECT_EQ(leds[1][0][0], 247); // bank 0x44, red of LED 0
    EXPECT_EQ(leds[0][0][12], 247);

    // Unchanged colours: nothing.
    sim.Log().Clear();
    EXPECT_EQ(headset.Leds().SendIfDue(), 0);
    EXPECT_TRUE(LedReports().empty());

    // One LED turns green: only the green reports of its half go, once per
    // bank.
    sim.Log().Clear();
    headset.SetLedColour(3, 0xFF00FF00u);
    EXPECT_EQ(headset.Leds().SendIfDue(), 2);
    reports = LedReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0][1], 0x22);
    EXPECT_EQ(reports[1][1], 0x44);
    for (const Bytes& report : reports)
        EXPECT_EQ(report[2], 0xAB); // green of LEDs 0-6
    EXPECT_EQ(sim.Emulator(SimAttachment::Headset).Leds()[1][1][3], 247);

    // One report refused: the others still go, and the next frame goes whole
    // although its colours did not change.
    sim.Emulator(SimAttachment::Headset)
        .AddFault({FaultKind::Status, FaultRule::kLedReports, 0, 1});
    sim.Log().Clear();
    headset.SetLedColour(3, 0xFF0000FFu); // red now, green off: four reports
    EXPECT_EQ(headset.Leds().SendIfDue(), 3);
    EXPECT_EQ(LedReports().size(), 4u);
    EXPECT_EQ(headset.Leds().ReportsFailed(), 1u);
    std::this_thread::sleep_for(std::chrono::milliseconds(LedOutput::kRetryMs + 50));
    sim.Log().Clear();
    EXPECT_EQ(headset.Leds().SendIfDue(), 12);
    EXPECT_EQ(headset.Leds().SendIfDue(), 0);

    // Released lighting sends nothing; taken back, the frame goes whole.
    headset.SetLightControl(false);
    headset.SetLedColour(3, 0xFF0000FFu);
    EXPECT_EQ(headset.Leds().SendIfDue(), 0);
    headset.SetLedColour(3, 0xFF00FF00u);
    headset.SetLightControl(true);
    EXPECT_EQ(headset.Leds().SendIfDue(), 12);
}

// The synchronised lighting paints the LEDs from its own thread: the
// headset's LEDs follow without its lighting thread.
TEST_P(PadHeadsetWire, SynchronisedColoursReachTheHeadsetsLeds) {
    headset.SetSyncLighting(true);
    ASSERT_TRUE(headset.Leds().Start());
    for (int i = 0; i < 13; ++i)
        headset.SetLedColour(i, 0xFF00FF00u);
    EXPECT_TRUE(WaitFor([&] {
        auto leds = sim.Emulator(SimAttachment::Headset).Leds();
        return leds[1][1][0] == 247 && leds[1][1][12] == 247 && leds[1][0][12] == 0;
    }));
}

TEST_P(PadHeadsetWire, TheInterfaceStaysResponsiveWhileTheHeadsetStallsItsLedReports) {
    headset.LoadProfile();
    ASSERT_TRUE(headset.StartLightingThread());
    ASSERT_TRUE(headset.Leds().Start());
    // Every LED report is answered 300 ms late.
    sim.Emulator(SimAttachment::Headset)
        .AddFault({FaultKind::Delay, FaultRule::kLedReports, 0, FaultRule::kForever, 300});
    auto& loop = DuiLib::CUiBackend::Headless().Loop();
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    Clock::duration longest{};
    int ticks = 0;
    int timer = loop.StartTimer(10, [&] {
        headset.RenderLights(); // the render timer's work
        Clock::time_point now = Clock::now();
        longest = std::max(longest, now - last);
        last = now;
        ++ticks;
    });
    loop.RunUntil([&] { return false; }, 1500);
    loop.StopTimer(timer);
    EXPECT_GT(ticks, 50);
    EXPECT_LT(longest, std::chrono::milliseconds(150));
    EXPECT_GE(headset.Leds().ReportsFailed(), 1u); // the reports did stall
    auto started = Clock::now();
    headset.Leds().Stop();
    EXPECT_LT(Clock::now() - started, std::chrono::milliseconds(LedOutput::kStopBoundMs + 500));
}

INSTANTIATE_TEST_SUITE_P(Cable, PadHeadsetWire, ::testing::Values(false));

} // namespace
} // namespace zorvek
