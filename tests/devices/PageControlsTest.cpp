// The control names the device code looks for, against the layout files the
// program ships: a renamed control in a layout would silently disconnect a
// page control.

#include "devices/DevicePageControls.h"
#include "devices/keyassign/KeySetControls.h"
#include "devices/mouse/MouseControls.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

namespace zorvek {
namespace {

namespace fs = std::filesystem;

// Every name="..." of a layout file.
std::set<std::string> NamesIn(const std::string& layout) {
    fs::path path = fs::path(ZORVEK_SOURCE_DIR) / "resources/skin/XML" / layout;
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    std::set<std::string> names;
    const std::string key = " name=\"";
    for (size_t at = all.find(key); at != std::string::npos; at = all.find(key, at)) {
        at += key.size();
        size_t end = all.find('"', at);
        if (end == std::string::npos)
            break;
        names.insert(all.substr(at, end - at));
    }
    return names;
}

TEST(PageControls, TheMousePageHoldsEveryNameItsCodeUses) {
    const std::set<std::string> names = NamesIn("DeviceXml/mousedevice.xml");
    namespace m = mouse::controls;
    for (const char* plain :
         {page::kSelectPanel, page::kProfilePanel, page::kLightPanel, page::kFunctionSwitch,
          page::kKeyFunctionSwitch, m::kSettingsTabs, m::kSettingsOptions, m::kTip,
          m::kPointerSpeed, m::kPointerPrecision, m::kScrollSpeed, m::kScrollPage, m::kDoubleClick})
        EXPECT_TRUE(names.count(plain)) << plain;
    struct Numbered {
        const char* prefix;
        int count;
    } numbered[] = {{m::kDpiSlider, 5},      {m::kDpiEdit, 5},        {m::kDpiLayout, 5},
                    {m::kDpiEnable, 5},      {m::kDpiSelect, 5},      {m::kDpiColour, 5},
                    {m::kReportRate, 5},     {m::kSettingsOption, 2}, {page::kKeyButton, 11},
                    {page::kLightButton, 15}};
    for (const Numbered& n : numbered)
        for (int i = 0; i < n.count; ++i)
            EXPECT_TRUE(names.count(n.prefix + std::to_string(i))) << n.prefix << i;
}

TEST(PageControls, TheKeySettingPanelAndTheMouseKeysPageHoldTheirNames) {
    namespace k = keyassign::controls;
    const std::set<std::string> page = NamesIn("DeviceXml/mousedevice.xml");
    for (const char* name : {k::kPanel, k::kKeyList})
        EXPECT_TRUE(page.count(name)) << name;
    const std::set<std::string> panel = NamesIn("CustomControlXML/KeySetControl.xml");
    for (const char* name :
         {k::kLayout,       k::kKeyLabel,      k::kFunctionCombo, k::kTabs,
          k::kOtherLabel,   k::kMouseCombo,    k::kSwingCombo,    k::kSwingCount,
          k::kSwingDelay,   k::kSwingSpeed,    k::kWheelCombo,    k::kWheelCount,
          k::kWheelDelay,   k::kWheelSpeed,    k::kDpiCombo,      k::kFireInterval,
          k::kFireShots,    k::kKeyEdit,       k::kMediaCombo,    k::kSystemCombo,
          k::kMacroCombo,   k::kPlayModeCombo, k::kRepeatLayout,  k::kRepeatEdit,
          k::kGunCombo,     k::kShortcutCombo, k::kDefaultButton, k::kApplyButton,
          k::kCancelButton, k::kSaveButton})
        EXPECT_TRUE(panel.count(name)) << name;
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(panel.count(k::kModifierOption + std::to_string(i))) << i;
}

TEST(PageControls, EveryDevicePageHasItsPictureAndTheProfilePanelItsTabs) {
    for (const char* layout : {"DeviceXml/mousedevice.xml", "DeviceXml/keyboarddevice.xml",
                               "DeviceXml/mousepaddevice.xml", "DeviceXml/hs6533device.xml"})
        EXPECT_TRUE(NamesIn(layout).count(page::kSelectPanel)) << layout;
    const std::set<std::string> profile = NamesIn("CustomControlXML/DeviceProfile.xml");
    for (const char* tab :
         {page::kLightingTab, page::kKeysTab, page::kMacrosTab, page::kSystemTab, page::kCursorTab,
          page::kVoiceTab, page::kMagicTab, page::kSurroundTab}) {
        EXPECT_TRUE(profile.count(tab)) << tab;
        EXPECT_GT(page::FunctionPageOfTab(tab), 0) << tab;
    }
    EXPECT_EQ(page::FunctionPageOfTab("no_such_tab"), 0);
}

} // namespace
} // namespace zorvek
