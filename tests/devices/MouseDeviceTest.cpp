// The mouse: its rules as plain functions, and its operations against the
// emulated mouse over the in-process bus, by cable and through the receiver,
// checked on the wire with the emulator's frame log.

#include "DeviceTestSupport.h"
#include "PageTestSupport.h"
#include "WireTestSupport.h"
#include "common/JsonFile.h"
#include "common/Paths.h"
#include "devices/CDeviceProfileUI.h"
#include "devices/DeviceControls.h"
#include "devices/LightingEngine.h"
#include "devices/ProfileApply.h"
#include "devices/SettingsBlockRules.h"
#include "devices/mouse/CVanterMouseDevice.h"
#include "devices/mouse/MouseRules.h"
#include "link/CHidChannel.h"
#include "link/DeviceCatalog.h"
#include "link/HidBackend.h"
#include "profiles/EventImage.h"
#include "profiles/RecoilGuns.h"
#include "sim/Simulator.h"
#include "ui/CDeviceKeyButtonUI.h"
#include "ui/CDialogBuilder.h"
#include "ui/CEditUI.h"
#include "ui/CHeadlessBackend.h"
#include "ui/CHorizontalLayoutUI.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CSliderUI.h"
#include "ui/CTabLayoutUI.h"
#include "ui/CUiBackend.h"
#include "ui/CustomControls.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <json/json.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace zorvek {
namespace {

namespace fs = std::filesystem;
using profiles::DpiStage;
using sim::FirmwareMemory;
using sim::FrameLog;
using sim::SimAttachment;
using sim::SimDevice;

using namespace zorvek::devtest;
// Short names for the receiver's rows of the desk. Open passes the command row next to
// kMouseCommand, and the event test uses the events row to index live when the suite runs through
// the receiver.
constexpr int kReceiverCommand = kMouseReceiverCommand;
constexpr int kReceiverEvents = kMouseReceiverEvents;

// ------------------------------------------------------------ plain rules

TEST(MouseSettingsBlock, IsBuiltByteForByte) {
    // Each field gets a distinct value, so every byte of the expected block can be traced back to
    // one input.
    mouse::SettingsInput in;
    in.light.selectItem = 2;
    in.light.light = 3;
    in.light.speed = 1;
    in.light.fx = 1;
    in.light.multiColor = 1;
    in.light.red = 0x11;
    in.light.green = 0x22;
    in.light.blue = 0x33;
    // selectItem 2 picks modeCodes[2], which puts 0x22 at byte 1. Speed step 1 becomes speed byte
    // 3 at byte 3, following the 4 − step rule checked in the next test.
    in.modeCodes = {0x20, 0x21, 0x22};
    in.reportRate = 4;
    in.activeStage = 2;
    DpiStage a{1, 0, 0x40, 0x06, 0x40, 0x06, 255, 0, 0};
    DpiStage b{0, 1, 49, 0, 15, 0, 0, 255, 0};
    DpiStage c{1, 0, 153, 0, 153, 0, 1, 2, 3};
    // Only three stages are given. The block always has five 9-byte stages starting at byte 14, so
    // stages 3 and 4 come out as zeros, and the tail starts at 14 + 45 = 59.
    in.stages = {a, b, c};
    in.width = 2560;
    in.height = 1440;
    // The tail takes the first correction whose third field is 1, which is "High", and writes its
    // second value before its first: 16, then 9. "Other" is also flagged but is not used.
    in.correct = {{4, 8, 0, "Low"}, {9, 16, 1, "High"}, {1, 2, 1, "Other"}};
    // 12 head bytes, two bytes for the active stage (2, 0), 45 stage bytes and a 12-byte tail make
    // 71. The tail holds flag 1, then the screen size little-endian: 2560 = 0x0A00 gives 0x00,
    // 0x0A and 1440 = 0x05A0 gives 0xA0, 0x05.
    const Bytes expected = {
        0, 0x22, 3,    3,    1,    1,    0x11, 0x22, 0x33, 0, 0, 4,
        2, 0,    1,    0,    0x40, 0x06, 0x40, 0x06, 255,  0, 0, // stage 0
        0, 1,    49,   0,    15,   0,    0,    255,  0,          // stage 1
        1, 0,    153,  0,    153,  0,    1,    2,    3,          // stage 2
        0, 0,    0,    0,    0,    0,    0,    0,    0,          // stage 3: not in the profile
        0, 0,    0,    0,    0,    0,    0,    0,    0,          // stage 4
        1, 0x00, 0x0A, 0xA0, 0x05, 16,   9,    0,    0,    0, 0, 0};
    mouse::SettingsBlock block = mouse::BuildSettingsBlock(in);
    // The block is a fixed-size array, so it is copied into Bytes to compare it with the expected
    // vector.
    EXPECT_EQ(Bytes(block.begin(), block.end()), expected);
}

TEST(MouseSettingsBlock, ModeCodesAndSpeedStepsBothWays) {
    // Thirteen codes, but mode 12 already falls back below. EffectCodeOf only accepts modes below
    // kLightModes, even when the list holds a code for the mode.
    const std::vector<int> codes = {0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36,
                                    0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C};
    struct ModeCase {
        int mode;
        uint8_t code;
    } modes[] = {{0, 0x30}, {11, 0x3B}, {12, 0x30}, {200, 0x30}, {-1, 0x30}};
    for (const ModeCase& c : modes)
        EXPECT_EQ(settings::EffectCodeOf(codes, c.mode, mouse::kLightModes), c.code) << c.mode;
    EXPECT_EQ(settings::EffectCodeOf({0x30, 0x31}, 5, mouse::kLightModes),
              0x30); // a mode without a code
    // With an empty code list there is no first code to fall back to, and the result is 0.
    EXPECT_EQ(settings::EffectCodeOf({}, 3, mouse::kLightModes), 0);
    EXPECT_EQ(settings::ModeOfEffectCode(codes, 0x3B), 11);
    EXPECT_EQ(settings::ModeOfEffectCode({5, 7, 7}, 7), 1);   // the first mode with the code
    EXPECT_EQ(settings::ModeOfEffectCode(codes, 0x99), 0x99); // unknown codes are kept

    struct SpeedCase {
        uint8_t step, byte;
    } speeds[] = {{0, 4}, {1, 3}, {2, 2}, {4, 0}, {9, 0}};
    for (const SpeedCase& c : speeds) {
        EXPECT_EQ(settings::SpeedByteOf(c.step), c.byte) << int(c.step);
        EXPECT_EQ(settings::SpeedStepOf(c.byte), std::min<uint8_t>(c.step, 4)) << int(c.byte);
    }
}

TEST(MouseDpiRules, ShownValuesAndTypedNumbers) {
    // The expectations below show how the fields act. On wide, slider 0 shows 100 and each step
    // adds 100 up to slider 48 (4900); beyond that each step adds 200, so 49 → 5100 and 153 → 4900
    // + 105 × 200 = 25900. On plain, slider 0 shows 400 and each step adds 50, so 49 → 2850.
    const mouse::DpiRange wide{13093, 100, 153, 100};
    const mouse::DpiRange plain{3389, 50, 200, 400};
    struct Shown {
        const mouse::DpiRange* range;
        int slider, dpi;
    } shown[] = {{&wide, 0, 100},     {&wide, 48, 4900},  {&wide, 49, 5100},
                 {&wide, 153, 25900}, {&plain, 49, 2850}, {&plain, 0, 400}};
    for (const Shown& c : shown)
        EXPECT_EQ(mouse::DpiShown(*c.range, c.slider), c.dpi) << c.slider;

    struct Typed {
        const mouse::DpiRange* range;
        const char* text;
        int slider;
    } typed[] = {
        {&wide, "", 0},
        {&plain, "", 0},
        {&wide, "50", 0},
        {&plain, "399", 0},
        {&wide, "4900", 48},
        {&wide, "5000", 48},
        {&wide, "5100", 49},
        {&wide, "5299", 49},
        {&wide, "1600x", 15},
        {&wide, "abc", 0},
        {&wide, "99999999999", 153},
        {&plain, "2860", 49},
    };
    for (const Typed& c : typed)
        EXPECT_EQ(mouse::DpiSliderValue(*c.range, mouse::ParseDpiText(c.text)), c.slider) << c.text;
    // Every slider value comes back from the number it shows.
    for (int b = 0; b <= wide.maxSlider; ++b)
        EXPECT_EQ(mouse::DpiSliderValue(wide, mouse::DpiShown(wide, b)), b) << b;
    // A mouse that reports no DPI step does not divide by zero.
    EXPECT_EQ(mouse::DpiSliderValue({0, 0, 0, 0}, 800), 0);
}

TEST(MouseKeyPositions, FactoryCodesFindTheirSlots) {
    // A key table of 3-byte slots, initially all zero. put copies a key's 3-byte factory code into
    // a slot, so slot s starts at byte 3s.
    Bytes table(512, 0);
    auto put = [&table](int slot, int key) {
        const auto& code = mouse::FactoryCodes()[static_cast<size_t>(key)];
        std::copy(code.begin(), code.end(), table.begin() + slot * 3);
    };
    // First every key k gets its own code in slot k. The two overwrites below then create the
    // missing-key and the duplicate-key cases.
    for (int k = 0; k < 11; ++k)
        put(k, k);
    put(0, 1); // slot 0 now holds key 1's code too: key 0 has no slot
    put(7, 3); // key 3 is also found in slot 7: the last match wins
    std::map<int, uint8_t> map = mouse::BuildKeyPositionMap(table, 11);
    // Key 0's code was overwritten in its only slot, so no slot matches it. Key 7 loses its code
    // the same way, to key 3.
    EXPECT_EQ(map.at(0), mouse::kNoSlot);
    // Key 1's code now sits in slots 0 and 1. The last match wins, so 1.
    EXPECT_EQ(map.at(1), 1);
    EXPECT_EQ(map.at(3), 7);
    EXPECT_EQ(map.at(7), mouse::kNoSlot);
    EXPECT_EQ(map.at(10), 10);
    // Slots at or beyond the number of keys are not looked at.
    std::map<int, uint8_t> four = mouse::BuildKeyPositionMap(table, 4);
    EXPECT_EQ(four.at(3), 3);
    EXPECT_EQ(four.count(4), 0u);
}

// -------------------------------------------------------- effects, picture

uint32_t Rgba(Rgb c, uint8_t brightness) {
    // Packs a colour the way GetLedColour returns it: red in the low byte, then green and blue,
    // and the brightness in the top byte. Tests compare `>> 24` against a value when only the
    // brightness matters.
    return c.red | c.green << 8 | c.blue << 16 | static_cast<uint32_t>(brightness) << 24;
}

// The lighting state words: mode, brightness step, speed step, direction;
// multicolour and colour.
void SetLighting(CVanterMouseDevice& dev, int mode, bool forward, bool multicolour) {
    // The first word is mode | brightness step 4 | speed step 2 | direction. The second word is
    // the multicolour bit plus 0xFF in its second byte, which the single-colour effects show as
    // red {255, 0, 0}.
    dev.SetLightState(static_cast<uint32_t>(mode) | 4u << 8 | 2u << 16 | (forward ? 1u : 0u) << 24,
                      (multicolour ? 1u : 0u) | 0xFFu << 8, 0, 0);
}

TEST(MouseEffects, WaveRunsOverTheSevenColumns) {
    CVanterMouseDevice dev;
    // The LED count is set before any effect step, since the effects run over the device's LEDs.
    dev.SetLedCount(15);
    const auto& wheel = lighting::ColourWheel();
    SetLighting(dev, 0, true, true);
    dev.StepWave(); // position 1: column c shows wheel entry 2 + 7c
    for (int c = 0; c < mouse::kColumns; ++c) {
        // ColumnLeds lists the LEDs of each of the seven columns. Negative entries are padding for
        // columns with fewer LEDs, and they are skipped.
        for (int led : mouse::ColumnLeds(c)) {
            if (led < 0)
                continue;
            EXPECT_EQ(dev.GetLedColour(led), Rgba(wheel[2 + 7 * c], 255)) << c << " " << led;
        }
    }
    SetLighting(dev, 0, true, false);
    // Switching to a single colour keeps the wave position, so this step reaches position 2. The
    // red brightness is then scaled by the curve as 255 × curve / 256.
    dev.StepWave(); // position 2: the red colour with the wave curve, index 3 + 7c
    const auto& wave = lighting::WaveCurve();
    for (int c = 0; c < mouse::kColumns; ++c)
        EXPECT_EQ(dev.GetLedColour(mouse::ColumnLeds(c)[0]),
                  Rgba({255, 0, 0}, static_cast<uint8_t>(255 * wave[3 + 7 * c] / 256)))
            << c;
    EXPECT_EQ(dev.GetLedColour(7), dev.GetLedColour(14)); // column 6 holds 6, 14 and 7
}

TEST(MouseEffects, RippleStartsAtTheFirstColumnAfterAModeChange) {
    CVanterMouseDevice dev;
    dev.SetLedCount(15);
    // Mode 5 at brightness step 4 with fx 1 and a dim red. ApplyLightInfo returns 1 after taking
    // the record over, and the mode change restarts the ripple at column 0.
    profiles::LightRecord record;
    record.selectItem = 5;
    record.light = 4;
    record.fx = 1;
    record.red = 0x20;
    dev.Mouse().Data().SetLightInfo(record);
    EXPECT_EQ(dev.ApplyLightInfo(), 1);
    dev.StepRipple();
    // Column 0 is triggered (255) and decays once by 40; the others stay dark.
    EXPECT_EQ(dev.GetLedColour(0), Rgba({0x20, 0, 0}, 255 * 215 / 256));
    // LED 13 is in the same column as LED 0, so it carries the same decayed colour.
    EXPECT_EQ(dev.GetLedColour(13), dev.GetLedColour(0));
    EXPECT_EQ(dev.GetLedColour(1) >> 24, 0u);
}

TEST(MouseEffects, ReactiveFlashRisesThenFades) {
    CVanterMouseDevice dev;
    dev.SetLedCount(15);
    // Mode 6 is the reactive effect; the same setup in mode 2 below ignores events.
    SetLighting(dev, 6, true, false);
    dev.StepReactive();
    EXPECT_EQ(dev.GetLedColour(3) >> 24, 0u); // idle
    // The second argument marks which channel the event came from.
    dev.OnEventCode(0x403, true);             // the receiver's channel does not flash
    EXPECT_EQ(dev.GetReactiveLed(3).state, 0);
    dev.OnEventCode(0x403, false);
    // State 1 means the LED has been triggered and waits for the next step to light up.
    EXPECT_EQ(dev.GetReactiveLed(3).state, 1);
    dev.StepReactive();
    // The first step after the trigger lights the LED in full red at brightness 254 and moves it
    // to state 2. Each further step fades it: here the brightness becomes 255 × 240 / 256.
    EXPECT_EQ(dev.GetLedColour(3), Rgba({255, 0, 0}, 254));
    EXPECT_EQ(dev.GetReactiveLed(3).state, 2);
    dev.StepReactive();
    EXPECT_EQ(dev.GetLedColour(3) >> 24, 255u * 240 / 256);
    // Only in the reactive mode.
    CVanterMouseDevice other;
    SetLighting(other, 2, true, false);
    other.OnEventCode(0x403, false);
    EXPECT_EQ(other.GetReactiveLed(0).state, 0);
}

TEST(MousePicture, ExtraLightsAndTheLogoFollowTheirLeds) {
    fs::path data =
        fs::temp_directory_path() / ("zorvek-mouse-picture-" + std::to_string(::getpid()));
    paths::SetUserDataDir(data.string());
    // Registering both sets of controls lets the builder create VanterMouseDevice and
    // DeviceKeyButton from the XML text.
    RegisterCustomControls();
    RegisterDeviceControls();
    DuiLib::CPaintManagerUI pm;
    DuiLib::CDialogBuilder builder;
    // light_2 and the extra light light_0_2 both follow LED 2. The logo button is found by its
    // userdata "logo" and follows the logo LED index set below.
    DuiLib::CControlUI* root = builder.CreateFromText(
        "<Window><VanterMouseDevice><SelectPanel name=\"SelectPanel\">"
        "<DeviceKeyButton name=\"light_2\"/><DeviceKeyButton name=\"light_0_2\"/>"
        "<DeviceKeyButton name=\"logo_button\" userdata=\"logo\"/>"
        "</SelectPanel></VanterMouseDevice></Window>",
        nullptr, &pm);
    auto* dev = dynamic_cast<CVanterMouseDevice*>(root);
    ASSERT_NE(dev, nullptr);
    pm.AttachDialog(root);
    dev->SetPageLayout("mouse.xml");
    dev->SetLedCount(15);
    // The logo LED index must be set before BindLayout, which ties the buttons to their LEDs.
    dev->Page().SetLogoLedIndex(4);
    dev->BindLayout();
    // The top byte of each word becomes the light's alpha; the rest is the colour the button
    // reports. LED 4 is the logo's LED.
    dev->SetLedColour(2, 0x80302010);
    dev->SetLedColour(4, 0xFF0000FF);
    dev->RenderLights();
    auto light = [&pm](const char* name) {
        return dynamic_cast<CDeviceKeyButtonUI*>(pm.FindControl(name));
    };
    EXPECT_EQ(light("light_2")->GetLightColour(), 0x203010u);
    EXPECT_EQ(light("light_0_2")->GetLightColour(), 0x203010u);
    EXPECT_EQ(light("light_0_2")->GetLightAlpha(), 0x80);
    EXPECT_EQ(light("logo_button")->GetLightColour(), 0xFFu);
    EXPECT_EQ(light("logo_button")->GetLightAlpha(), 0xFF);
    // The root owns the page's controls, so deleting it frees them before the data directory is
    // removed.
    delete root;
    paths::SetUserDataDir("");
    fs::remove_all(data);
}

TEST(MousePicture, FreeStandingDpiSliderAndEditMirrorEachOther) {
    RegisterCustomControls();
    RegisterDeviceControls();
    DuiLib::CPaintManagerUI pm;
    DuiLib::CDialogBuilder builder;
    // A slider and an edit with stage-like names, placed directly in the device rather than in a
    // stage layout. The slider's own min and max, 200 and 6500, bound what the edit accepts.
    DuiLib::CControlUI* root = builder.CreateFromText(
        "<Window><VanterMouseDevice><Slider name=\"noviq_DPI_slider_0\" min=\"200\" "
        "max=\"6500\"/><Edit name=\"noviq_DPI_edit_0\"/></VanterMouseDevice></Window>",
        nullptr, &pm);
    auto* dev = dynamic_cast<CVanterMouseDevice*>(root);
    ASSERT_NE(dev, nullptr);
    pm.AttachDialog(root);
    auto* slider = dynamic_cast<DuiLib::CSliderUI*>(pm.FindControl("noviq_DPI_slider_0"));
    auto* edit = dynamic_cast<DuiLib::CEditUI*>(pm.FindControl("noviq_DPI_edit_0"));
    DuiLib::TNotifyUI msg;
    msg.pSender = slider;
    msg.sType = DuiLib::notify::kMoveValueChanged;
    // The slider is moved first and the notify is sent afterwards. HandlePageNotify then copies
    // the slider's value into the edit and returns true because it handled the message.
    slider->SetValue(1200);
    EXPECT_TRUE(dev->HandlePageNotify(msg));
    EXPECT_EQ(edit->GetText(), "1200");
    struct Case {
        const char* typed;
        const char* shown;
        int value;
    } cases[] = {{"99999", "6500", 6500}, {"", "200", 200}, {"3200", "3200", 3200}};
    msg.pSender = edit;
    msg.sType = DuiLib::notify::kKillFocus;
    for (const Case& c : cases) {
        edit->SetText(c.typed);
        EXPECT_TRUE(dev->HandlePageNotify(msg));
        EXPECT_EQ(edit->GetText(), c.shown) << c.typed;
        EXPECT_EQ(slider->GetValue(), c.value) << c.typed;
    }
    delete root;
}

// -------------------------------------------------------- against the mouse

// The mouse by cable (false) or through its receiver (true).
class MouseWire : public DeviceWire {
protected:
    void SetUp() override {
        // Starts the emulated desk with both the wired mouse and its receiver attached. The prefix
        // names the temporary data folder, and the test parameter decides which attachment is
        // used.
        StartDesk("zorvek-mouse-", "mouse", "mouse",
                  {SimAttachment::Mouse, SimAttachment::MouseReceiver});
        Setup(dev);
        Open(dev);
    }

    void Setup(CVanterMouseDevice& mouse) {
        // 11 keys and 15 LEDs match the 33-byte key table (11 × 3) and the 15 LED buttons checked
        // on the page.
        mouse.SetKeyCount(11);
        mouse.SetLedCount(15);
        mouse.SetProfileId("p1");
        mouse.Core().SetFolderName("mouse");
        mouse.SetDefaultsIndex(1);
        mouse.Core().SetConfigName("noviq_light");
        // The screen size goes into the settings tail: 1920 = 0x0780 and 1080 = 0x0438, written
        // little-endian as 0x80, 0x07, 0x38, 0x04.
        mouse.SetScreenSize(1920, 1080);
    }
    void Open(CVanterMouseDevice& mouse) {
        // OpenCommand receives the cable and the receiver command rows together.
        OpenCommand(mouse.Link(), kMouseCommand, kReceiverCommand);
    }

    // The profile "p1" from the default profile with key assignments set.
    void WriteProfile(const std::map<int, int>& assignments) {
        // ASSERT_FALSE in a void helper only leaves this helper, so a missing default profile
        // fails the test but does not stop it.
        Json::Value profile =
            json::LoadJsonFile(paths::Join(paths::ResourceDir(), "DefaultData/mouse.Json"));
        ASSERT_FALSE(profile.isNull());
        for (const auto& [key, value] : assignments)
            profile["Device"][0]["KeyList"][key]["Assignment"] = value;
        profile["profileUUID"] = "p1";
        WriteJson(folder / "p1.Json", profile);
    }
    Json::Value Profile() { return json::LoadJsonFile((folder / "p1.Json").string()); }

    Bytes Settings(size_t offset, size_t length) {
        // Reads the whole settings region of the emulated firmware and returns one slice of it.
        // The offset and length are positions in that region.
        Bytes all = sim.Firmware(SimDevice::Mouse).Read(FirmwareMemory::Region::Settings);
        return Bytes(all.begin() + static_cast<long>(offset),
                     all.begin() + static_cast<long>(offset + length));
    }
    Bytes KeySlot(int slot) {
        Bytes table = sim.Firmware(SimDevice::Mouse).Read(FirmwareMemory::Region::KeyTable);
        // The same 3-byte slot layout that BuildKeyPositionMap searches.
        return Bytes(table.begin() + slot * 3, table.begin() + slot * 3 + 3);
    }

    CVanterMouseDevice dev;
};

TEST_P(MouseWire, ReadingTheMouseFillsKeysSettingsAndProfile) {
    // The active on-device profile 2 holds mode code 6, speed byte 0 and stage 3.
    auto& firmware = sim.Firmware(SimDevice::Mouse);
    // Offset 0 holds the active on-device profile. Profile 2's block starts at 256, so the writes
    // below land at block bytes 1–8, 9 and 12.
    ASSERT_TRUE(firmware.Write(FirmwareMemory::Region::Settings, 0, {2}));
    ASSERT_TRUE(
        firmware.Write(FirmwareMemory::Region::Settings, 256 + 1, {6, 3, 0, 1, 1, 9, 8, 7}));
    // Byte 9 is set to 0x5A so that the test can later show it comes back as 0.
    ASSERT_TRUE(firmware.Write(FirmwareMemory::Region::Settings, 256 + 9, {0x5A}));
    ASSERT_TRUE(firmware.Write(FirmwareMemory::Region::Settings, 256 + 12, {3}));
    sim.Log().Clear();

    ASSERT_TRUE(dev.ReadDeviceKeys());
    std::vector<Step> expected;
    Expect(expected, link::CMD_BEGIN, {0});
    // The key read is one exchange: the info and then the 33-byte key table, each read in chunks,
    // then an end.
    Expect(expected, link::CMD_READ_INFO, Chunks(34), false);
    Expect(expected, link::CMD_READ_KEYMAP, Chunks(33), false);
    Expect(expected, link::CMD_END, {0}, false);
    EXPECT_EQ(Steps(), expected);
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ(dev.Core().KeySlots().at(k), k) << k;
    EXPECT_EQ(dev.Mouse().GetDpiRange().sensor, 13093);
    EXPECT_EQ(dev.Mouse().GetDpiRange().maxSlider, 153);

    // LoadProfile returns 1 even though p1.Json is absent at this point; the file exists
    // afterwards.
    EXPECT_EQ(dev.LoadProfile(), 1);
    EXPECT_TRUE(fs::exists(folder / "p1.Json")); // repaired from the default profile
    sim.Log().Clear();
    EXPECT_EQ(dev.ReadSettings(), 1);
    // One byte at offset 0 (the active profile), then its block at 2 × 128.
    std::vector<int> lengths = {1};
    for (int l : Chunks(71))
        lengths.push_back(l);
    expected.clear();
    Expect(expected, link::CMD_READ_PARAMS, lengths);
    EXPECT_EQ(Steps(), expected);
    std::vector<int> offsets;
    // The outgoing frames carry the command at byte 3 and the read offset little-endian at bytes
    // 5–6.
    for (const auto& e : sim.Log().Entries(Node()))
        if (e.direction == FrameLog::Direction::ToDevice && e.bytes[3] == link::CMD_READ_PARAMS)
            offsets.push_back(e.bytes[5] | e.bytes[6] << 8);
    std::vector<int> wanted = {0};
    // 71 bytes in chunks of 24 through the receiver give offsets 256, 280 and 304. Chunks of 56 by
    // cable give 256 and 312.
    for (int at = 0; at < 71; at += Receiver() ? 24 : 56)
        wanted.push_back(256 + at);
    EXPECT_EQ(offsets, wanted);
    EXPECT_EQ(dev.Mouse().ActiveDeviceProfile(), 2);
    mouse::SettingsBlock block = dev.Mouse().DeviceSettings();
    EXPECT_EQ(block[1], 6);
    // Byte 9 reads back as 0, not the 0x5A written there.
    EXPECT_EQ(block[9], 0);
    profiles::LightRecord light = dev.GetLightRecord();
    EXPECT_EQ(light.selectItem, 6);
    EXPECT_EQ(light.light, 3);
    EXPECT_EQ(light.speed, 4); // speed byte 0 is speed step 4
    EXPECT_EQ(light.multiColor, 1);
    EXPECT_EQ(light.fx, 0); // the direction is not taken over
    EXPECT_EQ(light.red, 9);
    EXPECT_EQ(dev.Mouse().DeviceLighting()[3], 1);
    Json::Value stored = Profile()["Device"][0];
    // The read also updates the stored profile: StageActive from byte 12, and SelectItem and Speed
    // from the light bytes.
    EXPECT_EQ(stored["DPIStages"]["StageActive"].asInt(), 3);
    EXPECT_EQ(stored["LightInfo"]["SelectItem"].asInt(), 6);
    EXPECT_EQ(stored["LightInfo"]["Speed"].asInt(), 4);
}

TEST_P(MouseWire, SettingsWriteIsOneExchangeInChunks) {
    ASSERT_TRUE(dev.ReadDeviceKeys());
    dev.LoadProfile();
    sim.Log().Clear();
    // Writing takes one BEGIN/END exchange holding all 71 bytes. BuildSettings(0) on the same data
    // gives exactly what lands at offset 0.
    EXPECT_EQ(dev.WriteParams(0, 0), 1);
    std::vector<Step> expected;
    Expect(expected, link::CMD_BEGIN, {0});
    Expect(expected, link::CMD_WRITE_PARAMS, Chunks(71));
    Expect(expected, link::CMD_END, {0});
    EXPECT_EQ(Steps(), expected);
    mouse::SettingsBlock block = dev.Mouse().BuildSettings(0);
    EXPECT_EQ(Settings(0, 71), Bytes(block.begin(), block.end()));
    // From the default profile: mode 1, brightness 4, speed 2, red; report
    // rate 3; stage 1 active; 5 stages; the first selected correction (Off);
    // flag 1 and the screen size.
    const Bytes head = {0, 1, 4, 2, 0, 0, 255, 0, 0, 0, 0, 3, 1, 0};
    EXPECT_EQ(Settings(0, 14), head);
    // Stage 0: the first byte is 1, the X and Y values are 15 as two little-endian bytes each at
    // stage offsets 2 and 4, and the colour is 255, 0, 0.
    EXPECT_EQ(Settings(14, 9), (Bytes{1, 0, 15, 0, 15, 0, 255, 0, 0}));
    // The tail at 59: flag 1, then 1920 and 1080 little-endian, then zeros, because the selected
    // correction "Off" adds nothing.
    EXPECT_EQ(Settings(59, 12), (Bytes{1, 0x80, 0x07, 0x38, 0x04, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_P(MouseWire, ApplyingAProfileWritesSettingsMacrosAndKeysInOrder) {
    // Keys 2, 3 and 4 use macros 2, 5 and 5: stored as 0, 1, 1 with an image
    // of macros 2 and 5 in that order.
    WriteMacros(folder, {1, 1, 1, 1, 1, 2});
    // In each assignment, the middle byte is the macro number and the low byte is kept. The write
    // replaces the middle byte with the macro's position in the image: 0x700201 → {0x70, 0, 1},
    // and 0x710502 → {0x71, 1, 2}.
    WriteProfile({{2, 0x700201}, {3, 0x710502}, {4, 0x700500}});
    ASSERT_TRUE(dev.ReadDeviceKeys());
    sim.Log().Clear();

    ApplyOutcome outcome = ApplyProfile(dev);
    EXPECT_EQ(outcome.paramsResult, 1);
    // For macros, 0 is the success result, while settings and keys report success as 1.
    EXPECT_EQ(outcome.macroResult, 0);
    EXPECT_EQ(outcome.keysResult, 1);
    std::vector<Step> expected;
    Expect(expected, link::CMD_BEGIN, {0});
    Expect(expected, link::CMD_WRITE_PARAMS, Chunks(71));
    Expect(expected, link::CMD_END, {0});
    // The macro and key writes each start with an info read outside any exchange, and then run
    // their own BEGIN/END.
    Expect(expected, link::CMD_READ_INFO, Chunks(34));
    Expect(expected, link::CMD_BEGIN, {0});
    // 16 header bytes, 6 per macro and 4 per event: macro 2 has one event and macro 5 has two, so
    // 16 + 12 + 12 = 40.
    Expect(expected, link::CMD_WRITE_MACROS, Chunks(16 + 12 + 4 * 3), false);
    Expect(expected, link::CMD_END, {0});
    Expect(expected, link::CMD_READ_INFO, Chunks(34));
    Expect(expected, link::CMD_BEGIN, {0});
    Expect(expected, link::CMD_WRITE_KEYMAP, Chunks(33), false);
    Expect(expected, link::CMD_END, {0});
    EXPECT_EQ(Steps(), expected);

    EXPECT_EQ(KeySlot(2), (Bytes{0x70, 0, 1}));
    EXPECT_EQ(KeySlot(3), (Bytes{0x71, 1, 2}));
    EXPECT_EQ(KeySlot(4), (Bytes{0x70, 1, 0}));
    EXPECT_EQ(KeySlot(0), (Bytes{0x10, 0x01, 0x00})); // untouched keys keep their code
    Bytes image = sim.Firmware(SimDevice::Mouse).Read(FirmwareMemory::Region::Macros);
    // The header holds the total length 40 and the macro count 2. Bytes 16–19 are the two macros'
    // offsets in the image, 20 and 28, each two bytes.
    const Bytes header = {0xAA, 0x55, 40, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 0, 28, 0};
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 20), header);
    // Each macro starts with its event count in four bytes, followed by four bytes per event.
    // Macro 5 is stored once even though two keys use it.
    EXPECT_EQ(Bytes(image.begin() + 20, image.begin() + 28), (Bytes{1, 0, 0, 0, 10, 0, 0x81, 2}));
    EXPECT_EQ(Bytes(image.begin() + 28, image.begin() + 40),
              (Bytes{2, 0, 0, 0, 10, 0, 0x81, 5, 10, 0, 0x81, 5}));
    // Used macros are listed once each, in the order the keys first use them.
    EXPECT_EQ(dev.GetUsedMacros(), (std::vector<int>{2, 5}));
}

TEST_P(MouseWire, MacrosBeyondTheMemoryAreRefusedAndNothingIsWritten) {
    // 16 + 6 × 2 + 4 × 100 = 428 bytes against 3 × 128 = 384.
    ASSERT_TRUE(sim.Firmware(SimDevice::Mouse).Write(FirmwareMemory::Region::Info, 6, {3}));
    // Two macros of 50 events each make up the 428 bytes.
    WriteMacros(folder, {50, 50});
    sim.Log().Clear();
    // The size check runs after the info read has given the memory size and before any exchange
    // begins. It returns 12, and only READ_INFO appears on the wire.
    EXPECT_EQ(dev.WriteMacros({0, 1}), 12);
    EXPECT_EQ(Commands(), (std::vector<uint8_t>{link::CMD_READ_INFO}));
    // Nothing to write is success without an exchange.
    sim.Log().Clear();
    EXPECT_EQ(dev.WriteMacros({}), 0);
    EXPECT_EQ(Commands(), (std::vector<uint8_t>{link::CMD_READ_INFO}));
}

TEST_P(MouseWire, RecoilTablesGoToTheMouseAsOneImageOrNotAtAll) {
    profiles::RecoilGuns guns(dev.Core().DataFolder(), "");
    // Bullets are saved for guns 0 and 2 only. BuildRecoilImage still lays out all four guns, and
    // the image size depends on which guns have a file.
    ASSERT_EQ(guns.SaveBullet(0, 0, {3, false, 7, true, 40}), profiles::ListResult::kDone);
    ASSERT_EQ(guns.SaveBullet(2, 1, {1, true, 2, false, 9}), profiles::ListResult::kDone);
    Bytes image;
    ASSERT_TRUE(profiles::BuildRecoilImage(dev.Core().DataFolder(), image));
    ASSERT_EQ(image.size(), 16u + 4 * 6 + 4 * (6 + 12)) << "guns 1 and 3 have no file";
    sim.Log().Clear();
    RecoilWrite w = dev.WriteShoot();
    EXPECT_EQ(w.result, link::kResultOk);
    Bytes memory = sim.Firmware(SimDevice::Mouse).Read(FirmwareMemory::Region::Shoot);
    ASSERT_GE(memory.size(), image.size());
    EXPECT_EQ(Bytes(memory.begin(), memory.begin() + static_cast<long>(image.size())), image);
    EXPECT_EQ(Commands(),
              (std::vector<uint8_t>{link::CMD_BEGIN, link::CMD_WRITE_SHOOT, link::CMD_END}));
    for (const Step& step : Steps()) {
        if (step.command == link::CMD_WRITE_SHOOT) {
            // Recoil chunks are 56 bytes long on both attachments.
            EXPECT_EQ(step.lengths, ChunksOf(static_cast<int>(image.size()), false))
                << "56-byte chunks, also through the receiver";
        }
    }

    // A gun of 31 bullets is more than the mouse holds: nothing is sent.
    Json::Value events(Json::arrayValue);
    // Every one of the 31 bullets is built from BulletEvents with an empty record. Writing the
    // result into gun index 3's file makes the image too large.
    for (int b = 0; b < 31; ++b)
        for (const Json::Value& e : profiles::RecoilGuns::BulletEvents({}))
            events.append(e);
    Json::Value gun;
    gun["Events"] = events;
    WriteJson(std::filesystem::path(guns.GunPath(3)), gun);
    sim.Log().Clear();
    w = dev.WriteShoot();
    EXPECT_TRUE(w.refused);
    // The refusal names the gun counting from 1, so index 3 is "gun 4". It is refused before any
    // command, including READ_INFO.
    EXPECT_NE(w.why.find("gun 4"), std::string::npos) << w.why;
    EXPECT_TRUE(Commands().empty());
}

TEST_P(MouseWire, KeysOfDeletedMacrosGetTheirDefaultBack) {
    WriteMacros(folder, {1, 1, 1, 1, 1});
    // Macros 0–4 exist. Key 0's 0x700700 refers to macro 7, which does not exist, and key 1's
    // 0x700300 refers to macro 3.
    WriteProfile({{0, 0x700700}, {1, 0x700300}});
    ASSERT_TRUE(dev.ReadDeviceKeys());
    dev.LoadProfile();
    EXPECT_EQ(dev.GetUsedMacros(), (std::vector<int>{3}));
    EXPECT_EQ(dev.WriteProfileKeys(0), 1);
    // A key whose macro is missing is written with its factory code. Key 1's macro 3 is first in
    // the image, so its middle byte becomes 0.
    EXPECT_EQ(KeySlot(0), (Bytes{0x10, 0x01, 0x00}));
    EXPECT_EQ(KeySlot(1), (Bytes{0x70, 0x00, 0x00}));
    // Pruning puts the default into the profile itself.
    dev.PruneMacroKeys();
    // Pruning writes the same factory value into the profile: the slot bytes 0x10, 0x01, 0x00
    // correspond to the assignment 0x100100. Key 1 keeps its valid macro.
    EXPECT_EQ(Profile()["Device"][0]["KeyList"][0]["Assignment"].asInt(), 0x100100);
    EXPECT_EQ(Profile()["Device"][0]["KeyList"][1]["Assignment"].asInt(), 0x700300);
}

TEST_P(MouseWire, KeyTableIsNotWrittenBeforeItWasRead) {
    dev.LoadProfile();
    sim.Log().Clear();
    // Without ReadDeviceKeys there is no key-slot map. The write therefore stops after the info
    // read, returns 0 and leaves slot 0 as it was.
    EXPECT_EQ(dev.WriteProfileKeys(0), 0);
    EXPECT_EQ(Commands(), (std::vector<uint8_t>{link::CMD_READ_INFO}));
    EXPECT_EQ(KeySlot(0), (Bytes{0x10, 0x01, 0x00}));
}

// An operation whose command the mouse refuses or does not answer in the
// middle of an exchange still ends the exchange on the wire, and says so.
TEST_P(MouseWire, AFailedCommandStillEndsTheExchange) {
    ASSERT_TRUE(dev.ReadDeviceKeys());
    dev.LoadProfile();
    // Faults go to the emulator of the attachment in use. Each case arms a fault for a different
    // command on the same emulator.
    auto& emulator = sim.Emulator(Receiver() ? SimAttachment::MouseReceiver : SimAttachment::Mouse);
    struct Case {
        const char* name;
        uint8_t command;
        sim::FaultKind fault;
        std::function<int()> run;
        int result;
    } cases[] = {
        {"settings refused", link::CMD_WRITE_PARAMS, sim::FaultKind::Status,
         [&] { return dev.WriteParams(0, 0); }, link::kResultRejected},
        {"keys refused", link::CMD_WRITE_KEYMAP, sim::FaultKind::Status,
         [&] { return dev.WriteProfileKeys(0); }, link::kResultRejected},
        {"key table unanswered", link::CMD_READ_KEYMAP, sim::FaultKind::NoAnswer,
         [&] { return dev.ReadDeviceKeys() ? 1 : 0; }, 0},
    };
    for (const Case& c : cases) {
        emulator.AddFault({c.fault, c.command, 0, 1, 0, 0xFF, 1});
        sim.Log().Clear();
        // The rejected writes return kResultRejected. The unanswered key-table read makes
        // ReadDeviceKeys return false, mapped to 0.
        EXPECT_EQ(c.run(), c.result) << c.name;
        ExpectOneEndedExchange(Commands(), c.name);
    }
}

TEST_P(MouseWire, ProfileAndStageEventsAndTheReactiveFlash) {
    // Events come over a separate channel. The row and the kind both depend on whether the mouse
    // is reached by cable or through the receiver.
    int row = Receiver() ? kReceiverEvents : kMouseEvents;
    int kind = Receiver() ? link::kKindMouseReceiver : link::kKindMouse;
    ASSERT_TRUE(dev.OpenEventChannel(live[row].path, kind));
    auto& emulator = sim.Emulator(Receiver() ? SimAttachment::MouseReceiver : SimAttachment::Mouse);
    ASSERT_TRUE(emulator.SendEvent(0x1123));
    // Events are handled asynchronously, so WaitFor polls until the profile changes. 0x1123 sets
    // profile 3 and stage 2 in byte 12.
    EXPECT_TRUE(WaitFor([&] { return dev.Mouse().ActiveDeviceProfile() == 3; }));
    EXPECT_EQ(dev.Mouse().DeviceSettings()[12], 2);
    ASSERT_TRUE(emulator.SendEvent(0x1005));
    EXPECT_TRUE(WaitFor([&] { return dev.Mouse().ActiveDeviceProfile() == 5; }));
    EXPECT_EQ(dev.Mouse().DeviceSettings()[12], 2); // 0x10 leaves the stage

    // 0x403 flashes every LED in mode 6, only from the wired channel.
    dev.SetLightState(6 | 4 << 8, 0, 0, 0);
    ASSERT_TRUE(emulator.SendEvent(0x403));
    ASSERT_TRUE(emulator.SendEvent(0x1001)); // handled after the flash
    // Waiting for profile 1 also guarantees that the earlier 0x403 has been handled, because
    // events are processed in order.
    EXPECT_TRUE(WaitFor([&] { return dev.Mouse().ActiveDeviceProfile() == 1; }));
    for (int led = 0; led < 15; ++led) {
        mouse::ReactiveLed r = dev.GetReactiveLed(led);
        // Through the receiver the flash event arrives on the receiver's channel, so no LED is
        // triggered. By cable every LED is in state 1.
        EXPECT_EQ(r.state, Receiver() ? 0 : 1) << led;
        EXPECT_LT(r.colour, 192) << led;
    }
    dev.CloseEventChannel(kind);
}

// The re-read's settings read made ahead on another thread is taken by the
// next read instead of the device, once; one made before a write is never
// taken (the device may hold something newer than it).
TEST_P(MouseWire, ASettingsReadMadeAheadIsTakenOnceAndNotAfterAWrite) {
    dev.OnConnect();
    // The lighting thread is stopped before frames are counted.
    dev.StopLightingThread();
    // Counts the settings reads in the frame log and clears the log, so each call sees only the
    // frames since the previous one.
    auto reads = [&] {
        std::vector<uint8_t> commands = Commands();
        sim.Log().Clear();
        return std::count(commands.begin(), commands.end(), link::CMD_READ_PARAMS);
    };
    dev.Core().ReadSettingsAhead();
    EXPECT_GT(reads(), 0);
    // The first ReadSettings takes the result read ahead and sends no read. The second finds
    // nothing held and goes to the device.
    EXPECT_EQ(dev.ReadSettings(), 1);
    EXPECT_EQ(reads(), 0);
    EXPECT_EQ(dev.ReadSettings(), 1);
    EXPECT_GT(reads(), 0);

    dev.Core().ReadSettingsAhead();
    // The write comes after the read ahead, so the held result is older than the device. The next
    // ReadSettings must read again.
    EXPECT_EQ(dev.WriteParams(0, 0), 1);
    reads();
    EXPECT_EQ(dev.ReadSettings(), 1);
    EXPECT_GT(reads(), 0);
}

// Every frame each way of a fixed run of the mouse's operations, against a
// recorded trace: the bytes on the wire are the mouse's contract, so a
// change of the code around them must leave them as they are. With
// ZORVEK_UPDATE_GOLDEN set the trace is written instead.
TEST_P(MouseWire, OperationsKeepTheirRecordedWireTrace) {
    // A fixed run: macros of 1, 2 and 40 events, three macro keys, DPI, stage, report-rate and
    // colour changes, a settings write, a full apply, a power query and a sync. The info byte at
    // offset 6 is then set to 1 before a macro write of all three.
    WriteMacros(folder, {1, 2, 40});
    WriteProfile({{2, 0x700201}, {3, 0x710202}, {4, 0x700000}});
    dev.OnConnect();
    dev.StopLightingThread();
    EXPECT_EQ(dev.Page().OnDpiValueChanged(1, 40), 1);
    EXPECT_EQ(dev.Page().OnDpiEnabled(3, false), 1);
    EXPECT_EQ(dev.Page().OnDpiSelected(2), 1);
    EXPECT_EQ(dev.Page().OnReportRate(4), 1);
    EXPECT_EQ(dev.Page().ApplyDpiColour(0, 0xFF123456), 1);
    dev.Page().OnPointerSpeed(7);
    // The first word is mode 4, brightness 2, speed 3 and direction 1. The second word is
    // multicolour plus the bytes 0x20, 0x40, 0x60.
    dev.SetLightState(4 | 2 << 8 | 3 << 16 | 1 << 24, 1 | 0x20 << 8 | 0x40 << 16 | 0x60 << 24, 0,
                      0);
    EXPECT_EQ(dev.WriteParams(0, 0), 1);
    ApplyOutcome outcome = ApplyProfile(dev);
    EXPECT_EQ(outcome.keysResult, 1);
    dev.QueryPower();
    dev.SyncFromDevice();
    ASSERT_TRUE(sim.Firmware(SimDevice::Mouse).Write(FirmwareMemory::Region::Info, 6, {1}));
    EXPECT_GT(dev.WriteMacros({0, 1, 2}), 0);
    // Through the receiver, the run also covers every operation against an unreachable mouse, with
    // each one's failure value.
    if (Receiver()) {
        sim.SetWireless(SimDevice::Mouse, false);
        EXPECT_EQ(dev.WriteParams(0, 0), 0);
        EXPECT_EQ(dev.WriteMacros({0}), -1);
        EXPECT_EQ(dev.WriteProfileKeys(0), 0);
        EXPECT_EQ(dev.ReadSettings(), 0);
        EXPECT_FALSE(dev.ReadDeviceKeys());
        dev.QueryPower();
    }

    std::string trace;
    for (const auto& e : sim.Log().Entries(Node())) {
        // One line per frame: ">" for frames to the device and "<" for frames from it, then the
        // frame's bytes as two-digit hex.
        trace += e.direction == FrameLog::Direction::ToDevice ? ">" : "<";
        char hex[4];
        for (uint8_t b : e.bytes) {
            std::snprintf(hex, sizeof hex, " %02x", b);
            trace += hex;
        }
        trace += "\n";
    }
    fs::path golden = fs::path(ZORVEK_SOURCE_DIR) / "tests/devices/golden" /
                      (std::string("mouse-") + (Receiver() ? "receiver" : "cable") + ".trace");
    // When the variable is set, the trace replaces the golden file and the comparison is skipped.
    if (std::getenv("ZORVEK_UPDATE_GOLDEN")) {
        std::ofstream(golden) << trace;
        return;
    }
    std::ifstream in(golden);
    ASSERT_TRUE(in) << golden;
    std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(trace, recorded) << "the mouse's frames differ from " << golden;
}

// Only the receiver can lose the mouse.
class MouseReceiver : public MouseWire {};

TEST_P(MouseReceiver, UnreachableMouseStopsAfterTheQuestion) {
    // One macro and key 0 bound to it, so that every operation below has something to send.
    WriteMacros(folder, {1});
    WriteProfile({{0, 0x700000}});
    ASSERT_TRUE(dev.ReadDeviceKeys());
    dev.LoadProfile();
    sim.SetWireless(SimDevice::Mouse, false);
    sim.Log().Clear();
    EXPECT_EQ(dev.WriteParams(0, 0), 0);
    EXPECT_EQ(dev.WriteMacros({0}), -1);
    EXPECT_EQ(dev.WriteProfileKeys(0), 0);
    EXPECT_EQ(dev.ReadSettings(), 0);
    EXPECT_FALSE(dev.ReadDeviceKeys());
    // After the mouse drops out, each of the five operations sends a single kAA frame of length 0
    // and goes no further.
    std::vector<Step> expected(5, Step{kAA, {0}});
    EXPECT_EQ(Steps(), expected);
}

TEST_P(MouseWire, PowerReportGoesToThePanel) {
    // While the hold is on, QueryPower sends nothing. Once it is released, one power read goes
    // out.
    dev.SetPowerQueryHold(true);
    sim.Log().Clear();
    dev.QueryPower();
    EXPECT_TRUE(Steps().empty());
    dev.SetPowerQueryHold(false);
    dev.QueryPower();
    EXPECT_EQ(Commands(), (std::vector<uint8_t>{link::CMD_READ_POWER}));
}

// The mouse's page from the skin, connected by cable.
class MousePage : public MouseWire, public PageSupport {
protected:
    void SetUp() override {
        // The base fixture opens dev first. The page is a second device object, built from the
        // skin and set up and opened the same way.
        MouseWire::SetUp();
        page = BuildPage<CVanterMouseDevice>("XML\\DeviceXml\\mousedevice.xml");
        ASSERT_NE(page, nullptr);
        Setup(*page);
        page->BindLayout();
        Open(*page);
    }
    void TearDown() override {
        // The page is deleted before the base fixture tears down the desk.
        DeletePage();
        MouseWire::TearDown();
    }
    // The page's profile panel chooses the profile: the one it lists first.
    Json::Value Section() {
        // The profile path comes from the page's own profile data, so the file read is the one the
        // panel selected.
        return json::LoadJsonFile(page->ProfileData()->GetProfilePath())["Device"][0];
    }
    Json::Value Stage(int s) { return Section()["DPIStages"]["StageDPIs"][s]; }
    std::string EditText(const std::string& name) { return Find<DuiLib::CEditUI>(name)->GetText(); }
    bool Enabled(const std::string& name) { return pm.FindControl(name)->IsEnabled(); }

    CVanterMouseDevice* page = nullptr;
};

TEST_P(MousePage, ConnectingShowsTheMouseOnThePage) {
    for (int k = 0; k < 11; ++k)
        EXPECT_NE(page->GetKeyButton(k), nullptr) << k;
    for (int l = 0; l < 15; ++l)
        EXPECT_NE(page->GetLightButton(l), nullptr) << l;
    // The page's profile panel made the mouse's list (one default profile)
    // and the mouse works on the profile it selected.
    auto* panel = Find<CDeviceProfileUI>("DeviceProfileItem");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetProfileCount(), 1);
    EXPECT_EQ(fs::path(page->ProfileData()->GetProfilePath()).parent_path(), folder);
    page->OnConnect();
    EXPECT_EQ(Find<DuiLib::CSliderUI>("DPI_slider_2")->GetMaxValue(), 153);
    // Slider value 47 shows 100 + 47 × 100 = 4800.
    EXPECT_EQ(Find<DuiLib::CSliderUI>("DPI_slider_2")->GetValue(), 47);
    EXPECT_EQ(EditText("DPI_edit_2"), "4800");
    // 4900 + (127 − 48) × 200 = 20700.
    EXPECT_EQ(EditText("DPI_edit_4"), "20700"); // 127 on the wide-step sensor
    // The active stage (1 on the mouse) has its thumb, its select check and
    // cannot be switched off.
    EXPECT_EQ(Find<DuiLib::CSliderUI>("DPI_slider_1")->GetThumbImage(),
              "Control/SliderBar1_Thumb.png");
    EXPECT_EQ(Find<DuiLib::CSliderUI>("DPI_slider_0")->GetThumbImage(),
              "Control/SliderBar2_Thumb.png");
    EXPECT_TRUE(Selected("DPI_select_check_1"));
    EXPECT_FALSE(Selected("DPI_select_check_0"));
    EXPECT_FALSE(Enabled("DPI_enable_check_1"));
    EXPECT_TRUE(Enabled("DPI_enable_check_0"));
    EXPECT_EQ(pm.FindControl("DPI_color_option_0")->GetBkColor(), 0xFFFF0000u);
    EXPECT_EQ(pm.FindControl("DPI_color_option_3")->GetBkColor(), 0xFFFFFF00u);
    EXPECT_TRUE(Selected("polling_rate_option_3"));
    EXPECT_FALSE(Selected("polling_rate_option_0"));
    // The system values are checked only after OnConnect.
    EXPECT_EQ(page->Page().GetPointerSpeed(), 10);
    EXPECT_TRUE(page->Page().GetPointerPrecision());
    EXPECT_EQ(page->Page().GetScrollSpeed(), 3);
    EXPECT_EQ(page->Page().GetDoubleClick(), 500);
    EXPECT_EQ(Find<DuiLib::CTabLayoutUI>("mouse_device_seting_layout")->GetCurSel(), 0);
    // Function page 4 switches the tab layout to index 3 and hides device_tishi_info.
    page->SetFunctionPage(4);
    EXPECT_FALSE(pm.FindControl("device_tishi_info")->IsVisible());
    EXPECT_EQ(Find<DuiLib::CTabLayoutUI>("device_function_switch")->GetCurSel(), 3);
}

TEST_P(MousePage, DpiControlsShowStoreAndWrite) {
    page->OnConnect();
    // Stage 2 starts at 14 + 9 × 2 = 32. Its X value is at +2 and its colour at +6.
    const size_t stage2 = 14 + 9 * 2;
    // Dragging shows the number only.
    EXPECT_TRUE(Slide("DPI_slider_0", 20, DuiLib::notify::kMoveValueChanged));
    EXPECT_EQ(EditText("DPI_edit_0"), "2100");
    EXPECT_EQ(Stage(0)["StageDPIX"].asInt(), 15);
    // Letting go stores the stage and writes the settings.
    sim.Log().Clear();
    // A slide without the move notify is the release. It stores 49 in the profile and writes the
    // settings: 49, 0 little-endian at the stage's X bytes.
    EXPECT_TRUE(Slide("DPI_slider_2", 49));
    EXPECT_EQ(EditText("DPI_edit_2"), "5100");
    EXPECT_EQ(Stage(2)["StageDPIX"].asInt(), 49);
    EXPECT_EQ(Settings(stage2 + 2, 2), (Bytes{49, 0}));
    EXPECT_EQ(Commands(),
              (std::vector<uint8_t>{link::CMD_BEGIN, link::CMD_WRITE_PARAMS, link::CMD_END}));
    // A typed number: empty text is the smallest DPI, slider value 0.
    Find<DuiLib::CEditUI>("DPI_edit_3")->SetText("");
    EXPECT_TRUE(Notify("DPI_edit_3", DuiLib::notify::kKillFocus));
    EXPECT_EQ(Find<DuiLib::CSliderUI>("DPI_slider_3")->GetValue(), 0);
    // Empty text puts the slider at 0 and shows that slider's DPI, 100, in the edit.
    EXPECT_EQ(EditText("DPI_edit_3"), "100");
    EXPECT_EQ(Stage(3)["StageDPIX"].asInt(), 0);
    Find<DuiLib::CEditUI>("DPI_edit_3")->SetText("5100");
    EXPECT_TRUE(Notify("DPI_edit_3", DuiLib::notify::kKillFocus));
    EXPECT_EQ(Stage(3)["StageDPIX"].asInt(), 49);
    // Selecting a stage makes it active on the page, in the profile and on the mouse.
    EXPECT_TRUE(Check("DPI_select_check_3", true));
    EXPECT_EQ(Section()["DPIStages"]["StageActive"].asInt(), 3);
    EXPECT_EQ(Settings(12, 1), Bytes{3});
    EXPECT_FALSE(Selected("DPI_select_check_1"));
    EXPECT_FALSE(Enabled("DPI_enable_check_3"));
    EXPECT_EQ(Find<DuiLib::CSliderUI>("DPI_slider_3")->GetThumbImage(),
              "Control/SliderBar1_Thumb.png");
    // The palette's colour for a stage.
    EXPECT_TRUE(Notify("DPI_color_option_2", DuiLib::notify::kClick));
    // The palette click alone does not set the colour. ApplyDpiColour stores it and writes it, and
    // its red, green and blue end up at +6, +7 and +8.
    EXPECT_EQ(page->Page().ApplyDpiColour(2, 0xFF102030), 1);
    EXPECT_EQ(pm.FindControl("DPI_color_option_2")->GetBkColor(), 0xFF102030u);
    EXPECT_EQ(Settings(stage2 + 6, 3), (Bytes{0x10, 0x20, 0x30}));
    EXPECT_EQ(Stage(2)["StageColorG"].asInt(), 0x20);
    // A colour the mouse refuses: its result goes back to the window, the
    // profile keeps the colour.
    sim.Emulator(Receiver() ? SimAttachment::MouseReceiver : SimAttachment::Mouse)
        .AddFault({sim::FaultKind::Status, link::CMD_WRITE_PARAMS, 0, 1, 0, 0xFF, 1});
    EXPECT_EQ(page->ApplyPickedColour("DPI_color_option_2", 0xFF405060), link::kResultRejected);
    EXPECT_EQ(Stage(2)["StageColorG"].asInt(), 0x50);
    EXPECT_EQ(Settings(stage2 + 6, 3), (Bytes{0x10, 0x20, 0x30}));
}

TEST_P(MousePage, TheLastEnabledStageCannotBeSwitchedOff) {
    page->OnConnect();
    // Stage 0 is made active first, so that stages 1–3 can be switched off through their checks.
    page->Page().OnDpiSelected(0);
    for (int s : {1, 2, 3})
        EXPECT_TRUE(Check("DPI_enable_check_" + std::to_string(s), false));
    EXPECT_TRUE(Enabled("DPI_enable_check_4"));
    EXPECT_FALSE(Enabled("DPI_layout_1"));
    // The per-stage StageActive is the enable flag. The stage's first settings byte, at 14 + 9,
    // follows it.
    EXPECT_EQ(Stage(1)["StageActive"].asInt(), 0);
    EXPECT_EQ(Settings(14 + 9, 1), Bytes{0});
    // Stage 0 is switched off through the page's method and not through its check. The check of
    // the active stage is disabled, which leaves stage 4 as the only stage on.
    page->Page().OnDpiEnabled(0, false);
    EXPECT_FALSE(Enabled("DPI_enable_check_4")); // the only one left on
    EXPECT_TRUE(Check("DPI_enable_check_2", true));
    // Turning a second stage on makes stage 4's check usable again.
    EXPECT_TRUE(Enabled("DPI_enable_check_4"));
    EXPECT_TRUE(Enabled("DPI_layout_2"));
    EXPECT_EQ(Stage(2)["StageActive"].asInt(), 1);
}

TEST_P(MousePage, ReportRatePointerWheelAndDoubleClick) {
    page->OnConnect();
    struct Case {
        std::function<bool()> act;
        const char* member;
        const char* key;
        int value;
    } cases[] = {
        {[&] { return Check("polling_rate_option_1", true); }, "ReportStages", "StageActive", 1},
        {[&] { return Slide("pointer_speed_slider", 15); }, "SystemStages", "MouseSpeed", 15},
        {[&] { return Check("pointer_precision_check", false); }, "SystemStages",
         "PointerPrecision", 0},
        {[&] { return Check("scrolls_page_check", true); }, "SystemStages", "ScorllPage", 1},
        {[&] { return Slide("scroll_speed_slider", 7); }, "SystemStages", "WheelScorlllinse", 7},
        {[&] { return Slide("double_click_slider", 300); }, "SystemStages", "DoubleClickTime", 300},
    };
    for (const Case& c : cases) {
        // Each action returns true when the page handles it. The value is then read back from the
        // saved profile, under the member and key names the profile uses.
        EXPECT_TRUE(c.act()) << c.key;
        EXPECT_EQ(Section()[c.member][c.key].asInt(), c.value) << c.key;
    }
    // Moving the wheel slider takes scrolling by page back.
    EXPECT_FALSE(Selected("scrolls_page_check"));
    EXPECT_EQ(Section()["SystemStages"]["ScorllPage"].asInt(), 0);
    EXPECT_TRUE(Selected("polling_rate_option_1"));
    EXPECT_FALSE(Selected("polling_rate_option_3"));
    // Report-rate option 1 writes 1 at settings byte 11.
    EXPECT_EQ(Settings(11, 1), Bytes{1});
    // Out of range report-rate stages show and send the first option.
    page->Page().OnReportRate(9);
    EXPECT_TRUE(Selected("polling_rate_option_0"));
    EXPECT_EQ(Settings(11, 1), Bytes{0});
}

TEST_P(MousePage, SettingsOptionsSwitchPages) {
    // Checking option 1 shows tab 1 and unchecks option 0.
    EXPECT_TRUE(Check("mouse_device_seting_option_1", true));
    EXPECT_EQ(Find<DuiLib::CTabLayoutUI>("mouse_device_seting_layout")->GetCurSel(), 1);
    EXPECT_FALSE(Selected("mouse_device_seting_option_0"));
    page->Page().ShowSettingsPage(7); // beyond the pages: the first
    EXPECT_EQ(Find<DuiLib::CTabLayoutUI>("mouse_device_seting_layout")->GetCurSel(), 0);
    EXPECT_TRUE(Selected("mouse_device_seting_option_0"));
    EXPECT_FALSE(Selected("mouse_device_seting_option_1"));
    // Not a mouse control.
    EXPECT_FALSE(Notify("device_page", DuiLib::notify::kClick));
}

TEST_P(MousePage, AColourForAStageTheProfileLacksGrowsTheList) {
    Json::Value profile =
        json::LoadJsonFile(paths::Join(paths::ResourceDir(), "DefaultData/mouse.Json"));
    Json::Value& stages = profile["Device"][0]["DPIStages"]["StageDPIs"];
    // A profile with only three stages, written where the page reads its profile.
    stages.resize(3);
    WriteJson(page->ProfileData()->GetProfilePath(), profile);
    page->OnConnect();
    EXPECT_EQ(page->WriteParams(0, 0), 1);
    // Stages 3 and 4 are 18 bytes starting at 14 + 27. They go out as zeros because the profile
    // does not have them.
    EXPECT_EQ(Settings(14 + 27, 18), Bytes(18, 0)); // stages 3 and 4 are zeros
    // Colouring stage 4 grows the list to five entries. The new stage 3 gets DPI 0, and stage 4
    // has only its colour set.
    EXPECT_EQ(page->Page().ApplyDpiColour(4, 0xFFABCDEF), 1);
    EXPECT_EQ(Section()["DPIStages"]["StageDPIs"].size(), 5u);
    EXPECT_EQ(Stage(3)["StageDPIX"].asInt(), 0);
    EXPECT_EQ(Settings(14 + 36, 9), (Bytes{0, 0, 0, 0, 0, 0, 0xAB, 0xCD, 0xEF}));
}

// The page runs by cable only, and the unreachable-mouse suite runs only through the receiver.
// Each fixture's tests run only in the suite instantiated for it.
INSTANTIATE_TEST_SUITE_P(Cable, MousePage, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(Receiver, MouseReceiver, ::testing::Values(true));

// The wire tests run both ways and are named Cable and Receiver after the parameter.
INSTANTIATE_TEST_SUITE_P(CableAndReceiver, MouseWire, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Receiver" : "Cable";
                         });

} // namespace
} // namespace zorvek
