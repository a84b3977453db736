// The base device object without I/O: page binding, LED arrays, the function
// switches, the lighting state words, folders, and the custom effect list.

#include "common/Paths.h"
#include "devices/ButtonNames.h"
#include "devices/CEffectListPlayer.h"
#include "devices/DeviceControls.h"
#include "devices/headset/CVanterHS6533Device.h"
#include "devices/keyboard/CVanterKeyboardDevice.h"
#include "devices/mouse/CVanterMouseDevice.h"
#include "devices/pad/CVanterMousePadDevice.h"
#include "profiles/CBasicProfiledata.h"
#include "profiles/LightRecordWords.h"
#include "ui/CDeviceKeyButtonUI.h"
#include "ui/CDialogBuilder.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CTabLayoutUI.h"
#include "ui/CustomControls.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace zorvek {
namespace {

using DuiLib::CControlUI;
using DuiLib::CDialogBuilder;
using DuiLib::CPaintManagerUI;
using DuiLib::CTabLayoutUI;
using profiles::LightEffectStep;

// A device page built by the layout builder, as the device manager builds it.
struct Page {
    // The paint manager the page is attached to; FindControl looks names up through it, and the
    // destructor deletes the root it holds.
    CPaintManagerUI pm;
    CDialogBuilder builder;
    // The built root cast to the device base class. It stays null when the builder fails or the
    // tag's class is not a CVanterUSBDevice, so each test checks it before use.
    CVanterUSBDevice* device = nullptr;

    // Wraps body in an element named by tag, inside a 400x300 Window, so the builder makes the
    // device the root and the body its children. For example, Page("", "VanterMouseDevice") builds
    // <Window size="400,300"><VanterMouseDevice name="dev"></VanterMouseDevice></Window>.
    explicit Page(const std::string& body, const char* tag = "VanterMousePadDevice") {
        // Both registrations come before CreateFromText so the builder can create the custom and
        // device tags used in the markup.
        RegisterCustomControls();
        RegisterDeviceControls();
        std::string xml = std::string("<Window size=\"400,300\"><") + tag + " name=\"dev\">" +
                          body + "</" + tag + "></Window>";
        // The builder's error is read through builder.GetLastError when this comes back null.
        CControlUI* root = builder.CreateFromText(xml, nullptr, &pm);
        device = dynamic_cast<CVanterUSBDevice*>(root);
        // The dialog is attached only when a root was built, so a failed build leaves the manager
        // without one.
        if (root)
            pm.AttachDialog(root);
    }
    ~Page() { delete pm.GetRoot(); }
    template <typename T>
    T* Find(const std::string& name) {
        // Null both when no control has the name and when the named control is of another type, as
        // with the plain Button "light_1" below.
        return dynamic_cast<T*>(pm.FindControl(name));
    }
};

std::string Button(const std::string& name) {
    return "<DeviceKeyButton name=\"" + name + "\"/>";
}

// Each tag makes its own device class, except the mouse tag, which makes the base class
// "VanterUSBDevice". GetInterface answers both the tag and the base name with the same object.
TEST(DeviceClasses, TagsClassNamesAndDeviceTypes) {
    struct Case {
        const char* tag;
        const char* className;
        int type;
    };
    const Case cases[] = {{"VanterMouseDevice", "VanterUSBDevice", 2},
                          {"VanterKeyboardDevice", "VanterKeyboardDevice", 1},
                          {"VanterMousePadDevice", "VanterMousePadDevice", 3},
                          {"VanterHS6533Device", "VanterHS6533Device", 7}};
    for (const Case& c : cases) {
        Page page("", c.tag);
        ASSERT_NE(page.device, nullptr) << c.tag << ": " << page.builder.GetLastError();
        EXPECT_EQ(page.device->GetClass(), c.className) << c.tag;
        EXPECT_EQ(page.device->GetDeviceType(), c.type) << c.tag;
        EXPECT_EQ(page.device->GetInterface(c.tag), page.device) << c.tag;
        EXPECT_EQ(page.device->GetInterface("VanterUSBDevice"), page.device) << c.tag;
    }
    // A receiver entry gives the cable kind as the device type.
    CVanterKeyboardDevice keyboard;
    link::InterfaceEntry entry;
    entry.kind = link::kKindKeyboardReceiver;
    keyboard.SetCatalogEntry(entry);
    EXPECT_EQ(keyboard.GetDeviceType(), 1);
    EXPECT_EQ(keyboard.GetCatalogEntry().kind, link::kKindKeyboardReceiver);
}

// FrameInterval takes a mode and a speed from 0 to 4. Mouse mode 5 doubles the pad's values (8 to
// 16, 1 to 2). Keyboard modes 16 and 19 give 3 at every speed, and mode 20 matches mode 0.
TEST(DeviceClasses, FrameIntervalsOfEachKind) {
    CVanterMouseDevice mouse;
    CVanterKeyboardDevice keyboard;
    CVanterMousePadDevice pad;
    CVanterHS6533Device headset;
    struct Case {
        const CVanterUSBDevice* device;
        int mode;
        std::array<int, 5> intervals;
    };
    const Case cases[] = {
        {&pad, 0, {8, 6, 4, 2, 1}},       {&headset, 5, {8, 6, 4, 2, 1}},
        {&mouse, 0, {8, 6, 4, 2, 1}},     {&mouse, 5, {16, 12, 8, 4, 2}},
        {&keyboard, 0, {8, 5, 3, 1, 0}},  {&keyboard, 2, {12, 8, 5, 0, 0}},
        {&keyboard, 16, {3, 3, 3, 3, 3}}, {&keyboard, 19, {3, 3, 3, 3, 3}},
        {&keyboard, 20, {8, 5, 3, 1, 0}},
    };
    for (const Case& c : cases) {
        for (int speed = 0; speed < 5; ++speed)
            EXPECT_EQ(c.device->FrameInterval(c.mode, speed), c.intervals[speed])
                << c.device->GetClass() << " mode " << c.mode << " speed " << speed;
    }
}

// The prefix keeps everything up to and including the last underscore, so "light_0_5" gives
// "light_0_" and 5. There is no match when there is no underscore, when nothing or a non-digit
// follows it, when a minus sign follows it, or when the number is as large as 99999999; number is
// then not checked.
TEST(ButtonNames, SplitAtTheLastUnderscore) {
    struct Case {
        const char* name;
        bool ok;
        const char* prefix;
        int number;
    };
    const Case cases[] = {{"key_12", true, "key_", 12},       {"light_0", true, "light_", 0},
                          {"light_0_5", true, "light_0_", 5}, {"light", false, "", -1},
                          {"light_", false, "", -1},          {"key_a1", false, "", -1},
                          {"key_-1", false, "", -1},          {"key_99999999", false, "", -1}};
    for (const Case& c : cases) {
        ButtonName out;
        EXPECT_EQ(ParseButtonName(c.name, out), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(out.prefix, c.prefix) << c.name;
            EXPECT_EQ(out.number, c.number) << c.name;
        }
    }
}

// Keys take numbers below the key count of 3 and lights below the LED count of 4. The names
// "light", "light_x" and "light_0_1" fail or give the prefix "light_0_", so none of them is bound.
TEST(BindLayout, BindsButtonsByNameWithinTheCounts) {
    Page page("<SelectPanel name=\"SelectPanel\">" + Button("key_0") + Button("key_2") +
              Button("key_3") + Button("light_0") + Button("light_3") + Button("light_4") +
              Button("light_0_1") + Button("light") + Button("light_x") +
              "<Button name=\"light_1\"/></SelectPanel>");
    ASSERT_NE(page.device, nullptr);
    CVanterUSBDevice& dev = *page.device;
    dev.SetPageLayout("XML/pad.xml");
    dev.SetKeyCount(3);
    dev.SetLedCount(4);
    // The counts and layout are set before BindLayout, which reads them when it binds.
    dev.BindLayout();

    EXPECT_EQ(dev.GetKeyButton(0), page.Find<CDeviceKeyButtonUI>("key_0"));
    EXPECT_EQ(dev.GetKeyButton(1), nullptr);
    EXPECT_EQ(dev.GetKeyButton(2), page.Find<CDeviceKeyButtonUI>("key_2"));
    EXPECT_EQ(dev.GetKeyButton(3), nullptr); // key_3 is beyond the key count
    auto* light0 = page.Find<CDeviceKeyButtonUI>("light_0");
    EXPECT_EQ(dev.GetLightButton(0), light0);
    EXPECT_EQ(dev.GetLightButton(1), nullptr); // a plain button is not a light button
    EXPECT_EQ(dev.GetLightButton(3), page.Find<CDeviceKeyButtonUI>("light_3"));
    // light_4 equals the LED count and stays unbound and unpainted.
    EXPECT_FALSE(page.Find<CDeviceKeyButtonUI>("light_4")->IsLightOn());
    EXPECT_FALSE(page.Find<CDeviceKeyButtonUI>("light_0_1")->IsLightOn());
    ASSERT_NE(light0, nullptr);
    EXPECT_TRUE(light0->IsLightOn());
    // A freshly bound light shows white at full alpha before any render.
    EXPECT_EQ(light0->GetLightColour(), 0xFFFFFFu);
    EXPECT_EQ(light0->GetLightAlpha(), 255);

    // The preview paints each bound light with its LED: red in bits 0-7,
    // blue in 8-15, green in 16-23, brightness as alpha.
    dev.SetLedColour(0, 0x80302010); // red 0x10, green 0x20, blue 0x30, brightness 0x80
    dev.RenderLights();
    // The LED's green byte 0x20 moves to bits 16-23 and its blue byte 0x30 to bits 8-15, which
    // gives 0x203010.
    EXPECT_EQ(light0->GetLightColour(), 0x203010u);
    EXPECT_EQ(light0->GetLightAlpha(), 0x80);
    // Without the lighting control (released to other programs) the lights
    // show off; a hidden light keeps its paint.
    dev.SetLightControl(false);
    dev.SetLedColour(0, 0xFF0000FF);
    dev.RenderLights();
    EXPECT_FALSE(light0->IsLightOn());
    // Alpha 0 as well as off, even though LED 0 was just set to full brightness.
    EXPECT_EQ(light0->GetLightAlpha(), 0);
    dev.SetLightControl(true);
    light0->SetVisible(false);
    dev.RenderLights();
    EXPECT_FALSE(light0->IsLightOn());
    light0->SetVisible(true);
    dev.RenderLights();
    // 0xFF0000FF is red 0xFF, green 0, blue 0 and brightness 0xFF, so the light shows 0x0000FF at
    // alpha 0xFF once it is visible again.
    EXPECT_EQ(light0->GetLightColour(), 0x0000FFu);
    EXPECT_EQ(light0->GetLightAlpha(), 0xFF);

    // Without a page layout there are no keys or LEDs.
    dev.SetPageLayout("");
    dev.BindLayout();
    // Clearing the layout also drops the counts set earlier (3 keys, 4 LEDs) to zero.
    EXPECT_EQ(dev.GetKeyCount(), 0);
    EXPECT_EQ(dev.GetLedCount(), 0);
    EXPECT_EQ(dev.GetLightButton(0), nullptr);
}

// SetLedCount clears the LED colours and the custom colours even when the count is unchanged.
TEST(LedArrays, SettingTheCountAgainZeroesEveryColour) {
    CVanterMouseDevice dev;
    dev.SetLedCount(3);
    dev.SetLedColour(2, 0x11223344);
    dev.SetCustomColour(1, {1, 2, 3, 4});
    EXPECT_EQ(dev.GetLedColour(2), 0x11223344u);
    EXPECT_EQ(dev.GetCustomColour(1).green, 2);
    dev.SetLedCount(3);
    EXPECT_EQ(dev.GetLedColour(2), 0u);
    EXPECT_EQ(dev.GetCustomColour(1).green, 0);
    // Out of range: ignored and read as 0.
    dev.SetLedColour(3, 0xFFFFFFFF);
    dev.SetLedColour(-1, 0xFFFFFFFF);
    EXPECT_EQ(dev.GetLedColour(3), 0u);
    EXPECT_EQ(dev.GetLedColour(-1), 0u);
}

TEST(LightColours, ALightsOwnColourLivesInTheProfileAndShowsAtTheBrightness) {
    CVanterMouseDevice dev;
    dev.SetLedCount(15);
    // With 15 LEDs the custom colour mode is 9, and the record below selects it.
    EXPECT_EQ(dev.LedColourMode(), 9);
    profiles::LightRecord r;
    r.selectItem = 9;
    r.light = 2;
    // PackLightRecord gives the four words in the order SetLightState takes them.
    auto w = profiles::PackLightRecord(r);
    dev.SetLightState(w[0], w[1], w[2], w[3]);
    EXPECT_TRUE(dev.ToggleLedColour(3, 200, 100, 50));
    EXPECT_TRUE(dev.ToggleLedColour(4, 1, 2, 3));
    EXPECT_TRUE(dev.ToggleLedColour(4, 1, 2, 3)); // the same colour again: dark
    // Index 15 equals the LED count, so it is refused.
    EXPECT_FALSE(dev.ToggleLedColour(15, 1, 2, 3));
    dev.ApplyLightInfo();
    dev.Core().Lighting().StepCustomColours();
    uint32_t bright = lighting::BrightnessOf(2);
    // The LED word holds red in bits 0-7, green in 8-15, blue in 16-23, and in bits 24-31 the
    // brightness of step 2, after one custom colour step.
    EXPECT_EQ(dev.GetLedColour(3), 200u | 100u << 8 | 50u << 16 | bright << 24);
    EXPECT_EQ(dev.GetLedColour(4), 0u);
    // In the profile: one element per light, null for a light without a colour.
    const Json::Value& list = dev.ProfileData()->GetDeviceSection()["LightList"];
    ASSERT_EQ(list.size(), 15u);
    EXPECT_EQ(list[3]["red"].asInt(), 200);
    EXPECT_EQ(list[3]["blue"].asInt(), 50);
    EXPECT_TRUE(list[4].isNull());
}

// A keyboard with no page built: BindLayout finds no controls, yet rendering, the spectrum step
// and key selection still run and keep their state.
TEST(DeviceWithoutPage, EveryOperationSkipsTheMissingControls) {
    CVanterKeyboardDevice dev;
    dev.SetPageLayout("XML/keyboard.xml");
    dev.SetKeyCount(10);
    dev.SetLedCount(10);
    dev.BindLayout();
    dev.SetFunctionPage(4);
    EXPECT_EQ(dev.GetFunctionPage(), 4);
    dev.SetLedColour(1, 0xFF00FF00);
    dev.RenderLights();
    dev.StepSpectrum();
    dev.SelectKey(3);
    EXPECT_EQ(dev.GetSelectedKey(), 3);
    EXPECT_EQ(dev.GetKeyButton(0), nullptr);
    EXPECT_FALSE(dev.IsReachable()); // no open receiver link
    // Without a profile file the keyboard keeps what it has; nothing is sent.
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("zorvek-no-page-" + std::to_string(::getpid()));
    paths::SetUserDataDir(data.string());
    EXPECT_EQ(dev.LoadProfile(), 1);
    EXPECT_EQ(dev.WriteParams(0, 0), 0);
    EXPECT_TRUE(dev.GetUsedMacros().empty());
    paths::SetUserDataDir("");
    std::filesystem::remove_all(data);
}

TEST(FunctionPage, SelectsTheTabsOfBothSwitches) {
    const std::string tabs = "<TabLayout name=\"device_function_switch\"><Control/><Control/>"
                             "<Control/><Control/></TabLayout>"
                             "<TabLayout name=\"device_key_function_switch\"><Control/>"
                             "<Control/><Control/><Control/></TabLayout>";
    // Both switches start on tab 3. A key switch still on 3 after SetFunctionPage shows the page
    // left it alone. Page 4 selects function tab 3 on the keyboard and mouse but tab 0 and key tab
    // 2 on the pad.
    struct Case {
        int page;
        const char* tag;
        int function;
        int key; // 3 stands for "unchanged" (the tab selected before)
    };
    const Case cases[] = {
        {2, "VanterMousePadDevice", 0, 1}, {6, "VanterMousePadDevice", 0, 1},
        {3, "VanterMousePadDevice", 1, 3}, {8, "VanterMousePadDevice", 1, 3},
        {4, "VanterKeyboardDevice", 3, 3}, {4, "VanterMouseDevice", 3, 3},
        {4, "VanterMousePadDevice", 0, 2}, {7, "VanterMouseDevice", 0, 2},
        {5, "VanterHS6533Device", 2, 3},   {1, "VanterMouseDevice", 0, 0},
        {9, "VanterMouseDevice", 0, 0},
    };
    for (const Case& c : cases) {
        Page page(tabs, c.tag);
        ASSERT_NE(page.device, nullptr);
        auto* function = page.Find<CTabLayoutUI>("device_function_switch");
        auto* key = page.Find<CTabLayoutUI>("device_key_function_switch");
        ASSERT_TRUE(function && key);
        function->SelectItem(3);
        key->SelectItem(3);
        page.device->SetFunctionPage(c.page);
        EXPECT_EQ(page.device->GetFunctionPage(), c.page);
        EXPECT_EQ(function->GetCurSel(), c.function) << c.page << " " << c.tag;
        EXPECT_EQ(key->GetCurSel(), c.key) << c.page << " " << c.tag;
    }
    // With one switch missing nothing is selected.
    Page half("<TabLayout name=\"device_function_switch\"><Control/><Control/></TabLayout>");
    auto* function = half.Find<CTabLayoutUI>("device_function_switch");
    function->SelectItem(1);
    half.device->SetFunctionPage(2);
    EXPECT_EQ(function->GetCurSel(), 1);
}

TEST(LightState, WordsRoundTripAndDriveTheBaseEffects) {
    CVanterMousePadDevice dev;
    dev.SetLedCount(2);
    // Mode 3, brightness step 0, speed 4, forward; multicolour off, colour 10/20/30.
    dev.SetLightState(0x01040003, 0x1E140A00, 0xAB000000, 0x0207);
    uint32_t w[4];
    dev.GetLightState(w[0], w[1], w[2], w[3]);
    // All four words read back as they were set.
    EXPECT_EQ(w[0], 0x01040003u);
    EXPECT_EQ(w[1], 0x1E140A00u);
    EXPECT_EQ(w[2], 0xAB000000u);
    EXPECT_EQ(w[3], 0x0207u);
    // The top byte of the third word, 0xAB, comes back as zzccLedMode.
    EXPECT_EQ(dev.GetLightRecord().zzccLedMode, 0xAB);
    // Brightness step 0 renders every LED at brightness 0 whatever the colour.
    dev.StepSteady();
    // Colour 0x0A/0x14/0x1E from the second word's upper three bytes lands as red, green and blue
    // in the low three bytes, with brightness 0 on top.
    EXPECT_EQ(dev.GetLedColour(1), 0x001E140Au);
    // Only the second byte of the first word changes, from 0 to 4; the same colour then renders at
    // brightness 0xFF.
    dev.SetLightState(0x01040403, 0x1E140A00, 0, 0);
    dev.StepSteady();
    EXPECT_EQ(dev.GetLedColour(1), 0xFF1E140Au);
    dev.StepDark();
    EXPECT_EQ(dev.GetLedColour(0), 0u);
}

TEST(Folders, DataFolderIsCreatedBelowTheUserDataRoot) {
    auto root =
        std::filesystem::temp_directory_path() / ("zorvek-devices-" + std::to_string(::getpid()));
    paths::SetUserDataDir((root / "ZORVEK Z8 PRO").string());
    paths::SetResourceDir("/opt/zorvek-res");
    CVanterMousePadDevice dev;
    dev.Core().SetFolderName("MousePad");
    // DataFolder joins the user data dir and the folder name with a trailing slash and creates the
    // directory. The defaults sit under the resource dir's DefaultData, with the profile named
    // after the folder plus ".Json".
    std::string folder = dev.Core().DataFolder();
    EXPECT_EQ(folder, (root / "ZORVEK Z8 PRO" / "MousePad").string() + "/");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(dev.Core().DefaultDataFolder(), "/opt/zorvek-res/DefaultData/");
    EXPECT_EQ(dev.Core().DefaultProfilePath(), "/opt/zorvek-res/DefaultData/MousePad.Json");
    paths::SetUserDataDir("");
    // Both dirs are global settings, so they are reset before the temp tree is removed.
    paths::SetResourceDir("");
    std::filesystem::remove_all(root);
}

// ----------------------------------------------------- custom effect list

LightEffectStep MakeStep(uint8_t mode, uint8_t speed, uint32_t timeMs, uint8_t red = 200,
                         uint8_t multi = 0) {
    // Brightness 4, direction 1, and zero green and blue, so a rendered step differs only in red
    // and shows at brightness 255.
    LightEffectStep step;
    step.mode = mode;
    step.brightness = 4;
    step.speed = speed;
    step.direction = 1;
    step.multiColor = multi;
    step.red = red;
    step.green = 0;
    step.blue = 0;
    step.time = timeMs;
    return step;
}

TEST(EffectListPlayer, EmptyListRendersDark) {
    CEffectListPlayer player;
    std::vector<LedColour> leds(3, LedColour{9, 9, 9, 9});
    // Every LED is overwritten with zero, including the 9s it held before.
    player.Tick(0, leds);
    for (const LedColour& led : leds)
        EXPECT_EQ(led, LedColour{});
}

// Each step lasts 100000 ms, so the player never moves on. The first render comes on tick
// kIntervals[speed], and the cap of 20 ticks stops the loop if it never renders.
TEST(EffectListPlayer, RendersOnceEveryIntervalOfTheStepSpeed) {
    for (uint8_t speed = 0; speed < 5; ++speed) {
        CEffectListPlayer player;
        player.SetSteps({MakeStep(1, speed, 100000)}, 0);
        std::vector<LedColour> leds(1);
        int calls = 0;
        while (leds[0].brightness == 0 && calls < 20) {
            player.Tick(0, leds);
            ++calls;
        }
        EXPECT_EQ(calls, CEffectListPlayer::kIntervals[speed]) << int(speed);
        EXPECT_EQ(leds[0], (LedColour{200, 0, 0, 255}));
    }
}

// The steps run 100, 50 and 30 ms from 1000. Step 0 holds until 1100, step 1 until 1150, and step
// 2 until 1180, where it wraps to step 0. The next change comes 100 ms later, at 1280.
TEST(EffectListPlayer, MovesOnWhenTheStepTimePassedAndWrapsToTheFirst) {
    CEffectListPlayer player;
    player.SetSteps({MakeStep(1, 4, 100, 10), MakeStep(1, 4, 50, 20), MakeStep(1, 4, 30, 30)},
                    1000);
    std::vector<LedColour> leds(1);
    struct Tick {
        uint32_t now;
        size_t position;
        uint8_t red;
    };
    const Tick ticks[] = {{1000, 0, 10}, {1099, 0, 10}, {1100, 1, 20}, {1149, 1, 20},
                          {1150, 2, 30}, {1180, 0, 10}, {1280, 1, 20}};
    for (const Tick& t : ticks) {
        player.Tick(t.now, leds);
        EXPECT_EQ(player.Position(), t.position) << t.now;
        EXPECT_EQ(leds[0].red, t.red) << t.now;
    }
    // A new list starts again at its first step.
    player.SetSteps({MakeStep(1, 4, 100, 40), MakeStep(1, 4, 100, 50)}, 2000);
    // SetSteps resets the position, whatever step the old list was on.
    EXPECT_EQ(player.Position(), 0u);
    EXPECT_EQ(player.StepCount(), 2u);
}

TEST(EffectListPlayer, WaveRunsTwelvePositionsAheadPerLed) {
    CEffectListPlayer player;
    // Mode 5 with multicolour 1 takes each LED's colour from the colour wheel.
    player.SetSteps({MakeStep(5, 4, 100000, 255, 1)}, 0);
    std::vector<LedColour> leds(20);
    player.Tick(0, leds); // position 1
    const auto& wheel = lighting::ColourWheel();
    uint8_t position = 1;
    for (size_t i = 0; i < leds.size(); ++i) {
        EXPECT_EQ(leds[i].red, wheel[position].red) << i;
        EXPECT_EQ(leds[i].green, wheel[position].green) << i;
        EXPECT_EQ(leds[i].blue, wheel[position].blue) << i;
        EXPECT_LT(position, 192) << i; // the wave stays inside the first 192 entries
        // Positions run 1, 13, 25 and so on up to 181. From 180 the step is 76, and as a uint8_t
        // 181+76=257 wraps to 1, so the sequence repeats below 192.
        position = static_cast<uint8_t>(position + (position >= 180 ? 76 : 12));
    }
    // Without multicolour: the step's colour with the wave curve as brightness.
    CEffectListPlayer single;
    single.SetSteps({MakeStep(5, 4, 100000, 255, 0)}, 0);
    single.Tick(0, leds);
    const auto& wave = lighting::WaveCurve();
    // Without multicolour, LED i reads the wave curve 12 positions further on, modulo 96, scaled
    // by 255/256. LED 8 lands on 97 mod 96 = 1, the same entry as LED 0.
    EXPECT_EQ(leds[0].brightness, wave[1] * 255 / 256);
    EXPECT_EQ(leds[1].brightness, wave[13] * 255 / 256);
    EXPECT_EQ(leds[8].brightness, wave[(1 + 96) % 96] * 255 / 256);
    EXPECT_EQ(leds[0].red, 255);
}

} // namespace
} // namespace zorvek
