#include "FileSizeLimit.h"
#include "TempFolder.h"
#include "common/JsonFile.h"
#include "profiles/CProfileList.h"

#include <gtest/gtest.h>

using namespace zorvek::json;
using namespace zorvek::profiles;

namespace {

constexpr int kEnglish = 1, kRussian = 0, kChinese = 3;

class ProfileListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("default.Json",
                  R"({"Device": [{"LightInfo": {"SelectItem": 1}, "CustomEQNameInfo": null}]})");
        Reopen(kEnglish);
    }
    // A fresh list object over the same folder, as at the next start.
    void Reopen(int language, int kind = 1) {
        list = CProfileList();
        list.SetDeviceKind(kind);
        list.SetLanguage(language);
        list.SetProfileFolders(dir.File("data"), dir.File("default.Json"));
        std::filesystem::create_directories(dir.File("data"));
        ASSERT_EQ(list.InitProfileList(), ListResult::kDone);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const ProfileEntry& entry : list.Entries())
            names.push_back(entry.name);
        return names;
    }
    Json::Value ListFile() const { return LoadJsonFile(dir.File("data/ProfileList.ini")); }
    Json::Value ProfileFile(int index) const { return LoadJsonFile(list.GetProfilePathAt(index)); }
    void WriteList(const std::string& entriesJson, int select = 0) {
        dir.Write("data/ProfileList.ini", "{\"profilelist\": [" + entriesJson +
                                              "], \"profileselect\": " + std::to_string(select) +
                                              "}");
    }

    TempFolder dir;
    CProfileList list;
};

} // namespace

TEST_F(ProfileListFixture, FirstStartCreatesOneDefaultProfileWithOnlyItsNames) {
    EXPECT_EQ(Names(), std::vector<std::string>{"Profile 1"});
    EXPECT_EQ(list.GetSelectedIndex(), 0);
    Json::Value file = ListFile();
    EXPECT_EQ(file["profileselect"].asInt(), 0);
    EXPECT_EQ(file["profilename"].asString(), "Profile 1");
    EXPECT_EQ(file["profilelist"][0]["profileislink"].asInt(), 0);
    EXPECT_EQ(file["profilelist"][0]["profilelinkmame"].asString(), "");
    Json::Value profile = ProfileFile(0);
    EXPECT_EQ(profile.getMemberNames(), (std::vector<std::string>{"profileUUID", "profilename"}));
    EXPECT_EQ(profile["profileUUID"].asString(), list.GetCurrentProfileId());
}

TEST_F(ProfileListFixture, AddTakesTheFirstFreeNumberIgnoringCase) {
    ASSERT_EQ(list.AddProfile(), ListResult::kDone);
    ASSERT_EQ(list.SelectProfile(1), ListResult::kDone);
    ASSERT_EQ(list.RenameProfile("profile 2"), ListResult::kDone);
    ASSERT_EQ(list.AddProfile(), ListResult::kDone);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Profile 1", "profile 2", "Profile 3"}));
    EXPECT_EQ(ListFile()["profileselect"].asInt(), 2) << "the new profile is selected next start";
    EXPECT_EQ(list.GetSelectedIndex(), 1);
    EXPECT_EQ(ProfileFile(2)["profilename"].asString(), "Profile 3");
    EXPECT_EQ(list.GetProfileCount(), 3);
}

TEST_F(ProfileListFixture, CopyAppendsCopyAndTakesTheWholeDocument) {
    ASSERT_EQ(list.RenameProfile("A"), ListResult::kDone);
    Json::Value doc = ProfileFile(0);
    doc["Device"][0]["LightInfo"]["Red"] = 200;
    ASSERT_EQ(SaveJsonFile(list.GetProfilePathAt(0), doc), 0);
    ASSERT_EQ(list.CopyProfile(), ListResult::kDone);
    ASSERT_EQ(list.CopyProfile(), ListResult::kDone);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "A copy", "A copy copy"}));
    Json::Value copy = ProfileFile(2);
    EXPECT_EQ(copy["Device"][0]["LightInfo"]["Red"].asInt(), 200);
    EXPECT_EQ(copy["profilename"].asString(), "A copy copy");
    EXPECT_EQ(copy["profileUUID"].asString(), list.Entries()[2].id);
    EXPECT_NE(list.Entries()[1].id, list.Entries()[2].id);
}

TEST_F(ProfileListFixture, ImportAppendsANumberWhileTheNameIsUsed) {
    dir.Write("Gaming.json", R"({"profilename": "x", "profileUUID": "y", "Device": [{"k": 1}]})");
    dir.Write("NoId.json", R"({"profilename": "x", "Device": []})");
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(list.ImportProfile(dir.File("Gaming.json")), ListResult::kDone);
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"Profile 1", "Gaming", "Gaming(1)", "Gaming(1)(2)"}));
    EXPECT_EQ(ProfileFile(1)["Device"][0]["k"].asInt(), 1);
    EXPECT_EQ(ProfileFile(1)["profileUUID"].asString(), list.Entries()[1].id);
    EXPECT_EQ(list.ImportProfile(dir.File("NoId.json")), ListResult::kBadFile);
    EXPECT_EQ(list.ImportProfile(dir.File("missing.json")), ListResult::kBadFile);
    EXPECT_EQ(list.Entries().size(), 4u);
}

TEST_F(ProfileListFixture, ExportWritesTheSelectedDocument) {
    ASSERT_EQ(list.ExportProfile(dir.File("out.json")), ListResult::kDone);
    Json::Value out = LoadJsonFile(dir.File("out.json"));
    EXPECT_EQ(out["profilename"].asString(), "Profile 1");
    EXPECT_EQ(list.ExportProfile(dir.File("nofolder/out.json")), ListResult::kWriteFailed);
}

TEST_F(ProfileListFixture, DeleteMovesTheSelectionAndKeepsTheLastProfile) {
    EXPECT_EQ(list.DeleteProfile(), ListResult::kLastEntry);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(list.AddProfile(), ListResult::kDone);
    std::string removedPath = list.GetProfilePathAt(3);
    ASSERT_EQ(list.SelectProfile(3), ListResult::kDone);
    ASSERT_EQ(list.DeleteProfile(), ListResult::kDone);
    EXPECT_EQ(list.GetSelectedIndex(), 2);
    EXPECT_FALSE(FileExists(removedPath));
    EXPECT_EQ(ListFile()["profileselect"].asInt(), 2);
    ASSERT_EQ(list.SelectProfile(0), ListResult::kDone);
    ASSERT_EQ(list.DeleteProfile(), ListResult::kDone);
    EXPECT_EQ(list.GetSelectedIndex(), 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Profile 2", "Profile 3", "Profile 5"}));
    EXPECT_EQ(list.GetCurrentProfileId(), list.Entries()[0].id);
}

TEST_F(ProfileListFixture, RenameRefusesBlankAndUsedNames) {
    ASSERT_EQ(list.AddProfile(), ListResult::kDone);
    EXPECT_EQ(list.RenameProfile("   "), ListResult::kBlankName);
    EXPECT_EQ(list.RenameProfile("PROFILE 2"), ListResult::kNameInUse);
    EXPECT_EQ(list.RenameProfile("PROFILE 1"), ListResult::kDone) << "own name, other case";
    EXPECT_EQ(ProfileFile(0)["profilename"].asString(), "PROFILE 1");
    EXPECT_EQ(ListFile()["profilelist"][0]["profilename"].asString(), "PROFILE 1");
}

TEST_F(ProfileListFixture, FiftyProfilesRefuseAddCopyAndImport) {
    for (int i = 1; i < CProfileList::kMaxProfiles; ++i)
        ASSERT_EQ(list.AddProfile(), ListResult::kDone);
    dir.Write("Gaming.json", R"({"profilename": "x", "profileUUID": "y"})");
    EXPECT_EQ(list.AddProfile(), ListResult::kLimit);
    EXPECT_EQ(list.CopyProfile(), ListResult::kLimit);
    EXPECT_EQ(list.ImportProfile(dir.File("Gaming.json")), ListResult::kLimit);
    EXPECT_EQ(list.GetProfileCount(), 50);
}

TEST_F(ProfileListFixture, LanguageChangeRelabelsOnlyDefaultNames) {
    ASSERT_EQ(list.AddProfile(), ListResult::kDone);
    ASSERT_EQ(list.ImportProfile((dir.Write("Gaming.json", R"({"profilename": "x",
        "profileUUID": "y"})"),
                                  dir.File("Gaming.json"))),
              ListResult::kDone);
    ASSERT_EQ(list.ChangeLanguage(kEnglish, kRussian), ListResult::kDone);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Профиль 1", "Профиль 2", "Gaming"}));
    EXPECT_EQ(ProfileFile(1)["profilename"].asString(), "Профиль 2");
    EXPECT_EQ(ListFile()["profilelist"][1]["profilename"].asString(), "Профиль 2");
    Reopen(kChinese);
    EXPECT_EQ(Names(), (std::vector<std::string>{"配置文件 1", "配置文件 2", "Gaming"}));
}

TEST_F(ProfileListFixture, StartUpRelabelsDefaultNamesOfAnyLanguage) {
    WriteList(R"({"profilename": "配置文件 7", "profileUUID": "a"},
                 {"profilename": "профиль 3", "profileUUID": "b"},
                 {"profilename": "Profile 51", "profileUUID": "c"})",
              1);
    Reopen(kEnglish);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Profile 7", "Profile 3", "Profile 51"}));
    EXPECT_EQ(LoadJsonFile(dir.File("data/a.Json"))["profilename"].asString(), "Profile 7");
    EXPECT_EQ(ListFile()["profilename"].asString(), "Profile 3");
    EXPECT_EQ(list.GetCurrentProfileId(), "b");
}

TEST_F(ProfileListFixture, HostileListsAreRepairedWithoutLeavingTheFolder) {
    dir.Write("victim.Json", "keep");
    WriteList(R"({"profilename": "Evil", "profileUUID": "../victim"},
                 {"profilename": "Nested", "profileUUID": "/etc/passwd"},
                 5, {"profilename": 7, "profileUUID": "ok1"})",
              99);
    Reopen(kEnglish);
    EXPECT_EQ(list.RefusedIds(), (std::vector<std::string>{"../victim", "/etc/passwd", ""}));
    ASSERT_EQ(list.Entries().size(), 1u);
    EXPECT_EQ(list.Entries()[0].id, "ok1");
    EXPECT_EQ(list.GetSelectedIndex(), 0) << "an out-of-range selection falls back to 0";
    ASSERT_EQ(list.RenameProfile("Mine"), ListResult::kDone);
    ASSERT_EQ(list.AddProfile(), ListResult::kDone);
    ASSERT_EQ(list.SelectProfile(1), ListResult::kDone);
    ASSERT_EQ(list.DeleteProfile(), ListResult::kDone);
    EXPECT_EQ(dir.Read("victim.Json"), "keep");

    for (const char* text : {"", "[]", "{\"profilelist\": {}}", "{\"profilelist\": []}", "null"}) {
        dir.Write("data/ProfileList.ini", text);
        Reopen(kEnglish);
        EXPECT_EQ(Names(), std::vector<std::string>{"Profile 1"}) << text;
    }
}

TEST_F(ProfileListFixture, ResetTakesTheDefaultsAndKeepsHeadsetPresets) {
    Json::Value doc = ProfileFile(0);
    doc["Device"][0]["LightInfo"]["SelectItem"] = 7;
    doc["Device"][0]["CustomEQNameInfo"][0]["Name"] = "Mine";
    doc["Device"][0]["CustomEQHzValueInfo"][0][0]["value"] = 4;
    ASSERT_EQ(SaveJsonFile(list.GetProfilePathAt(0), doc), 0);

    Reopen(kEnglish, 7);
    ASSERT_EQ(list.ResetProfile(), ListResult::kDone);
    Json::Value reset = ProfileFile(0);
    EXPECT_EQ(reset["Device"][0]["LightInfo"]["SelectItem"].asInt(), 1);
    EXPECT_EQ(reset["Device"][0]["CustomEQNameInfo"][0]["Name"].asString(), "Mine");
    EXPECT_EQ(reset["Device"][0]["CustomEQHzValueInfo"][0][0]["value"].asInt(), 4);
    EXPECT_EQ(reset["profilename"].asString(), "Profile 1");
    EXPECT_EQ(reset["profileUUID"].asString(), list.GetCurrentProfileId());

    ASSERT_EQ(SaveJsonFile(list.GetProfilePathAt(0), doc), 0);
    Reopen(kEnglish, 1);
    ASSERT_EQ(list.ResetProfile(), ListResult::kDone);
    EXPECT_TRUE(ProfileFile(0)["Device"][0]["CustomEQNameInfo"].isNull());

    std::filesystem::remove(dir.File("default.Json"));
    EXPECT_EQ(list.ResetProfile(), ListResult::kBadFile);
    EXPECT_EQ(ProfileFile(0)["profilename"].asString(), "Profile 1") << "nothing overwritten";
}

TEST_F(ProfileListFixture, FailedWritesChangeNeitherTheFilesNorTheList) {
    ASSERT_EQ(list.AddProfile(), ListResult::kDone);
    ASSERT_EQ(list.RenameProfile("A fairly long profile name to fill the list file"),
              ListResult::kDone);
    std::string before = dir.Read("data/ProfileList.ini");
    std::vector<std::string> names = Names();
    {
        FileSizeLimit full(32);
        EXPECT_EQ(list.AddProfile(), ListResult::kWriteFailed);
        EXPECT_EQ(list.CopyProfile(), ListResult::kWriteFailed);
        EXPECT_EQ(list.RenameProfile("B fairly long profile name to fill the list file"),
                  ListResult::kWriteFailed);
        EXPECT_EQ(list.DeleteProfile(), ListResult::kWriteFailed);
    }
    EXPECT_EQ(dir.Read("data/ProfileList.ini"), before);
    EXPECT_EQ(Names(), names);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("data")),
                            std::filesystem::directory_iterator()),
              3)
        << "the list and two profiles, no orphans or temporary files";
    Reopen(kEnglish);
    EXPECT_EQ(Names(), names);
}
