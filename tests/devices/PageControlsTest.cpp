// The control names the device code looks for, against the layout files the
// program ships: a renamed control in a layout would silently disconnect a
// page control.

#include "devices/DevicePageControls.h"
#include "devices/headset/audio/AudioControls.h"
#include "devices/keyassign/KeySetControls.h"
#include "devices/keyboard/KeyboardControls.h"
#include "devices/mouse/MouseControls.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zorvek {
namespace {

namespace fs = std::filesystem;

// Every name="..." of a layout file.
std::set<std::string> NamesIn(const std::string& layout) {
    // The path is built from ZORVEK_SOURCE_DIR, so the check reads the layout files as they stand
    // in the source tree rather than any copy set up at run time.
    fs::path path = fs::path(ZORVEK_SOURCE_DIR) / "resources/skin/XML" / layout;
    std::ifstream in(path);
    // A missing or unreadable file fails here without stopping the test; the stream then yields no
    // text and an empty set, so every later name check also fails and reports its own name.
    EXPECT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    std::set<std::string> names;
    // The space before name is part of the key, so an attribute whose name merely ends in name
    // does not match, and only values written in double quotes are taken.
    const std::string key = " name=\"";
    // Each pass moves past the key before searching again, so the scan always advances and ends
    // once no further key follows.
    for (size_t at = all.find(key); at != std::string::npos; at = all.find(key, at)) {
        at += key.size();
        size_t end = all.find('"', at);
        // An opening quote with no closing quote ends the scan, and the names already collected
        // are still returned.
        if (end == std::string::npos)
            break;
        // The set drops repeated names, so the tests check only that a name is present, never how
        // many controls carry it.
        names.insert(all.substr(at, end - at));
    }
    return names;
}

// Each plain name must appear in the mouse page layout exactly as the code spells it.
TEST(PageControls, TheMousePageHoldsEveryNameItsCodeUses) {
    const std::set<std::string> names = NamesIn("DeviceXml/mousedevice.xml");
    namespace m = mouse::controls;
    for (const char* plain :
         {page::kSelectPanel, page::kProfilePanel, page::kLightPanel, page::kFunctionSwitch,
          page::kKeyFunctionSwitch, m::kSettingsTabs, m::kSettingsOptions, m::kTip,
          m::kPointerSpeed, m::kPointerPrecision, m::kScrollSpeed, m::kScrollPage, m::kDoubleClick})
        EXPECT_TRUE(names.count(plain)) << plain;
    // A numbered control is its prefix followed by the indexes 0 to count - 1; for example,
    // {m::kDpiSlider, 5} requires the prefix with 0, 1, 2, 3 and 4 appended.
    struct Numbered {
        const char* prefix;
        int count;
    } numbered[] = {{m::kDpiSlider, 5},      {m::kDpiEdit, 5},        {m::kDpiLayout, 5},
                    {m::kDpiEnable, 5},      {m::kDpiSelect, 5},      {m::kDpiColour, 5},
                    {m::kReportRate, 5},     {m::kSettingsOption, 2}, {page::kKeyButton, 11},
                    {page::kLightButton, 15}};
    // A failure message names both the prefix and the missing index.
    for (const Numbered& n : numbered)
        for (int i = 0; i < n.count; ++i)
            EXPECT_TRUE(names.count(n.prefix + std::to_string(i))) << n.prefix << i;
}

TEST(PageControls, TheKeyboardPageHoldsEveryNameItsCodeUses) {
    const std::set<std::string> names = NamesIn("DeviceXml/keyboarddevice.xml");
    namespace k = keyboard::controls;
    for (const char* plain : {page::kSelectPanel,
                              page::kProfilePanel,
                              page::kLightPanel,
                              page::kFunctionSwitch,
                              page::kKeyFunctionSwitch,
                              k::kPicture,
                              k::kMacroPanel,
                              k::kKeySetPanel,
                              k::kWinLock,
                              k::kWLock,
                              k::kKey6Lock,
                              k::kRepeatRate,
                              k::kRepeatDelayLabel,
                              k::kRepeatInput,
                              k::kResetRepeat,
                              k::kTextTest,
                              k::kCustomBar,
                              k::kCustomBright,
                              k::kCustomOff,
                              k::kViewSwitch})
        EXPECT_TRUE(names.count(plain)) << plain;
    // These counts must match how many of each control the keyboard page defines, with indexes
    // starting at 0.
    struct Numbered {
        const char* prefix;
        int count;
    } numbered[] = {
        {k::kPollingRate, 4}, {k::kRepeatDelay, 4}, {k::kLayerOption, 2}, {k::kViewOption, 2}};
    for (const Numbered& n : numbered)
        for (int i = 0; i < n.count; ++i)
            EXPECT_TRUE(names.count(n.prefix + std::to_string(i))) << n.prefix << i;
    // The custom lighting group is looked up in the shared lighting layout rather than in the
    // keyboard page.
    EXPECT_TRUE(NamesIn("CustomControlXML/LightControl.xml").count(k::kCustomGroup));
}

TEST(PageControls, TheKeySettingPanelAndTheMouseKeysPageHoldTheirNames) {
    namespace k = keyassign::controls;
    // The key setting panel's container and its key list sit on the mouse page, while its inner
    // controls live in their own layout, checked below.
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
    // The modifier options are numbered 0 to 4.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(panel.count(k::kModifierOption + std::to_string(i))) << i;
}

TEST(PageControls, TheHeadsetPageAndItsAudioPanelsHoldTheirNames) {
    namespace a = headset::audio::controls;
    const std::set<std::string> page = NamesIn("DeviceXml/hs6533device.xml");
    for (const char* name : {page::kFunctionSwitch, page::kKeyFunctionSwitch, page::kLightPanel,
                             a::kVoicePanel, a::kMagicPanel, a::kSurroundPanel})
        EXPECT_TRUE(page.count(name)) << name;
    struct Panel {
        const char* layout;
        std::vector<std::string> names;
    };
    // The sound panel's fixed names come first; the numbered equaliser controls are added below.
    std::vector<std::string> sound = {a::kMicOption,     a::kMicSlider,    a::kMonitorOption,
                                      a::kMonitorSlider, a::kNoiseOption,  a::kVoiceStatus,
                                      a::kEqLayout,      a::kCustomLayout, a::kNameEdit,
                                      a::kNameCombo,     a::kSave,         a::kDelete};
    // The equaliser options count from 1 to 13 while the sliders count from 0 to 9, so each range
    // must match the layout's numbering as written.
    for (int n = 1; n <= 13; ++n)
        sound.push_back(a::kEqOption + std::to_string(n));
    for (int i = 0; i < 10; ++i)
        sound.push_back(a::kEqSlider + std::to_string(i));
    std::vector<std::string> magic = {a::kMagicEnable, a::kMagicLayout, a::kMagicStatus};
    // The magic options likewise start at 1, running from 1 to 4.
    for (int n = 1; n <= 4; ++n)
        magic.push_back(a::kMagicOption + std::to_string(n));
    // Each panel pairs a layout file with the names expected in it, so a failure reports both the
    // file and the name.
    const Panel panels[] = {
        {"CustomControlXML/Voice6533Control.xml", sound},
        {"CustomControlXML/MagicControl.xml", magic},
        {"CustomControlXML/VirtualSet.xml", {a::kSurroundOption, a::kRoomOption, a::kRoomSize}}};
    for (const Panel& p : panels) {
        const std::set<std::string> names = NamesIn(p.layout);
        for (const std::string& name : p.names)
            EXPECT_TRUE(names.count(name)) << p.layout << ": " << name;
    }
}

TEST(PageControls, EveryDevicePageHasItsPictureAndTheProfilePanelItsTabs) {
    // Every one of the four device pages must carry the select panel.
    for (const char* layout : {"DeviceXml/mousedevice.xml", "DeviceXml/keyboarddevice.xml",
                               "DeviceXml/mousepaddevice.xml", "DeviceXml/hs6533device.xml"})
        EXPECT_TRUE(NamesIn(layout).count(page::kSelectPanel)) << layout;
    const std::set<std::string> profile = NamesIn("CustomControlXML/DeviceProfile.xml");
    for (const char* tab :
         {page::kLightingTab, page::kKeysTab, page::kMacrosTab, page::kSystemTab, page::kCursorTab,
          page::kVoiceTab, page::kMagicTab, page::kSurroundTab}) {
        EXPECT_TRUE(profile.count(tab)) << tab;
        // Each known tab must map to a function page above 0, which keeps the tab names and the
        // mapping in step.
        EXPECT_GT(page::FunctionPageOfTab(tab), 0) << tab;
    }
    // A name that matches no tab maps to 0.
    EXPECT_EQ(page::FunctionPageOfTab("no_such_tab"), 0);
}

} // namespace
} // namespace zorvek
