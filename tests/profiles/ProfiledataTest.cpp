/*
 * Tests the per-device profile data classes (basic, keyboard, mouse and headset) against JSON
 * files in a temporary folder. The fixture writes a default profile and a profile file. Bind gives
 * an object both paths and loads the device section; the tests then read through getters, change
 * values through setters, save, and check the file again as JSON or raw text. Many cases check
 * fallbacks: members missing from a profile come from the default, bad shapes and oversized files
 * give defaults, and nothing throws.
 */
#include "TempFolder.h"
#include "common/JsonFile.h"
#include "profiles/CHs6533Profiledata.h"
#include "profiles/CKeyboardProfiledata.h"
#include "profiles/CMouseProfiledata.h"

#include <gtest/gtest.h>

using namespace zorvek::json;
using namespace zorvek::profiles;

namespace {

// A data folder with a default profile whose section holds the given JSON.
class ProfileFixture : public ::testing::Test {
protected:
    // The section becomes the only element of "Device", so it is the section at device index 0.
    void SetDefaultSection(const std::string& sectionJson) {
        dir.Write("default.Json", "{\"Device\": [" + sectionJson + "]}");
    }
    void WriteProfile(const std::string& text) { dir.Write("p.Json", text); }
    // The default path is set before the load so that a section or member the profile lacks can be
    // taken from the default profile during that load.
    template <class Data>
    void Bind(Data& data) {
        data.SetDefaultProfilePath(dir.File("default.Json"));
        data.SetProfilePath(dir.File("p.Json"));
        data.LoadDeviceSection(dir.File("p.Json"));
    }
    // Reads the file back from disk, so it sees only what a save or a repair actually wrote.
    Json::Value Saved() { return LoadJsonFile(dir.File("p.Json")); }

    TempFolder dir;
};

} // namespace

// The profile has names but no "Device"; loading fills the section from the default and writes it,
// and the two name members stay.
TEST_F(ProfileFixture, MissingSectionIsRepairedFromTheDefaultKeepingTheNames) {
    SetDefaultSection(R"({"LightInfo": {"SelectItem": 3, "Red": 9}})");
    WriteProfile(R"({"profilename": "Gaming", "profileUUID": "id1"})");
    CBasicProfiledata data;
    Bind(data);
    Json::Value saved = Saved();
    EXPECT_EQ(saved["profilename"].asString(), "Gaming");
    EXPECT_EQ(saved["profileUUID"].asString(), "id1");
    EXPECT_EQ(saved["Device"][0]["LightInfo"]["SelectItem"].asInt(), 3);
    EXPECT_EQ(data.GetLightInfo().red, 9);
}

// With no default.Json, loading has nothing to copy from, so the section stays null.
TEST_F(ProfileFixture, WithoutDefaultTheSectionStaysNullAndGettersGiveDefaults) {
    WriteProfile(R"({"profilename": "A", "profileUUID": "a"})");
    CKeyboardProfiledata data;
    Bind(data);
    EXPECT_TRUE(data.GetDeviceSection().isNull());
    // Every getter must cope with a null section: records come back zeroed, lists come back empty,
    // and the colour getter still returns the requested count of 4.
    EXPECT_EQ(data.GetLightInfo().selectItem, 0);
    EXPECT_TRUE(data.GetKeyList().empty());
    EXPECT_EQ(data.GetKeyboardSystem().repeat, 0);
    EXPECT_EQ(data.GetCustomLightColors(2, 4).size(), 4u);
    // Nothing to repair with: the profile is left as it was and no default
    // profile is made up.
    EXPECT_EQ(dir.Read("p.Json"), R"({"profilename": "A", "profileUUID": "a"})");
    EXPECT_FALSE(dir.Exists("default.Json"));
}

// A profile saved before a member existed (an older mouse profile without
// "KeyList") reads the member from the default profile; what it has stays,
// and the file is left as it is until a save. A file that cannot be read is
// said, and the section is the default's.
TEST_F(ProfileFixture, MembersAProfileLacksComeFromTheDefaultAndAnUnreadableFileIsSaid) {
    // Two members: LightInfo, which the old profile has, and KeyList, which it lacks.
    SetDefaultSection(R"({"LightInfo": {"SelectItem": 3}, "KeyList": [16777473, 16777474]})");
    const std::string old =
        R"({"profilename": "Old", "Device": [{"LightInfo": {"SelectItem": 5}}]})";
    WriteProfile(old);
    CMouseProfiledata data;
    Bind(data);
    EXPECT_EQ(data.LastLoadResult(), ListResult::kDone);
    EXPECT_EQ(data.GetLightInfo().selectItem, 5);
    EXPECT_EQ(data.GetKeyList().size(), 2u);
    // The member filled from the default lives only in memory; the file keeps its exact original
    // text.
    EXPECT_EQ(dir.Read("p.Json"), old);

    // One byte over kMaxJsonFileSize. The load reports kTooLarge, the section falls back to the
    // default's (SelectItem 3), and the file stays unchanged at its full size.
    WriteProfile(std::string(kMaxJsonFileSize + 1, ' '));
    data.LoadDeviceSection(dir.File("p.Json"));
    EXPECT_EQ(data.LastLoadResult(), ListResult::kTooLarge);
    EXPECT_EQ(data.GetLightInfo().selectItem, 3);
    EXPECT_EQ(dir.Read("p.Json").size(), kMaxJsonFileSize + 1);
}

// Loading the default path itself must not repair it, even when it has no section for the device.
TEST_F(ProfileFixture, TheDefaultProfileIsNeverRepaired) {
    // A device without a profile of its own reads the default profile; one
    // that lacks the device's section must stay as installed.
    dir.Write("default.Json", R"({"Device": []})");
    CMouseProfiledata data;
    data.SetDefaultProfilePath(dir.File("default.Json"));
    data.LoadDeviceSection(dir.File("default.Json"));
    EXPECT_TRUE(data.GetDeviceSection().isNull());
    EXPECT_EQ(dir.Read("default.Json"), R"({"Device": []})");
}

TEST_F(ProfileFixture, LightInfoReadsBytesFlagsAndZeroForMissingMembers) {
    // SelectItem 260 is 256 + 4, so keeping the low byte gives 4. MultiColor 5 is read as a flag,
    // so it gives 1. Red is absent, so it reads as 0.
    WriteProfile(R"({"Device": [{"LightInfo": {"SelectItem": 260, "MultiColor": 5, "Blue": 7}}]})");
    CBasicProfiledata data;
    Bind(data);
    LightRecord r = data.GetLightInfo();
    EXPECT_EQ(r.selectItem, 4) << "low 8 bits";
    EXPECT_EQ(r.multiColor, 1);
    EXPECT_EQ(r.blue, 7);
    EXPECT_EQ(r.red, 0);

    // Binding again replaces the section. One without LightInfo yields an all-zero record rather
    // than the previous values.
    WriteProfile(R"({"Device": [{"KeyList": []}]})");
    Bind(data);
    EXPECT_EQ(data.GetLightInfo().multiColor, 0) << "missing LightInfo is all zero";
}

TEST_F(ProfileFixture, KeyAssignmentsSplitIntoBytesAndWriteBackTheSameInteger) {
    // 0x70 * 65536 + 1 * 256 + 2 = 7340290. The three bytes are stored high first: 0x70, 0x01,
    // 0x02.
    const int packed = 0x70 * 65536 + 1 * 256 + 2;
    WriteProfile(R"({"Device": [{"KeyList": [{"Assignment": )" + std::to_string(packed) +
                 R"(, "DefaultAssignment": 2097156}, {"Assignment": 1}]}]})");
    CMouseProfiledata data;
    Bind(data);
    std::vector<KeyAssignment> keys = data.GetKeyList();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].assignment[0], 0x70);
    EXPECT_EQ(keys[0].assignment[1], 0x01);
    EXPECT_EQ(keys[0].assignment[2], 0x02);
    // 2097156 is 0x200004, so byte 0 is 0x20, byte 1 is 0 and byte 2 is 0x04.
    EXPECT_EQ(keys[0].defaultAssignment[0], 0x20);
    EXPECT_EQ(keys[0].defaultAssignment[2], 0x04);
    EXPECT_EQ(keys[1].key, 1);
    // The second key's Assignment 1 splits into 0, 0, 1. Setting byte 0 to 0x10 repacks to 0x10 *
    // 65536 + 1 = 1048577.
    keys[1].assignment[0] = 0x10;
    data.SetKeyList(keys);
    ASSERT_TRUE(data.Save());
    Json::Value saved = Saved()["Device"][0]["KeyList"];
    EXPECT_EQ(saved[0]["Assignment"].asInt(), packed);
    // SetKeyList writes back Assignment only; DefaultAssignment keeps the number loaded from the
    // file.
    EXPECT_EQ(saved[0]["DefaultAssignment"].asInt(), 2097156) << "never rewritten";
    EXPECT_EQ(saved[1]["Assignment"].asInt(), 0x10 * 65536 + 1);
}

TEST_F(ProfileFixture, DpiStagesKeepBytesAndMergeWithTheCache) {
    WriteProfile(R"({"Device": [{"DPIStages": {"StageActive": 2, "StageDPIs": [
        {"StageActive": 1, "StageDPIX": 1600, "StageDPIY": 800, "StageColorR": 255},
        {"StageActive": 1, "StageDPIX": 3200}]}}]})");
    CMouseProfiledata data;
    Bind(data);
    std::vector<DpiStage> stages = data.GetDpiStages();
    ASSERT_EQ(stages.size(), 2u);
    // 1600 is 0x0640, which splits into low byte 0x40 and high byte 0x06.
    EXPECT_EQ(stages[0].dpiXLow, 0x40);
    EXPECT_EQ(stages[0].dpiXHigh, 0x06);
    EXPECT_EQ(stages[0].DpiY(), 800);
    EXPECT_EQ(data.GetDpiStageActive(), 2);

    // Duplicating stage 0 checks that a third stage is appended to StageDPIs on save.
    stages.push_back(stages[0]);
    data.SetDpiStages(stages);
    ASSERT_TRUE(data.Save());
    EXPECT_EQ(Saved()["Device"][0]["DPIStages"]["StageDPIs"][2]["StageDPIX"].asInt(), 1600);

    // A profile with fewer stages overwrites only the first ones of the cache.
    WriteProfile(R"({"Device": [{"DPIStages": {"StageDPIs": [{"StageDPIX": 400}]}}]})");
    // The object keeps its stage cache across loads. The new file's single stage replaces stage 0
    // with 400, while stages 1 and 2 keep the cached values, 3200 and 1600.
    Bind(data);
    stages = data.GetDpiStages();
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_EQ(stages[0].DpiX(), 400);
    EXPECT_EQ(stages[1].DpiX(), 3200);
}

// The mouse system record is built from SystemStages, but its report rate is StageActive of
// ReportStages. The setter writes that field back to the same place.
TEST_F(ProfileFixture, MouseSystemUsesReportStagesForTheSixthValue) {
    WriteProfile(R"({"Device": [{"SystemStages": {"DoubleClickTime": 500, "ScorllPage": 1},
                                "ReportStages": {"StageActive": 3}}]})");
    CMouseProfiledata data;
    Bind(data);
    MouseSystemRecord r = data.GetMouseSystem();
    EXPECT_EQ(r.doubleClickTime, 500);
    EXPECT_EQ(r.scrollPage, 1);
    EXPECT_EQ(r.reportRate, 3);
    r.reportRate = 1;
    data.SetMouseSystem(r);
    EXPECT_EQ(data.GetDeviceSection()["ReportStages"]["StageActive"].asInt(), 1);
}

// The cases pin the rule. Types 0 and 1 use slot 1, types 2 to 12 use their own number, 13 has no
// slot (-1), and 14 and 20 fall back to slot 1.
TEST_F(ProfileFixture, EqualiserSlotRule) {
    struct Case {
        int type;
        int slot;
    } cases[] = {{0, 1}, {1, 1}, {5, 5}, {12, 12}, {13, -1}, {14, 1}, {20, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(CHs6533Profiledata::EqSlot(c.type), c.slot) << c.type;

    // Slot 0 is null and slot 1 holds two values. Types 0, 1 and 20 all map to slot 1, so they
    // read 3, -2.
    WriteProfile(R"({"Device": [{"EQHzValueInfo": [null, [{"value": 3}, {"value": -2}]]}]})");
    CHs6533Profiledata data;
    Bind(data);
    EXPECT_EQ(data.GetEqValues(0), data.GetEqValues(1));
    EXPECT_EQ(data.GetEqValues(20)[1], -2);
    EXPECT_TRUE(data.GetEqValues(13).empty());
    // A missing slot is created with zeros in the section.
    EXPECT_EQ(data.GetEqValues(4), std::vector<int>(10, 0));
    EXPECT_EQ(data.GetDeviceSection()["EQHzValueInfo"][4][9]["value"].asInt(), 0);
    data.SetEqValues(13, {9, 9, 9});
    // Eleven values are given; only the first ten are kept, matching the ten entries of a slot.
    data.SetEqValues(2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    EXPECT_EQ(data.GetEqValues(2), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(ProfileFixture, HeadsetPresetsAndSystemRoundTrip) {
    WriteProfile(R"({"Device": [{"LightInfo": {}}]})");
    CHs6533Profiledata data;
    Bind(data);
    // A non-ASCII name checks that UTF-8 text survives a save and a reload.
    data.SetCustomEqNames({"Мой", "Bass"});
    data.SetCustomEqValues(1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    HeadsetSystemRecord r;
    r.eqType = 13;
    r.micMonitorValue = 70;
    data.SetHeadsetSystem(r);
    ASSERT_TRUE(data.Save());
    CHs6533Profiledata again;
    Bind(again);
    EXPECT_EQ(again.GetCustomEqNames(), (std::vector<std::string>{"Мой", "Bass"}));
    EXPECT_EQ(again.GetCustomEqValues(1)[9], 1);
    EXPECT_EQ(again.GetHeadsetSystem().micMonitorValue, 70);
    // The test pins the saved CustomEqSeletIndex as 0 after a record with eqType 13.
    EXPECT_EQ(Saved()["Device"][0]["SystemSetStages"]["CustomEqSeletIndex"].asInt(), 0);
    // An empty name list removes the member instead of storing an empty array.
    again.SetCustomEqNames({});
    EXPECT_TRUE(again.GetDeviceSection()["CustomEQNameInfo"].isNull());
}

TEST_F(ProfileFixture, CustomLightColoursAreCreatedForAMissingGroup) {
    WriteProfile(R"({"Device": [{"LightInfo": {}}]})");
    CKeyboardProfiledata data;
    Bind(data);
    // Group 2 does not exist yet, so the getter creates it in the section with 16 zeroed colours,
    // Alpha included.
    std::vector<LedColor> colors = data.GetCustomLightColors(2, 16);
    ASSERT_EQ(colors.size(), 16u);
    EXPECT_EQ(colors[15].red, 0);
    const Json::Value& group = data.GetDeviceSection()["CustomLightMode"]["LightColorInfo"][2];
    ASSERT_EQ(group.size(), 16u);
    EXPECT_EQ(group[15]["Alpha"].asInt(), 0);
    colors[3] = {1, 2, 3, 4};
    data.SetCustomLightColors(colors, 2);
    // The selected group index is stored apart from the colours, and both must survive the reload.
    data.SetCustomLightGroup(2);
    ASSERT_TRUE(data.Save());
    CKeyboardProfiledata again;
    Bind(again);
    EXPECT_EQ(again.GetCustomLightGroup(), 2);
    EXPECT_EQ(again.GetCustomLightColors(2, 16)[3].alpha, 4);
}

TEST_F(ProfileFixture, SaveWritesSortedMembersAndKeepsTheNames) {
    WriteProfile(R"({"profilename": "Keep", "profileUUID": "k", "Device": [{}]})");
    CKeyboardProfiledata data;
    Bind(data);
    AudioLightRecord audio;
    audio.audioMode = 3;
    audio.multiColor = 1;
    data.SetAudioLightInfo(audio);
    ASSERT_TRUE(data.Save());
    std::string text = dir.Read("p.Json");
    // Members are written sorted by name. "7ColorFlags" starts with a digit and so precedes
    // "AudioMode".
    EXPECT_LT(text.find("\"7ColorFlags\""), text.find("\"AudioMode\""));
    EXPECT_EQ(Saved()["profilename"].asString(), "Keep");
    EXPECT_EQ(data.GetAudioLightInfo().audioMode, 3);
}

// An empty path is ignored, and the earlier non-empty path stays in effect.
TEST_F(ProfileFixture, EmptyPathsLeaveThePreviousPath) {
    CBasicProfiledata data;
    data.SetProfilePath("/a/p.Json");
    data.SetProfilePath("");
    data.SetDefaultProfilePath("/d.Json");
    data.SetDefaultProfilePath("");
    EXPECT_EQ(data.GetProfilePath(), "/a/p.Json");
    EXPECT_EQ(data.GetDefaultProfilePath(), "/d.Json");
}

// Each shape goes through keyboard, mouse and headset objects. The calls are made only to prove
// that none of them crash or throw, and every Save must still return true.
TEST_F(ProfileFixture, HostileShapesNeverCrashAnyGetterOrSetter) {
    const char* sections[] = {
        R"("a string")",
        R"([1, 2, 3])",
        R"({"LightInfo": [1], "KeyList": {"a": 1}, "LightList": [5, null, "x", {"red": "z"}],
            "DPIStages": [1], "SystemStages": "x", "CustomLightMode": {"CustomLightModeGroupIndex":
            99999999, "LightColorInfo": "x"}, "EQHzValueInfo": {"a": 1}, "CorrectInfo": [1, "x"],
            "CustomEQNameInfo": [1, {"Name": 5}], "SystemSetStages": [], "AudioLightInfo": 7})",
        R"({"KeyList": [{"Assignment": "text"}, {"Assignment": 1e40}, [1], null]})",
    };
    for (const char* section : sections) {
        WriteProfile(std::string("{\"Device\": [") + section + "]}");
        CKeyboardProfiledata keyboard;
        Bind(keyboard);
        keyboard.GetLightInfo();
        keyboard.GetAudioLightInfo();
        keyboard.GetLightList();
        std::vector<KeyAssignment> keys = keyboard.GetKeyList();
        keyboard.SetKeyList(keys);
        keyboard.GetKeyboardSystem();
        // The third shape gives the group index 99999999. It is passed on unchanged to the colour
        // getter and setter.
        int group = keyboard.GetCustomLightGroup();
        keyboard.GetCustomLightColors(group, 8);
        keyboard.SetCustomLightColors(std::vector<LedColor>(3), group);
        keyboard.SetLightInfo(keyboard.GetLightInfo());
        EXPECT_TRUE(keyboard.Save());
        CMouseProfiledata mouse;
        Bind(mouse);
        mouse.SetDpiStages(mouse.GetDpiStages());
        mouse.SetMouseSystem(mouse.GetMouseSystem());
        mouse.GetCorrectInfo();
        CHs6533Profiledata headset;
        Bind(headset);
        headset.GetEqValues(3);
        headset.SetCustomEqNames(headset.GetCustomEqNames());
        headset.SetHeadsetSystem(headset.GetHeadsetSystem());
        EXPECT_TRUE(headset.Save()) << section;
    }
    // A fresh object that has loaded nothing yields an empty light list.
    EXPECT_EQ(CKeyboardProfiledata().GetLightList().size(), 0u);
}

TEST_F(ProfileFixture, CustomEffectStepsComeFromTheNamedFileNextToTheLightConfig) {
    // The light configuration lists entries per device; each entry's Guid names a ".light" file in
    // the same folder.
    dir.Write("noviq_light.config",
              R"({"LightInfo": [[{"Guid": "fx1", "LightName": "Mine"}, {"Guid": "../p"}]]})");
    // Time 70000 is larger than 16 bits and must come back whole. The empty second step still
    // counts as a step.
    dir.Write("fx1.light", R"({"LEDEffectList": [{"LEDREGMode": 3, "red": 255, "Time": 70000,
                                                   "Cyle": 2}, {}]})");
    WriteProfile(R"({"Device": [{"LightInfo": {"SelectItem": 0}}]})");
    CBasicProfiledata data;
    Bind(data);
    data.SetLightConfigPath(dir.File("noviq_light.config"));
    // Only the path is set here; the steps stay empty until LoadLightConfig has read the file.
    EXPECT_TRUE(data.GetCustomEffectSteps().empty()) << "no light configuration loaded yet";
    data.LoadLightConfig(dir.File("noviq_light.config"));
    data.GetLightInfo();
    std::vector<LightEffectStep> steps = data.GetCustomEffectSteps();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].mode, 3);
    EXPECT_EQ(steps[0].time, 70000u);
    EXPECT_EQ(steps[0].cycle, 2u);

    std::vector<std::string> names = {"old"};
    // GetUserLightNames replaces the caller's vector. An entry without LightName gives an empty
    // string.
    ASSERT_TRUE(data.GetUserLightNames(names));
    EXPECT_EQ(names, (std::vector<std::string>{"Mine", ""}));
    data.SetDeviceIndex(3);
    // Device index 3 has no list in the config, so the call returns false and leaves the two names
    // from the previous call untouched.
    EXPECT_FALSE(data.GetUserLightNames(names)) << "no element for this device";
    EXPECT_EQ(names.size(), 2u);
    data.SetDeviceIndex(0);

    LightRecord r;
    r.selectItem = 1; // names "../p": refused
    data.SetLightInfo(r);
    EXPECT_TRUE(data.GetCustomEffectSteps().empty());
}
