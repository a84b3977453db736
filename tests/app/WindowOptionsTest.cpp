// zorvek's command line: the options as the program had them, and what it
// refuses (exit 2 with the usage).
#include "app/window/WindowOptions.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zorvek::window {
namespace {

bool Parse(std::vector<const char*> words, WindowOptions& options) {
    words.insert(words.begin(), "zorvek");
    return ParseWindowOptions(static_cast<int>(words.size()), words.data(), options);
}

TEST(WindowOptions, OptionsAsTheProgramTakesThem) {
    WindowOptions o;
    ASSERT_TRUE(Parse({}, o));
    EXPECT_FALSE(o.demo);
    EXPECT_EQ(o.language, ""); // the stored language
    EXPECT_EQ(o.scale, 0);     // the screen's rule

    ASSERT_TRUE(Parse({"--demo-devices", "mouse-receiver,pad", "--tray", "--language", "zh_TW",
                       "--screenshot", "/tmp/a b\xff.png", "--verbose", "--tab", "keys", "--window",
                       "settings"},
                      o));
    EXPECT_EQ(o.tab, "keys");
    EXPECT_EQ(o.window, "settings");
    EXPECT_TRUE(o.demo);
    EXPECT_EQ(o.demoDevices, "mouse-receiver,pad");
    EXPECT_TRUE(o.tray);
    EXPECT_TRUE(o.verbose);
    EXPECT_EQ(o.language, "lang/zh_TW.json");
    // A file name keeps its bytes, UTF-8 or not.
    EXPECT_EQ(o.screenshot, "/tmp/a b\xff.png");

    WindowOptions g;
    ASSERT_TRUE(Parse({"--gallery", "--layout", "mousedevice.xml", "--scale", "144"}, g));
    EXPECT_TRUE(g.gallery);
    EXPECT_EQ(g.layout, "mousedevice.xml");
    EXPECT_EQ(g.scale, 144);
    // A value that looks like an option is still the value.
    WindowOptions v;
    ASSERT_TRUE(Parse({"--screenshot", "--tray"}, v));
    EXPECT_EQ(v.screenshot, "--tray");
    EXPECT_FALSE(v.tray);
}

TEST(WindowOptions, UsageErrors) {
    const std::vector<std::vector<const char*>> cases = {
        {"--frobnicate"},
        {"--demo", "mouse"},
        {"--screenshot"},
        {"--help"},
        {"-d"},
        {"--scale", "large"},
        {"--scale", "99999999999"},
        {"--scale", "-96"},
        {"--tab", "key"},
        {"--tab"},
        {"--window", "about"},
    };
    for (const auto& words : cases) {
        WindowOptions o;
        EXPECT_FALSE(Parse(words, o)) << words[0];
    }
}

} // namespace
} // namespace zorvek::window
