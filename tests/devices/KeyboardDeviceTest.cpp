// The keyboard: its rules and effects as plain functions, and its operations
// against the emulated keyboard over the in-process bus, by cable and through
// the receiver, checked on the wire with the emulator's frame log.

#include "DeviceTestSupport.h"
#include "PageTestSupport.h"
#include "WireTestSupport.h"
#include "common/JsonAccess.h"
#include "common/Paths.h"
#include "devices/CDeviceProfileUI.h"
#include "devices/DeviceControls.h"
#include "devices/ProfileApply.h"
#include "devices/keyboard/CVanterKeyboardDevice.h"
#include "devices/keyboard/KeyboardEffects.h"
#include "devices/keyboard/KeyboardRules.h"
#include "link/CHidChannel.h"
#include "link/DeviceCatalog.h"
#include "link/HidBackend.h"
#include "profiles/LightRecordWords.h"
#include "sim/Simulator.h"
#include "ui/CDeviceKeyButtonUI.h"
#include "ui/CDialogBuilder.h"
#include "ui/CEditUI.h"
#include "ui/CHorizontalLayoutUI.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CSliderUI.h"
#include "ui/CTabLayoutUI.h"
#include "ui/CustomControls.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <json/json.h>
#include <memory>
#include <thread>
#include <vector>

namespace zorvek {
namespace {

namespace fs = std::filesystem;
namespace kb = keyboard;
using sim::FirmwareMemory;
using sim::SimAttachment;
using sim::SimDevice;
using namespace zorvek::devtest;

constexpr int kReceiverCommand = 2;
constexpr int kKeyboardEvents = 1;
constexpr int kReceiverEvents = 3;
// The emulated keyboard: 126 key slots, slot k holding logical key k's code.
constexpr int kKeys = 126;
constexpr int kFrame = kKeys * 3;

Bytes CodeOf(int key) {
    const keytable::Code& code = kb::FactoryCodes()[static_cast<size_t>(key)];
    return {code[0], code[1], code[2]};
}

uint32_t Rgba(Rgb c, uint8_t brightness) {
    return c.red | c.green << 8 | c.blue << 16 | static_cast<uint32_t>(brightness) << 24;
}

// The lighting state words: mode, brightness step 4, speed step 2, direction
// forward; multicolour and colour.
void SetLighting(CVanterUSBDevice& dev, int mode, Rgb colour = {255, 0, 0},
                 bool multicolour = false) {
    dev.SetLightState(static_cast<uint32_t>(mode) | 4u << 8 | 2u << 16 | 1u << 24,
                      (multicolour ? 1u : 0u) | uint32_t{colour.red} << 8 |
                          uint32_t{colour.green} << 16 | uint32_t{colour.blue} << 24,
                      0, 0);
}

// ------------------------------------------------------------ plain rules

TEST(KeyboardKeyMaps, FirstSlotOfACodeWinsAndSlotsStayInsideTheirBuffers) {
    Bytes table(512, 0);
    Bytes leds(kKeys, 0);
    for (int k = 0; k < kKeys; ++k) {
        Bytes code = CodeOf(k);
        std::copy(code.begin(), code.end(), table.begin() + k * 3);
        leds[static_cast<size_t>(k)] = static_cast<uint8_t>(k);
    }
    Bytes code100 = CodeOf(100);
    std::copy(code100.begin(), code100.end(), table.begin() + 3 * 3); // key 100 also in slot 3
    leds[100] = 130;                                                  // beyond a frame of 126 keys
    leds[10] = 125;                                                   // the last LED slot inside it
    kb::KeyMaps maps = kb::BuildKeyMaps(table, leds, kKeys);
    struct Case {
        int key;
        int slot, led;
    } cases[] = {
        {100, 3, 3},                   // the first slot holding its code
        {3, kb::kNoSlot, kb::kNoSlot}, // its slot went to key 100
        {10, 10, 125},
        {0, 0, 0},
        {18, kb::kNoSlot, kb::kNoSlot},  // (0x20, 0, 0) matches no key
        {150, kb::kNoSlot, kb::kNoSlot}, // beyond the keyboard's keys
    };
    for (const Case& c : cases) {
        EXPECT_EQ(maps.keySlots.at(c.key), c.slot) << c.key;
        EXPECT_EQ(maps.ledSlots.at(c.key), c.led) << c.key;
    }
    EXPECT_EQ(maps.keySlots.size(), 170u);
    // Key 100's own slot would point its LED at slot 130: outside the frame.
    Bytes code3 = CodeOf(3);
    std::copy(code100.begin(), code100.end(), table.begin() + 100 * 3);
    std::copy(code3.begin(), code3.end(), table.begin() + 3 * 3);
    maps = kb::BuildKeyMaps(table, leds, kKeys);
    EXPECT_EQ(maps.keySlots.at(100), 100);
    EXPECT_EQ(maps.ledSlots.at(100), kb::kNoSlot);
    // A key count above the 170 slots of a table is capped.
    EXPECT_EQ(kb::KeyCountOf(126), 126);
    EXPECT_EQ(kb::KeyCountOf(171), 170);
    EXPECT_EQ(kb::KeyCountOf(255), 170);
    EXPECT_EQ(kb::KeyOfSlot(maps.keySlots, 0x20), 0x20);
    EXPECT_EQ(kb::KeyOfSlot(maps.keySlots, 200), -1);
}

TEST(KeyboardSettingsBlock, IsBuiltOnTheLastReadAndReadBack) {
    kb::SettingsInput in;
    for (size_t i = 0; i < in.last.size(); ++i)
        in.last[i] = static_cast<uint8_t>(0xA0 + i);
    // Mode 12, brightness 3, speed 1, direction 1, multicolour, colour,
    // sub-mode 2, custom group 3.
    in.light = {12, 3, 1, 1, 1, 0x11, 0x22, 0x33, {}, 2, 3, 0};
    in.modeCodes = {0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37,
                    0x38, 0x39, 0x3A, 0x3B, 0x3C, 29,   30};
    in.system = {5, 2, 1, 3, 1, 0}; // repeat, delay, Key6Flag, PollingRate, WFlag, WinFlag
    kb::SettingsBlock block = kb::BuildSettingsBlock(in);
    const Bytes expected = {0,    0x3C, 3,    3,    1,    1,    0x11, 0x22, 0x33, 0xA9, 0xAA, 0xAB,
                            0xAC, 0xAD, 0xAE, 0xAF, 0,    0xB1, 2,    1,    1,    0,    3,    0xB7,
                            0xB8, 3,    0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xC1};
    EXPECT_EQ(Bytes(block.begin(), block.end()), expected);
    // The host-driven modes: effect codes 29 and 30 travel as 0xFE.
    for (uint8_t mode : {13, 14}) {
        in.light.selectItem = mode;
        EXPECT_EQ(kb::BuildSettingsBlock(in)[1], kb::kHostDriven) << int(mode);
    }
    // Reading back: the effect code's mode, 4 - speed; 0xFE keeps the mode.
    profiles::LightRecord now;
    now.selectItem = 7;
    profiles::LightRecord read = kb::LightingOfBlock(block, in.modeCodes, now);
    EXPECT_EQ(read.selectItem, 12);
    EXPECT_EQ(read.speed, 1);
    EXPECT_EQ(read.zzccLedMode, 2);
    EXPECT_EQ(read.customGroup, 3);
    block[1] = kb::kHostDriven;
    EXPECT_EQ(kb::LightingOfBlock(block, in.modeCodes, now).selectItem, 7);
}

TEST(KeyboardFrames, LedsGoToTheirSlotsAndNeverBeyondTheFrame) {
    std::array<uint8_t, kb::kLogicalKeys> slots;
    slots.fill(kb::kNoSlot);
    slots[0] = 5;
    slots[1] = 125; // the last slot of a 378-byte frame
    slots[2] = 126; // one beyond
    slots[3] = 169; // inside the 512 bytes, beyond the frame
    std::vector<LedColour> leds(kb::kLogicalKeys, LedColour{200, 100, 50, 128});
    std::array<uint8_t, kb::kTableRoom> frame;
    frame.fill(0xEE);
    kb::FillLiveFrame(leds, slots, frame, kFrame);
    EXPECT_EQ(Bytes(frame.begin() + 15, frame.begin() + 18), (Bytes{100, 50, 25}));
    EXPECT_EQ(Bytes(frame.begin() + 375, frame.begin() + 378), (Bytes{100, 50, 25}));
    EXPECT_TRUE(std::all_of(frame.begin() + kFrame, frame.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(std::count(frame.begin(), frame.end(), 0), 512 - 6);
    // Colour banks: a full alpha keeps the colour, a lower one scales it.
    std::vector<profiles::LedColor> colours(kb::kLogicalKeys);
    colours[0] = {255, 128, 1, 255};
    colours[1] = {200, 100, 50, 128};
    kb::FillBankFrame(colours, slots, frame, kFrame);
    EXPECT_EQ(Bytes(frame.begin() + 15, frame.begin() + 18), (Bytes{255, 128, 1}));
    EXPECT_EQ(Bytes(frame.begin() + 375, frame.begin() + 378), (Bytes{100, 50, 25}));
    std::vector<profiles::LedColor> back(kb::kLogicalKeys);
    kb::ColoursOfBank(frame, kFrame, slots, back);
    EXPECT_EQ(back[0].red, 255);
    EXPECT_EQ(back[0].alpha, 255);
    EXPECT_EQ(back[2].alpha, 0); // its slot lies beyond the bank read
}

// ------------------------------------------------------------- effects

// Runs frames of a mode on a fresh keyboard with 170 LEDs.
struct Board {
    CVanterKeyboardDevice dev;
    Board() { dev.SetLedCount(kb::kLogicalKeys); }
    uint8_t Brightness(int led) { return static_cast<uint8_t>(dev.GetLedColour(led) >> 24); }
    int LitKeys() {
        int lit = 0;
        for (int key = 0; key < kb::kLogicalKeys; ++key)
            lit += Brightness(key) > 0 ? 1 : 0;
        return lit;
    }
};

TEST(KeyboardEffects, EveryModeOfTheTableDrawsItsKeys) {
    struct Case {
        int mode;
        bool allLeds; // fills every LED, not only the grid's keys below 126
    } cases[] = {{1, false},  {2, false},  {3, false},  {4, true},   {5, true},   {6, true},
                 {10, false}, {11, false}, {12, false}, {13, false}, {14, false}, {15, false},
                 {16, false}, {17, true},  {18, false}, {21, false}, {23, true},  {24, false},
                 {25, false}, {26, true},  {27, true},  {30, true}};
    for (const Case& c : cases) {
        Board board;
        SetLighting(board.dev, c.mode, {10, 200, 30}, c.mode == 10 || c.mode == 14);
        board.dev.SetGameColour(1, 2, 3);
        for (int frame = 0; frame < 40; ++frame)
            board.dev.StepMode(c.mode);
        EXPECT_GT(board.LitKeys(), 0) << c.mode;
        EXPECT_EQ(board.Brightness(150) > 0, c.allLeds) << c.mode;
    }
    Board dark;
    SetLighting(dark.dev, 28);
    dark.dev.StepMode(28);
    EXPECT_EQ(dark.LitKeys(), 0);
}

TEST(KeyboardEffects, ModeNineteenAndUnknownModesPlayTheCustomEffectList) {
    for (int mode : {0, 19, 31, 40}) {
        Board board;
        profiles::LightEffectStep steady;
        steady.mode = 1;
        steady.brightness = 4;
        steady.red = 0x40;
        steady.time = 1000;
        board.dev.Core().Lighting().Player().SetSteps({steady}, DeviceLighting::NowMs());
        SetLighting(board.dev, mode);
        for (int frame = 0; frame < 8; ++frame)
            board.dev.StepMode(mode);
        EXPECT_EQ(board.dev.GetLedColour(42), Rgba({0x40, 0, 0}, 255)) << mode;
    }
    // A mode of its own does not play it.
    Board board;
    profiles::LightEffectStep steady;
    steady.mode = 1;
    steady.brightness = 4;
    steady.red = 0x40;
    board.dev.Core().Lighting().Player().SetSteps({steady}, DeviceLighting::NowMs());
    SetLighting(board.dev, 6, {0, 0, 0x50});
    board.dev.StepMode(6);
    EXPECT_EQ(board.dev.GetLedColour(42), Rgba({0, 0, 0x50}, 255));
}

TEST(KeyboardEffects, ThePressedKeysCellStartsTheRipple) {
    kb::EffectState s;
    ReactiveBuffers r;
    kb::ReactToKey(s, r, 8, 48, 2); // a release starts nothing
    EXPECT_TRUE(std::all_of(s.masks.begin(), s.masks.end(), [](const auto& mask) {
        return std::all_of(mask.begin(), mask.end(), [](uint8_t b) { return b == 0; });
    }));
    kb::ReactToKey(s, r, 8, 48, 1);
    kb::Cell cell = kb::CellOf(48); // column 7, row 2
    ASSERT_EQ(cell.column, 7);
    ASSERT_EQ(cell.row, 2);
    for (const auto& mask : s.masks)
        EXPECT_EQ(mask[7], 1 << 2);
    std::vector<LedColour> leds(kb::kLogicalKeys);
    EffectInput in;
    in.colour = {0, 255, 0};
    kb::StepRipple(s, r, in, leds);
    EXPECT_GT(leds[48].brightness, 0); // lit from the masks, then the masks move on
    EXPECT_EQ(s.masks[kb::kUp][7], 1 << 1);
    EXPECT_EQ(s.masks[kb::kDown][7], 1 << 3);
    EXPECT_EQ(s.masks[kb::kLeft][6], 1 << 2);
    EXPECT_EQ(s.masks[kb::kRight][8], 1 << 2);
    kb::StepRipple(s, r, in, leds);
    EXPECT_GT(leds[kb::kKeyGrid[8][2]].brightness, 0); // its neighbour, one frame later
    EXPECT_LT(leds[48].brightness, 255 * 255 / 256);   // fading
}

TEST(KeyboardMusic, TheSpectrumIsCopiedAsFarAsItWasGiven) {
    kb::MusicState m;
    kb::EffectState s;
    // Three values, in a buffer of exactly three: the other bands are zero.
    auto three = std::make_unique<int32_t[]>(3);
    three[0] = 100;
    three[1] = 200;
    three[2] = 300;
    m.spectrum.fill(7);
    kb::FeedSpectrum(m, s, three.get(), 3, kb::kModeMusic);
    EXPECT_EQ(m.spectrum[2], 300);
    EXPECT_TRUE(
        std::all_of(m.spectrum.begin() + 3, m.spectrum.end(), [](int v) { return v == 0; }));
    // 500 values (the most a feed counts) give the first 25.
    std::vector<int32_t> many(600, 5);
    kb::FeedSpectrum(m, s, many.data(), 600, kb::kModeMusic);
    EXPECT_TRUE(std::all_of(m.spectrum.begin(), m.spectrum.end(), [](int v) { return v == 5; }));
    kb::FeedSpectrum(m, s, nullptr, 10, kb::kModeMusic);
    EXPECT_EQ(m.spectrum[0], 0);
    auto two = std::make_unique<int32_t[]>(2);
    two[0] = 9;
    two[1] = 8;
    m.levels.fill(7);
    kb::FeedLevels(m, two.get(), 2);
    EXPECT_EQ(m.levels[1], 8);
    EXPECT_EQ(m.levels[2], 0);
    // The device takes floats the same way.
    Board board;
    auto floats = std::make_unique<float[]>(2);
    floats[0] = 1500.f;
    floats[1] = 700.f;
    board.dev.FeedSpectrum(floats.get(), 2);
    EXPECT_EQ(board.dev.Music().spectrum[1], 700);
    EXPECT_EQ(board.dev.Music().spectrum[2], 0);
}

TEST(KeyboardMusic, LoudBeatsInAudioModeTwoStartARippleFromKeyFiftyOne) {
    struct Case {
        int32_t value;
        int strength;
    } cases[] = {{0, 0}, {2000, 25}, {1000, 13}, {2001, 25}, {5000, 25}}; // beyond full is loud
    for (const Case& c : cases) {
        std::array<int32_t, kb::kBands> bands;
        bands.fill(c.value);
        EXPECT_EQ(kb::BeatStrength(bands), c.strength) << c.value;
    }
    kb::MusicState m;
    kb::EffectState s;
    m.audio.audioMode = 2;
    std::array<int32_t, kb::kBands> loud;
    loud.fill(2000);
    kb::Cell cell = kb::CellOf(kb::kBeatKey);
    kb::FeedSpectrum(m, s, loud.data(), kb::kBands, 6); // outside the music mode: no beat
    kb::FeedSpectrum(m, s, loud.data(), kb::kBands, kb::kModeMusic);
    kb::FeedSpectrum(m, s, loud.data(), kb::kBands, kb::kModeMusic); // 50: not yet
    EXPECT_EQ(s.masks[kb::kUp][static_cast<size_t>(cell.column)], 0);
    kb::FeedSpectrum(m, s, loud.data(), kb::kBands, kb::kModeMusic); // 75 > 70
    EXPECT_EQ(s.masks[kb::kUp][static_cast<size_t>(cell.column)], 1 << cell.row);
    EXPECT_EQ(m.beat, 0);
    EXPECT_EQ(m.beats, 1u);
    // Another audio mode draws bars instead, and clears what it drew from.
    Board board;
    SetLighting(board.dev, kb::kModeMusic);
    board.dev.SetAudioLightState(0, 0x00FF0000, 0); // blue bars on black
    board.dev.StepMode(kb::kModeMusic);             // the mode starts
    board.dev.FeedSpectrum(std::vector<float>(25, 2000.f).data(), 25);
    board.dev.StepMode(kb::kModeMusic);
    EXPECT_EQ(board.dev.GetLedColour(kb::kKeyGrid[4][5]), 0xFFFF0000u); // a full bar
    EXPECT_EQ(board.dev.Music().spectrum[0], 0);
    // The music window's chosen style colours the bars while it has one.
    for (bool styled : {true, false}) {
        board.dev.SetMusicStyleColour(styled, {255, 0, 0});
        board.dev.FeedSpectrum(std::vector<float>(25, 2000.f).data(), 25);
        board.dev.StepMode(kb::kModeMusic);
        EXPECT_EQ(board.dev.GetLedColour(kb::kKeyGrid[4][5]), styled ? 0xFF0000FFu : 0xFFFF0000u);
    }
}

// -------------------------------------------------------- against the keyboard

// The emulated keyboard and its device object, by cable (false) or through
// its receiver (true).
class KeyboardWire : public DeviceWire {
protected:
    void SetUp() override {
        StartDesk("zorvek-keyboard-", "keyboard", "keyboard",
                  {SimAttachment::Keyboard, SimAttachment::KeyboardReceiver});
        Open(dev);
        Setup(dev);
    }

    sim::DeviceEmulator& Emulator() {
        return sim.Emulator(Receiver() ? SimAttachment::KeyboardReceiver : SimAttachment::Keyboard);
    }
    FirmwareMemory& Firmware() { return sim.Firmware(SimDevice::Keyboard); }

    void Setup(CVanterKeyboardDevice& keyboard) {
        keyboard.SetKeyCount(kb::kLogicalKeys);
        keyboard.SetLedCount(kb::kLogicalKeys);
        keyboard.SetProfileId("p1");
        keyboard.Core().SetFolderName("keyboard");
        keyboard.SetDefaultsIndex(0);
        keyboard.Core().SetConfigName("noviq_light");
    }
    void Open(CVanterKeyboardDevice& keyboard) {
        OpenCommand(keyboard.Link(), devtest::kKeyboardCommand, kReceiverCommand);
    }

    // The profile "p1" from the default profile, changed by change.
    void WriteProfile(const std::function<void(Json::Value&)>& change = {}) {
        Json::Value profile =
            json::LoadJsonFile(paths::Join(paths::ResourceDir(), "DefaultData/keyboard.Json"));
        ASSERT_FALSE(profile.isNull());
        profile["profileUUID"] = "p1";
        if (change)
            change(profile["Device"][0]);
        WriteJson(folder / "p1.Json", profile);
    }
    Json::Value Section() { return json::LoadJsonFile((folder / "p1.Json").string())["Device"][0]; }
    // Reads the keyboard and its profile, then clears the log.
    void Connect() {
        ASSERT_TRUE(dev.ReadDeviceKeys());
        ASSERT_EQ(dev.LoadProfile(), 1);
        sim.Log().Clear();
    }

    // The offsets of the frames of one command.
    std::vector<int> Offsets(uint8_t command) {
        std::vector<int> offsets;
        for (const auto& e : sim.Log().Entries(Node()))
            if (e.direction == sim::FrameLog::Direction::ToDevice && e.bytes[3] == command)
                offsets.push_back(e.bytes[5] | e.bytes[6] << 8);
        return offsets;
    }
    Bytes Memory(FirmwareMemory::Region region, size_t offset, size_t length) {
        Bytes all = Firmware().Read(region);
        return Bytes(all.begin() + static_cast<long>(offset),
                     all.begin() + static_cast<long>(offset + length));
    }

    CVanterKeyboardDevice dev;
};

TEST_P(KeyboardWire, ReadingTheKeyboardMapsItsKeysAndLeds) {
    // Slots 0x20 and 48 swap their keys; slot 3 holds key 100's code too.
    ASSERT_TRUE(Firmware().Write(FirmwareMemory::Region::KeyTable, 0x20 * 3, CodeOf(48)));
    ASSERT_TRUE(Firmware().Write(FirmwareMemory::Region::KeyTable, 48 * 3, CodeOf(0x20)));
    ASSERT_TRUE(Firmware().Write(FirmwareMemory::Region::KeyTable, 3 * 3, CodeOf(100)));
    ASSERT_TRUE(Firmware().Write(FirmwareMemory::Region::KeyExtra, 3, {200}));
    sim.Log().Clear();
    ASSERT_TRUE(dev.ReadDeviceKeys());
    std::vector<Step> expected;
    Expect(expected, link::CMD_BEGIN, {0});
    Expect(expected, link::CMD_READ_INFO, Chunks(34), false);
    Expect(expected, link::CMD_READ_KEYMAP, Chunks(kFrame), false);
    Expect(expected, link::CMD_READ_KEYMAP_EXTRA, Chunks(kKeys), false);
    Expect(expected, link::CMD_END, {0}, false);
    EXPECT_EQ(Steps(), expected);
    const auto& keys = dev.Core().KeySlots();
    const auto& leds = dev.Core().LedSlots();
    EXPECT_EQ(keys.at(48), 0x20);
    EXPECT_EQ(keys.at(0x20), 48);
    EXPECT_EQ(leds.at(48), 0x20);
    EXPECT_EQ(keys.at(100), 3);
    EXPECT_EQ(leds.at(100), kb::kNoSlot); // LED slot 200 lies beyond the frame
    EXPECT_EQ(keys.at(3), kb::kNoSlot);
    EXPECT_EQ(dev.Keyboard().KeyCount(), kKeys);
    EXPECT_EQ(dev.Keyboard().KeyOfSlot(0x20), 48);
    // A key count the tables have no room for is capped, never read past them.
    ASSERT_TRUE(Firmware().Write(FirmwareMemory::Region::Info, 5, {200}));
    EXPECT_TRUE(dev.ReadDeviceKeys());
    EXPECT_EQ(dev.Keyboard().KeyCount(), 170);
    EXPECT_EQ(dev.Link().BlockSize(), 170 * 3);
}

// A key the keyboard holds with the function the profile gave it (its
// factory code no longer in the table) is found again by that function.
TEST_P(KeyboardWire, AKeyWithItsOwnFunctionIsFoundByIt) {
    ASSERT_TRUE(dev.ReadDeviceKeys());
    const uint8_t slot = dev.Core().KeySlots().at(64); // A
    ASSERT_NE(slot, kb::kNoSlot);
    // The mail key of the consumer page.
    ASSERT_TRUE(Firmware().Write(FirmwareMemory::Region::KeyTable, slot * 3u, {0x30, 0x8A, 0x01}));
    WriteProfile([](Json::Value& s) { s["KeyList"][64]["Assignment"] = 0x308A01; });
    ASSERT_TRUE(dev.ReadDeviceKeys());
    EXPECT_EQ(dev.Core().KeySlots().at(64), kb::kNoSlot);
    ASSERT_EQ(dev.LoadProfile(), 1);
    EXPECT_EQ(dev.Core().KeySlots().at(64), slot);
    EXPECT_EQ(dev.Keyboard().KeyOfSlot(slot), 64);
}

TEST_P(KeyboardWire, SettingsOfTheActiveProfileGoIntoTheLightingAndTheProfile) {
    Connect();
    // On-device profile 2 at 2 × 33 = 66: mode 12, brightness 3, speed byte
    // 1, direction 1, colour, sub-mode 2, WFlag and WinFlag, group 3.
    Bytes block(34, 0);
    const std::pair<int, uint8_t> bytes[] = {{1, 12}, {2, 3},  {3, 1},  {4, 1},  {6, 9},
                                             {7, 8},  {8, 7},  {16, 5}, {18, 2}, {19, 1},
                                             {21, 1}, {22, 2}, {25, 3}};
    for (const auto& [at, value] : bytes)
        block[static_cast<size_t>(at)] = value;
    ASSERT_TRUE(Firmware().Write(FirmwareMemory::Region::Settings, 66, block));
    ASSERT_TRUE(Firmware().Write(FirmwareMemory::Region::Settings, 0, {2}));
    EXPECT_EQ(dev.ReadSettings(), 1);
    std::vector<int> lengths = {1};
    for (int l : Chunks(34))
        lengths.push_back(l);
    std::vector<Step> expected;
    Expect(expected, link::CMD_READ_PARAMS, lengths);
    EXPECT_EQ(Steps(), expected);
    std::vector<int> offsets = {0, 66};
    if (Receiver())
        offsets.push_back(66 + 24);
    EXPECT_EQ(Offsets(link::CMD_READ_PARAMS), offsets);
    EXPECT_EQ(dev.Keyboard().ActiveDeviceProfile(), 2);
    EXPECT_EQ(dev.Keyboard().DeviceSettings()[16], 0);
    profiles::LightRecord light = dev.GetLightRecord();
    EXPECT_EQ(light.selectItem, 12);
    EXPECT_EQ(light.light, 3);
    EXPECT_EQ(light.speed, 3);
    EXPECT_EQ(light.fx, 1);
    EXPECT_EQ(light.red, 9);
    EXPECT_EQ(light.zzccLedMode, 2);
    EXPECT_EQ(light.customGroup, 3);
    Json::Value section = Section();
    EXPECT_EQ(section["LightInfo"]["SelectItem"].asInt(), 12);
    EXPECT_EQ(section["SystemStages"]["WFlag"].asInt(), 1);
    EXPECT_EQ(section["SystemStages"]["WinFlag"].asInt(), 1);
    EXPECT_EQ(section["SystemStages"]["Key6Flag"].asInt(), 0);
    EXPECT_EQ(section["SystemStages"]["PollingRate"].asInt(), 0); // not read back
    // 0xFE (host-driven) keeps the mode the program shows.
    ASSERT_TRUE(Firmware().Write(FirmwareMemory::Region::Settings, 67, {kb::kHostDriven, 4}));
    EXPECT_EQ(dev.ReadSettings(), 1);
    EXPECT_EQ(dev.GetLightRecord().selectItem, 12);
    EXPECT_EQ(dev.GetLightRecord().light, 4);
}

// A settings read that fails changes nothing: the lock flags of the profile
// are not overwritten with zeros.
TEST_P(KeyboardWire, AFailedSettingsReadSavesNothing) {
    WriteProfile([](Json::Value& s) {
        s["SystemStages"]["WinFlag"] = 1;
        s["SystemStages"]["Key6Flag"] = 1;
    });
    Connect();
    fs::file_time_type saved = fs::last_write_time(folder / "p1.Json");
    Emulator().AddFault({sim::FaultKind::Status, link::CMD_READ_PARAMS, 1, 1, 0, 0xFF, 1});
    EXPECT_EQ(dev.ReadSettings(), link::kResultRejected);
    EXPECT_EQ(fs::last_write_time(folder / "p1.Json"), saved);
    EXPECT_EQ(Section()["SystemStages"]["WinFlag"].asInt(), 1);
    EXPECT_EQ(kb::FromWords(dev.Keyboard().System()).key6Flag, 1);
    EXPECT_EQ(dev.GetLightRecord().selectItem, 1); // the profile's, not the keyboard's
}

TEST_P(KeyboardWire, SettingsBlocksAreWrittenAtThirtyThreeBytesAFullBlockLong) {
    Connect();
    ASSERT_TRUE(Firmware().Write(FirmwareMemory::Region::Settings, 99, {0x77}));
    EXPECT_EQ(dev.WriteParams(2, 0), 1);
    std::vector<Step> expected;
    Expect(expected, link::CMD_BEGIN, {0});
    Expect(expected, link::CMD_WRITE_PARAMS, Chunks(34), false);
    Expect(expected, link::CMD_END, {0}, false);
    EXPECT_EQ(Steps(), expected);
    EXPECT_EQ(Offsets(link::CMD_WRITE_PARAMS).front(), 66);
    kb::SettingsBlock block = dev.Keyboard().BuildSettings(0);
    EXPECT_EQ(Memory(FirmwareMemory::Region::Settings, 66, 34), Bytes(block.begin(), block.end()));
    // Its last byte is profile 3's first: the keyboard's own layout.
    EXPECT_EQ(Memory(FirmwareMemory::Region::Settings, 99, 1), Bytes{block[33]});
    // From the default profile: mode 1, brightness 4, 4 - speed 2, red.
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 9), (Bytes{0, 1, 4, 2, 0, 0, 255, 0, 0}));
    // The music and game modes travel as 0xFE.
    for (int mode : {kb::kModeMusic, kb::kModeGame}) {
        SetLighting(dev, mode);
        EXPECT_EQ(dev.WriteParams(0, 0), 1);
        EXPECT_EQ(Memory(FirmwareMemory::Region::Settings, 1, 1), Bytes{kb::kHostDriven}) << mode;
    }
}

// Writes report the first result that failed and still end their exchange.
TEST_P(KeyboardWire, AFailedWriteReportsItsResultAndEndsTheExchange) {
    WriteMacros(folder, {2});
    WriteProfile([](Json::Value& s) { s["KeyList"][5]["Assignment"] = 0x700000; });
    Connect();
    struct Case {
        const char* name;
        uint8_t command;
        uint8_t status;
        std::function<int()> run;
        int result;
    } cases[] = {
        {"settings", link::CMD_WRITE_PARAMS, 0xFF, [&] { return dev.WriteParams(0, 0); },
         link::kResultRejected},
        {"key table", link::CMD_WRITE_KEYMAP, 0xFE, [&] { return dev.WriteProfileKeys(0); },
         link::kResultFailed},
        {"macros", link::CMD_WRITE_MACROS, 0xFF, [&] { return dev.WriteMacros({0}); },
         link::kResultRejected},
        {"second layer", link::CMD_WRITE_KEYMAP2, 0xFF,
         [&] { return dev.WriteKeyTable2(0, dev.Keyboard().Keys()); }, link::kResultRejected},
    };
    for (const Case& c : cases) {
        Emulator().AddFault({sim::FaultKind::Status, c.command, 0, 1, 0, c.status, 1});
        sim.Log().Clear();
        EXPECT_EQ(c.run(), c.result) << c.name;
        ExpectOneEndedExchange(Commands(), c.name);
    }
}

TEST_P(KeyboardWire, ApplyingAProfileWritesSettingsMacrosAndBothKeyLayersInOrder) {
    WriteMacros(folder, {2, 3});
    WriteProfile([](Json::Value& s) {
        s["KeyList"][5]["Assignment"] = 0x700101; // macro 1
        s["KeyList"][7]["Assignment"] = 0x200004; // A
        Json::Value second;
        second["Assignment"] = 0x30E900; // volume up on key 0's second layer
        s["KeyList2"][0] = second;
    });
    ASSERT_TRUE(dev.ReadDeviceKeys());
    sim.Log().Clear();
    ApplyOutcome outcome = ApplyProfile(dev);
    EXPECT_EQ(outcome.paramsResult, 1);
    EXPECT_EQ(outcome.macroResult, 0);
    EXPECT_EQ(outcome.keysResult, 1);
    EXPECT_EQ(outcome.secondKeysResult, 1);
    const int image = 16 + 6 + 4 * 3; // macro 1 alone
    std::vector<Step> expected;
    Expect(expected, link::CMD_BEGIN, {0});
    Expect(expected, link::CMD_WRITE_PARAMS, Chunks(34), false);
    Expect(expected, link::CMD_END, {0}, false);
    Expect(expected, link::CMD_READ_INFO, Chunks(34), false);
    Expect(expected, link::CMD_BEGIN, {0}, false);
    Expect(expected, link::CMD_WRITE_MACROS, Chunks(image), false);
    Expect(expected, link::CMD_END, {0}, false);
    for (uint8_t write : {link::CMD_WRITE_KEYMAP, link::CMD_WRITE_KEYMAP2}) {
        Expect(expected, link::CMD_READ_INFO, Chunks(34));
        Expect(expected, link::CMD_BEGIN, {0});
        Expect(expected, write, Chunks(kFrame), false);
        Expect(expected, link::CMD_END, {0}, false);
    }
    EXPECT_EQ(Steps(), expected);
    EXPECT_EQ(Memory(FirmwareMemory::Region::Settings, 0, 3), (Bytes{0, 1, 4}));
    EXPECT_EQ(Memory(FirmwareMemory::Region::KeyTable, 5 * 3, 3), (Bytes{0x70, 0x00, 0x01}));
    EXPECT_EQ(Memory(FirmwareMemory::Region::KeyTable, 7 * 3, 3), (Bytes{0x20, 0x00, 0x04}));
    EXPECT_EQ(Memory(FirmwareMemory::Region::Macros, 0, 6), (Bytes{0xAA, 0x55, image, 0, 1, 0}));
    // The second layer: key 0's entry, every other slot as the key table reads.
    EXPECT_EQ(Memory(FirmwareMemory::Region::KeyTable2, 0, 6),
              (Bytes{0x30, 0xE9, 0x00, 0x20, 0x00, 0x3A}));
    // A profile without a second layer leaves the keyboard's alone.
    WriteProfile();
    sim.Log().Clear();
    outcome = ApplyProfile(dev);
    EXPECT_EQ(outcome.secondKeysResult, 0);
    std::vector<uint8_t> commands = Commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), link::CMD_WRITE_KEYMAP2), 0);
}

TEST_P(KeyboardWire, MacrosOverTheMemoryAreRefusedWithTheExcess) {
    WriteMacros(folder, {1300});
    WriteProfile([](Json::Value& s) { s["KeyList"][0]["Assignment"] = 0x700000; });
    Connect();
    // 16 + 6 + 4 × 1300 = 5222 bytes in 4864: (5222 - 4864) ÷ 4 + 1 = 90.
    EXPECT_EQ(dev.WriteMacros(dev.GetUsedMacros()), 90);
    std::vector<uint8_t> commands = Commands();
    EXPECT_EQ(commands, std::vector<uint8_t>{link::CMD_READ_INFO});
}

TEST_P(KeyboardWire, ASecondLayerKeyIsStoredAndWrittenOnItsTable) {
    Connect();
    const uint8_t mute[3] = {0x30, 0xE2, 0x00};
    EXPECT_EQ(dev.Keyboard().SetSecondLayerKey(3, mute), 1);
    EXPECT_EQ(Commands(), (std::vector<uint8_t>{link::CMD_READ_INFO, link::CMD_BEGIN,
                                                link::CMD_WRITE_KEYMAP2, link::CMD_END}));
    EXPECT_EQ(Memory(FirmwareMemory::Region::KeyTable2, 3 * 3, 3), (Bytes{0x30, 0xE2, 0x00}));
    EXPECT_EQ(Memory(FirmwareMemory::Region::KeyTable2, 2 * 3, 3), CodeOf(2));
    Json::Value list = Section()["KeyList2"];
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[3]["Assignment"].asInt(), 0x30E200);
    EXPECT_EQ(list[1]["Assignment"].asInt(), 0x20003A); // what the key table holds
    EXPECT_EQ(dev.Keyboard().SetSecondLayerKey(170, mute), 0);
}

// Mode 20: the custom group's bank is read into the lights and the profile,
// written back, and a picked key takes the lighting colour.
TEST_P(KeyboardWire, CustomColourBanksAreReadAndWritten) {
    Connect();
    Bytes block(34, 0);
    block[1] = kb::kModeCustom;
    block[2] = 4;
    block[25] = 2; // group 2: bank 2 × 512
    ASSERT_TRUE(Firmware().Write(FirmwareMemory::Region::Settings, 0, block));
    ASSERT_TRUE(Firmware().Write(FirmwareMemory::Region::LightBanks, 1024 + 5 * 3, {1, 2, 3}));
    ASSERT_TRUE(Firmware().Write(FirmwareMemory::Region::LightBanks, 1024 + 125 * 3, {9, 9, 9}));
    EXPECT_EQ(dev.ReadSettings(), 1);
    std::vector<int> reads = {1};
    for (int l : Chunks(34))
        reads.push_back(l);
    std::vector<Step> expected;
    Expect(expected, link::CMD_READ_PARAMS, reads);
    Expect(expected, link::CMD_READ_LIGHT_BANK, Chunks(kFrame));
    Expect(expected, link::CMD_WRITE_LIGHT_BANK, Chunks(kFrame));
    EXPECT_EQ(Steps(), expected);
    EXPECT_EQ(Offsets(link::CMD_READ_LIGHT_BANK).front(), 1024);
    profiles::LedColor five = dev.GetCustomColour(5);
    EXPECT_EQ(Bytes({five.red, five.green, five.blue, five.alpha}), (Bytes{1, 2, 3, 255}));
    EXPECT_EQ(Section()["CustomLightMode"]["LightColorInfo"][2][5]["Red"].asInt(), 1);
    EXPECT_EQ(Section()["CustomLightMode"]["LightColorInfo"][2][125]["Blue"].asInt(), 9);
    dev.StepMode(kb::kModeCustom);
    EXPECT_EQ(dev.GetLedColour(5), Rgba({1, 2, 3}, 255 * 255 / 255));

    profiles::LightRecord record = dev.GetLightRecord(); // group 2 stays
    record.red = 0x10;
    record.green = 0x20;
    record.blue = 0x30;
    std::array<uint32_t, 4> w = profiles::PackLightRecord(record);
    dev.SetLightState(w[0], w[1], w[2], w[3]);
    sim.Log().Clear();
    EXPECT_EQ(dev.PickCustomColour(7), 1);
    expected.clear();
    Expect(expected, link::CMD_WRITE_LIGHT_BANK, Chunks(kFrame));
    EXPECT_EQ(Steps(), expected);
    EXPECT_EQ(Memory(FirmwareMemory::Region::LightBanks, 1024 + 7 * 3, 3),
              (Bytes{0x10, 0x20, 0x30}));
    EXPECT_EQ(Memory(FirmwareMemory::Region::LightBanks, 1024 + 5 * 3, 3), (Bytes{1, 2, 3}));
    // Outside mode 20 nothing is picked or written.
    SetLighting(dev, 6);
    sim.Log().Clear();
    EXPECT_EQ(dev.PickCustomColour(8), 0);
    EXPECT_TRUE(Steps().empty());
}

// Live frames: every frame of the host-driven modes is one 378-byte
// transfer, outside any exchange, dropped while another transaction runs.
TEST_P(KeyboardWire, LiveFramesCarryEveryKeyAndGiveWayToOtherTransactions) {
    Connect();
    SetLighting(dev, kb::kModeGame);
    dev.SetGameColour(200, 100, 300); // blue is clamped to 255
    dev.StepMode(kb::kModeGame);
    std::vector<Step> expected = {{link::CMD_STREAM_LIGHT, Chunks(kFrame)}};
    EXPECT_EQ(Steps(), expected);
    Bytes frame = Memory(FirmwareMemory::Region::LiveFrame, 0, kFrame);
    const Bytes lit = {200 * 255 / 256, 100 * 255 / 256, 255 * 255 / 256};
    for (int slot : {0, 0x20, kKeys - 1})
        EXPECT_EQ(Bytes(frame.begin() + slot * 3, frame.begin() + slot * 3 + 3), lit) << slot;
    EXPECT_EQ(dev.Keyboard().FramesSent(), 1u);
    // Modes that the keyboard draws itself send nothing.
    SetLighting(dev, 6);
    sim.Log().Clear();
    dev.StepMode(6);
    EXPECT_TRUE(Steps().empty());
    // While a settings write waits for its answer, a live frame is dropped.
    SetLighting(dev, kb::kModeGame);
    Emulator().AddFault({sim::FaultKind::Delay, link::CMD_WRITE_PARAMS, 0, 1, 400, 0xFF, 1});
    sim.Log().Clear();
    std::thread writer([&] { dev.WriteParams(0, 0); });
    while (!dev.Link().IsBusy() || Commands().empty() ||
           Commands().back() != link::CMD_WRITE_PARAMS)
        std::this_thread::yield();
    dev.StepMode(kb::kModeGame);
    writer.join();
    std::vector<uint8_t> commands = Commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), link::CMD_STREAM_LIGHT), 0);
    EXPECT_EQ(commands.back(), link::CMD_END);
}

TEST_P(KeyboardWire, TheLightingThreadStreamsTheMusic) {
    Connect();
    SetLighting(dev, kb::kModeMusic);
    ASSERT_TRUE(dev.StartLightingThread());
    std::vector<float> loud(25, 2000.f);
    ASSERT_TRUE(WaitFor([&] {
        dev.FeedSpectrum(loud.data(), 25);
        return dev.Keyboard().FramesSent() >= 3;
    }));
    dev.StopLightingThread();
    std::vector<int> offsets = Offsets(link::CMD_STREAM_LIGHT);
    ASSERT_GE(offsets.size(), Chunks(kFrame).size());
    std::vector<int> first(offsets.begin(),
                           offsets.begin() + static_cast<long>(Chunks(kFrame).size()));
    std::vector<int> wanted;
    for (int at = 0; at < kFrame; at += Receiver() ? 24 : 56)
        wanted.push_back(at);
    EXPECT_EQ(first, wanted);
}

TEST_P(KeyboardWire, KeyPressesOfTheWiredChannelReachTheEffects) {
    // Slot 0x20 holds key 48 (column 7, row 2).
    ASSERT_TRUE(Firmware().Write(FirmwareMemory::Region::KeyTable, 0x20 * 3, CodeOf(48)));
    ASSERT_TRUE(Firmware().Write(FirmwareMemory::Region::KeyTable, 48 * 3, CodeOf(0x20)));
    Connect();
    SetLighting(dev, 8, {0, 255, 0});
    dev.StepMode(8); // the mode starts
    int row = Receiver() ? kReceiverEvents : kKeyboardEvents;
    int kind = Receiver() ? link::kKindKeyboardReceiver : link::kKindKeyboard;
    ASSERT_TRUE(dev.OpenEventChannel(live[row].path, kind));
    ASSERT_TRUE(Emulator().SendEvent(0x520));
    ASSERT_TRUE(Emulator().SendEvent(0x404)); // handled after the press
    ASSERT_TRUE(WaitFor([&] { return dev.Events404() == 1; }));
    if (Receiver()) {
        EXPECT_EQ(dev.KeyReports(), 0u); // key reports come by cable only
    } else {
        EXPECT_EQ(dev.KeyReports(), 1u);
        for (const auto& mask : dev.Effects().masks)
            EXPECT_EQ(mask[7], 1 << 2);
        dev.StepMode(8);
        EXPECT_GT(dev.GetLedColour(48) >> 24, 0u);
        EXPECT_EQ(dev.GetLedColour(0x20) >> 24, 0u);
    }
    // A slot no key uses is ignored; profile events switch the active profile.
    ASSERT_TRUE(Emulator().SendEvent(0x5F0));
    ASSERT_TRUE(Emulator().SendEvent(0x1123));
    EXPECT_TRUE(WaitFor([&] { return dev.Keyboard().ActiveDeviceProfile() == 3; }));
    EXPECT_EQ(dev.Keyboard().DeviceSettings()[kb::kByteLayer], 2);
    EXPECT_EQ(dev.KeyReports(), Receiver() ? 0u : 1u);
    dev.CloseEventChannel(kind);
}

// After 0x402 (the keyboard changed its profiles itself) the re-read loads
// the profile again first; after 0x401 only the settings are read.
TEST_P(KeyboardWire, AReReadAfterEventFourZeroTwoLoadsTheProfileFirst) {
    WriteProfile();
    Connect();
    int row = Receiver() ? kReceiverEvents : kKeyboardEvents;
    int kind = Receiver() ? link::kKindKeyboardReceiver : link::kKindKeyboard;
    ASSERT_TRUE(dev.OpenEventChannel(live[row].path, kind));
    auto changeKey = [&](int value) {
        Json::Value profile = json::LoadJsonFile((folder / "p1.Json").string());
        profile["Device"][0]["KeyList"][2]["Assignment"] = value;
        WriteJson(folder / "p1.Json", profile);
    };
    struct Case {
        uint16_t code;
        int assignment;
        uint8_t kindSeen; // the key's assignment kind after the re-read
    } cases[] = {{0x401, 0x30E900, 0x20}, {0x402, 0x700000, 0x70}};
    for (const Case& c : cases) {
        uint64_t before = dev.SyncRequests();
        ASSERT_TRUE(Emulator().SendEvent(c.code));
        ASSERT_TRUE(WaitFor([&] { return dev.SyncRequests() > before; }));
        changeKey(c.assignment);
        sim.Log().Clear();
        dev.SyncFromDevice();
        EXPECT_EQ(dev.Keyboard().Keys()[2].assignment[0], c.kindSeen) << c.code;
        EXPECT_EQ(Commands().front(), link::CMD_READ_PARAMS) << c.code;
    }
    dev.CloseEventChannel(kind);
}

TEST_P(KeyboardWire, PowerGoesToThePanelWithTheReceiverMode) {
    dev.SetPowerQueryHold(true);
    dev.QueryPower();
    EXPECT_TRUE(Steps().empty());
    dev.SetPowerQueryHold(false);
    std::array<uint8_t, 6> power{};
    ASSERT_TRUE(dev.Core().ReadPower(power));
    EXPECT_EQ(power[0], 100);
    EXPECT_EQ(power[3], Receiver() ? 1 : 0);
    EXPECT_EQ(Commands(), std::vector<uint8_t>{link::CMD_READ_POWER});
}

INSTANTIATE_TEST_SUITE_P(CableAndReceiver, KeyboardWire, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Receiver" : "Cable";
                         });

// ------------------------------------------------------------------ page

// The keyboard's page from the skin, connected by cable.
class KeyboardPageTest : public KeyboardWire, public PageSupport {
protected:
    void SetUp() override {
        KeyboardWire::SetUp();
        page = BuildPage<CVanterKeyboardDevice>("XML\\DeviceXml\\keyboarddevice.xml");
        ASSERT_NE(page, nullptr);
        Setup(*page);
        page->BindLayout();
        Open(*page);
        page->OnConnect();
        page->StopLightingThread();
    }
    void TearDown() override {
        DeletePage();
        KeyboardWire::TearDown();
    }
    Json::Value System() {
        return json::LoadJsonFile(
            page->ProfileData()->GetProfilePath())["Device"][0]["SystemStages"];
    }

    CVanterKeyboardDevice* page = nullptr;
};

TEST_P(KeyboardPageTest, ThePictureHasAKeyAndALightForEveryKeyItShows) {
    int shown = 0;
    for (int key = 0; key < kb::kLogicalKeys; ++key) {
        bool hasKey = page->GetKeyButton(key) != nullptr;
        EXPECT_EQ(hasKey, page->GetLightButton(key) != nullptr) << key;
        shown += hasKey ? 1 : 0;
        // Every key the picture shows is a key of the keyboard's grid.
        if (hasKey) {
            EXPECT_GE(kb::CellOf(key).column, 0) << key;
        }
    }
    EXPECT_EQ(shown, 111);
    // The lighting page shows the lights; the keys page shows them off.
    SetLighting(*page, 6, {0x20, 0x40, 0x60});
    page->StepMode(6);
    page->RenderLights();
    EXPECT_EQ(page->GetLightButton(64)->GetLightColour(),
              CDeviceKeyButtonUI::MakeLightWord(0x20, 0x40, 0x60));
    page->SetFunctionPage(3);
    page->RenderLights();
    EXPECT_FALSE(page->GetLightButton(64)->IsLightOn());
    // Fn is not a key of the second layer.
    page->SetFunctionPage(2);
    EXPECT_FALSE(page->GetKeyButton(110)->IsEnabled());
    page->SetFunctionPage(1);
    EXPECT_TRUE(page->GetKeyButton(110)->IsEnabled());
}

TEST_P(KeyboardPageTest, SettingsControlsShowStoreAndWrite) {
    struct Case {
        std::function<bool()> act;
        const char* key;
        int value;
        bool written;
    } cases[] = {
        {[&] { return Check("polling_rate_option_2", true); }, "PollingRate", 2, true},
        {[&] { return Check("winlockflag_option", true); }, "WinFlag", 1, true},
        {[&] { return Check("wflag_option", true); }, "WFlag", 1, true},
        {[&] { return Check("6flag_option", true); }, "Key6Flag", 1, true},
        {[&] { return Check("6flag_option", false); }, "Key6Flag", 0, true},
        {[&] {
             Find<DuiLib::CSliderUI>("repeat_rate_slider")->SetValue(20);
             return Notify("repeat_rate_slider", DuiLib::notify::kValueChanged);
         },
         "Repeat", 20, false},
        {[&] { return Check("repeat_delay_check_3", true); }, "RepeatDelay", 3, false},
    };
    for (const Case& c : cases) {
        sim.Log().Clear();
        EXPECT_TRUE(c.act()) << c.key;
        EXPECT_EQ(System()[c.key].asInt(), c.value) << c.key;
        EXPECT_EQ(!Steps().empty(), c.written) << c.key;
    }
    Bytes flags = Memory(FirmwareMemory::Region::Settings, 19, 4);
    EXPECT_EQ(flags, (Bytes{1, 0, 1, 2})); // WFlag, Key6Flag, WinFlag, polling rate
    EXPECT_TRUE(Selected("polling_rate_option_2"));
    EXPECT_FALSE(Selected("polling_rate_option_3"));
    // The defaults button brings back the default profile's repeat values.
    EXPECT_TRUE(Notify("reset_repeat_btn", DuiLib::notify::kClick));
    EXPECT_EQ(System()["Repeat"].asInt(), 2);
    EXPECT_EQ(System()["RepeatDelay"].asInt(), 1);
    EXPECT_EQ(Find<DuiLib::CSliderUI>("repeat_rate_slider")->GetValue(), 2);
    EXPECT_TRUE(Selected("repeat_delay_check_1"));
    // An option beyond the rates shows the first.
    page->Page().ShowPollingRate(7);
    EXPECT_TRUE(Selected("polling_rate_option_0"));
    // The texts are language keys the toolkit translates where they show.
    EXPECT_EQ(pm.FindControl("repeat_delay_time_label1")->GetRawText(), "Repeat_Delay_Time");
    EXPECT_EQ(pm.FindControl("repeat_input_richedit")->GetRawToolTip(), "Repeat_input_text");
}

// A setting the keyboard refuses hands its result back to the window and
// stays in the profile; a custom colour too.
TEST_P(KeyboardPageTest, RefusedWritesHandTheirResultBack) {
    Emulator().AddFault({sim::FaultKind::Status, link::CMD_WRITE_PARAMS, 0, 1, 0, 0xFF, 1});
    Find<DuiLib::COptionUI>("polling_rate_option_3")->Selected(true, false);
    ControlOutcome rate = Outcome("polling_rate_option_3", DuiLib::notify::kSelectChanged);
    EXPECT_TRUE(rate.handled);
    EXPECT_EQ(rate.write, link::kResultRejected);
    EXPECT_EQ(System()["PollingRate"].asInt(), 3);
    // The repeat rate is only stored: nothing written, nothing to tell.
    Find<DuiLib::CSliderUI>("repeat_rate_slider")->SetValue(9);
    EXPECT_EQ(Outcome("repeat_rate_slider", DuiLib::notify::kValueChanged).write, std::nullopt);

    SetLighting(*page, kb::kModeCustom);
    Emulator().AddFault({sim::FaultKind::Status, link::CMD_WRITE_LIGHT_BANK, 0, 1, 0, 0xFF, 1});
    EXPECT_EQ(page->ApplyPickedColour("custom_bright_color_btn", 0xFFFF8000),
              link::kResultRejected);
    EXPECT_EQ(page->ApplyPickedColour("deng_same_mode", 0xFFFF8000), std::nullopt);
    EXPECT_EQ(Outcome("key_67", DuiLib::notify::kClick).write, link::kResultOk);
}

TEST_P(KeyboardPageTest, ChosenLightsTakeTheCustomColours) {
    SetLighting(*page, kb::kModeCustom);
    page->ApplyLightInfo();
    EXPECT_TRUE(pm.FindControl("keyboard_custom_layout")->IsVisible());
    // A rubber band chose W, A, S and D.
    for (int key : {44, 64, 65, 66})
        page->GetLightButton(key)->SetKeySelected(1);
    EXPECT_TRUE(Notify("SelectPanel", "click_select_end"));
    EXPECT_EQ(page->Page().ChosenLights(), (std::vector<int>{44, 64, 65, 66}));
    EXPECT_EQ(page->GetLightButton(44)->GetKeySetMarkHidden(), 0);
    EXPECT_EQ(page->GetLightButton(45)->GetKeySetMarkHidden(), 1);
    uint32_t colour = 0;
    ASSERT_TRUE(page->PickableColour("custom_bright_color_btn", colour));
    EXPECT_EQ(colour, 0xFFFFFFFFu);
    EXPECT_FALSE(page->PickableColour("deng_same_mode", colour));
    sim.Log().Clear();
    page->ApplyPickedColour("custom_bright_color_btn", 0xFFFF8000);
    page->ApplyPickedColour("custom_off_color_btn", 0xFF000010);
    std::vector<int> bank = Chunks(kFrame);
    std::vector<int> banks = bank;
    banks.insert(banks.end(), bank.begin(), bank.end()); // two banks, one after the other
    EXPECT_EQ(Steps(), (std::vector<Step>{{link::CMD_WRITE_LIGHT_BANK, banks}}));
    EXPECT_EQ(Memory(FirmwareMemory::Region::LightBanks, 64 * 3, 3), (Bytes{0xFF, 0x80, 0x00}));
    EXPECT_EQ(Memory(FirmwareMemory::Region::LightBanks, 67 * 3, 3), (Bytes{0x00, 0x00, 0x10}));
    EXPECT_EQ(pm.FindControl("custom_bright_color_btn")->GetBkColor(), 0xFFFF8000u);
    // A click on a key of the lighting page takes the lighting colour.
    EXPECT_TRUE(Notify("key_67", DuiLib::notify::kClick));
    EXPECT_EQ(Memory(FirmwareMemory::Region::LightBanks, 67 * 3, 3), (Bytes{0xFF, 0x00, 0x00}));
    SetLighting(*page, 6);
    page->ApplyLightInfo();
    EXPECT_FALSE(pm.FindControl("keyboard_custom_layout")->IsVisible());
}

TEST_P(KeyboardPageTest, KeysArePickedOnTheChosenLayerAndTheViewsSwitch) {
    EXPECT_TRUE(Check("key_layer_option_1", true));
    EXPECT_FALSE(page->GetKeyButton(110)->IsEnabled());
    page->SetFunctionPage(3);
    EXPECT_TRUE(Notify("key_30", DuiLib::notify::kClick));
    EXPECT_EQ(page->GetSelectedKey2(), 30);
    EXPECT_EQ(page->GetSelectedKey(), -1);
    EXPECT_TRUE(Check("key_layer_option_0", true));
    EXPECT_TRUE(Notify("key_31", DuiLib::notify::kClick));
    EXPECT_EQ(page->GetSelectedKey(), 31);
    EXPECT_EQ(page->GetKeyButton(31)->GetKeySelected(), 1);
    EXPECT_TRUE(Check("keyboard_view_option_1", true));
    EXPECT_EQ(Find<DuiLib::CTabLayoutUI>("keyboard_view_switch")->GetCurSel(), 1);
    EXPECT_FALSE(Selected("keyboard_view_option_0"));
}

INSTANTIATE_TEST_SUITE_P(Cable, KeyboardPageTest, ::testing::Values(false));

} // namespace
} // namespace zorvek
