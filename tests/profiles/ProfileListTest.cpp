/*
 * Tests CProfileList, which keeps a ProfileList.ini index with a selection and one <id>.Json
 * document per profile in a data folder, using a default.Json template. The fixture writes the
 * template, and Reopen builds a fresh list over the same folders as a new start would, so tests
 * see only what was stored. Helpers read the list file and single profiles, plant raw list text,
 * and snapshot the data folder so failure cases can show nothing changed. The tests cover default
 * names per language, add, copy, import, export, delete, rename, reset, the fifty-profile cap,
 * damaged and climbing lists, unreadable files, read-only opening and full disks.
 */
#include "FileSizeLimit.h"
#include "TempFolder.h"
#include "common/JsonFile.h"
#include "Unreadable.h"
#include "profiles/CProfileList.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>

using namespace zorvek::json;
using namespace zorvek::profiles;

namespace {

// Codes passed to SetLanguage and ChangeLanguage. The tests show them choosing between the default
// names "Profile", "Профиль" and "配置文件" followed by a number.
constexpr int kEnglish = 1, kRussian = 0, kChinese = 3;

class ProfileListFixture : public ::testing::Test {
protected:
    // The template has one device with LightInfo SelectItem 1 and a null CustomEQNameInfo. The
    // reset test compares against these values.
    void SetUp() override {
        dir.Write("default.Json",
                  R"({"Device": [{"LightInfo": {"SelectItem": 1}, "CustomEQNameInfo": null}]})");
        Reopen(kEnglish);
    }
    // A fresh list object over the same folder, as at the next start.
    void Reopen(int language, int kind = 1) {
        // Assigning a fresh object drops all in-memory state. The data folder is created before
        // init, and init must succeed, so tests that expect init to fail set up their list by
        // hand.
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
    // Reads the list file straight from disk, so it shows what a later start would load.
    Json::Value ListFile() const { return LoadJsonFile(dir.File("data/ProfileList.ini")); }
    // Every file of the data folder with its bytes (a folder as "<folder>").
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& item : std::filesystem::directory_iterator(dir.File("data"))) {
            std::string name = item.path().filename().string();
            files[name] = item.is_directory() ? "<folder>" : dir.Read("data/" + name);
        }
        return files;
    }
    // Reads a profile document from the path the list gives for that position.
    Json::Value ProfileFile(int index) const { return LoadJsonFile(list.GetProfilePathAt(index)); }
    // Writes the entries verbatim inside a list file, so tests can plant invalid or climbing
    // entries and any selection, even an out-of-range one.
    void WriteList(const std::string& entriesJson, int select = 0) {
        dir.Write("data/ProfileList.ini", "{\"profilelist\": [" + entriesJson +
                                              "], \"profileselect\": " + std::to_string(select) +
                                              "}");
    }

    TempFolder dir;
    CProfileList list;
};

} // namespace

// Init on an empty data folder creates one default-named profile and a list file. The file stores
// the selection, the selected name at top level, and empty link fields for each entry. The new
// profile document holds only its id and name, with nothing from the template's Device section.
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

// Profile 2 is renamed to lower-case "profile 2", yet the next add still skips 2 because the name
// check ignores case, and it takes 3.
TEST_F(ProfileListFixture, AddTakesTheFirstFreeNumberIgnoringCase) {
    ASSERT_EQ(list.AddProfile(), ListResult::kDone);
    ASSERT_EQ(list.SelectProfile(1), ListResult::kDone);
    ASSERT_EQ(list.RenameProfile("profile 2"), ListResult::kDone);
    ASSERT_EQ(list.AddProfile(), ListResult::kDone);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Profile 1", "profile 2", "Profile 3"}));
    // The live selection stays on index 1.
    EXPECT_EQ(ListFile()["profileselect"].asInt(), 2) << "the new profile is selected next start";
    EXPECT_EQ(list.GetSelectedIndex(), 1);
    EXPECT_EQ(ProfileFile(2)["profilename"].asString(), "Profile 3");
    EXPECT_EQ(list.GetProfileCount(), 3);
}

// Copy appends " copy" to the name and duplicates the entire document, including members the list
// does not use, such as Red. The second copy is named after the first one, and each copy gets its
// own fresh id.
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

// The name comes from the file's stem, not from its profilename. The third import finds both
// Gaming and Gaming(1) taken and ends up as Gaming(1)(2), so each clash appends to the name
// already built.
TEST_F(ProfileListFixture, ImportAppendsANumberWhileTheNameIsUsed) {
    dir.Write("Gaming.json", R"({"profilename": "x", "profileUUID": "y", "Device": [{"k": 1}]})");
    dir.Write("NoId.json", R"({"profilename": "x", "Device": []})");
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(list.ImportProfile(dir.File("Gaming.json")), ListResult::kDone);
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"Profile 1", "Gaming", "Gaming(1)", "Gaming(1)(2)"}));
    EXPECT_EQ(ProfileFile(1)["Device"][0]["k"].asInt(), 1);
    // The imported document keeps its Device data, but its profileUUID is replaced by the new
    // entry's id.
    EXPECT_EQ(ProfileFile(1)["profileUUID"].asString(), list.Entries()[1].id);
    // A file without profileUUID and a missing file are both refused as bad files and add nothing.
    EXPECT_EQ(list.ImportProfile(dir.File("NoId.json")), ListResult::kBadFile);
    EXPECT_EQ(list.ImportProfile(dir.File("missing.json")), ListResult::kBadFile);
    EXPECT_EQ(list.Entries().size(), 4u);
}

// Export writes the selected document. A destination inside a folder that does not exist is a
// write failure.
TEST_F(ProfileListFixture, ExportWritesTheSelectedDocument) {
    ASSERT_EQ(list.ExportProfile(dir.File("out.json")), ListResult::kDone);
    Json::Value out = LoadJsonFile(dir.File("out.json"));
    EXPECT_EQ(out["profilename"].asString(), "Profile 1");
    EXPECT_EQ(list.ExportProfile(dir.File("nofolder/out.json")), ListResult::kWriteFailed);
}

// The only profile cannot be deleted. With five profiles, deleting the selected last one moves the
// selection to the new last index 2, removes its file and stores the selection. Deleting index 0
// keeps the selection at 0, which now names Profile 2.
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
    // The current id follows the selection after the delete.
    EXPECT_EQ(list.GetCurrentProfileId(), list.Entries()[0].id);
}

TEST_F(ProfileListFixture, RenameRefusesBlankAndUsedNames) {
    ASSERT_EQ(list.AddProfile(), ListResult::kDone);
    EXPECT_EQ(list.RenameProfile("   "), ListResult::kBlankName);
    EXPECT_EQ(list.RenameProfile("PROFILE 2"), ListResult::kNameInUse);
    // The new name is written into both the profile document and its list entry.
    EXPECT_EQ(list.RenameProfile("PROFILE 1"), ListResult::kDone) << "own name, other case";
    EXPECT_EQ(ProfileFile(0)["profilename"].asString(), "PROFILE 1");
    EXPECT_EQ(ListFile()["profilelist"][0]["profilename"].asString(), "PROFILE 1");
}

TEST_F(ProfileListFixture, FiftyProfilesRefuseAddCopyAndImport) {
    // The loop starts at 1 because the first start already made a profile, so it ends with
    // kMaxProfiles profiles. The literal 50 below ties that constant to fifty.
    for (int i = 1; i < CProfileList::kMaxProfiles; ++i)
        ASSERT_EQ(list.AddProfile(), ListResult::kDone);
    dir.Write("Gaming.json", R"({"profilename": "x", "profileUUID": "y"})");
    EXPECT_EQ(list.AddProfile(), ListResult::kLimit);
    EXPECT_EQ(list.CopyProfile(), ListResult::kLimit);
    EXPECT_EQ(list.ImportProfile(dir.File("Gaming.json")), ListResult::kLimit);
    EXPECT_EQ(list.GetProfileCount(), 50);
}

// ChangeLanguage relabels only names in the default pattern, in both the profile files and the
// list. The imported Gaming keeps its name, and a reopen in a third language relabels again at
// start-up.
TEST_F(ProfileListFixture, LanguageChangeRelabelsOnlyDefaultNames) {
    ASSERT_EQ(list.AddProfile(), ListResult::kDone);
    // The comma operator writes Gaming.json first and then passes its path on.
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

// At start, default names in any language and any case ("профиль 3") are relabelled to the current
// language with their number kept, even 51, which is above the cap. The profile files are written
// as well, as a.Json shows. Selection 1 makes b current, so its new name becomes the list's
// top-level profilename.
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

// Two entries have ids that climb out or are absolute paths, and one entry is not an object. All
// three are dropped, and their ids are reported in order, with the non-object entry as an empty
// string. The entry with a numeric name but a plain id is kept.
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
    // Rename, add, select and delete then run on the repaired list, and victim.Json keeps its
    // bytes. The dropped entries survive in the .broken copy.
    ASSERT_EQ(list.RenameProfile("Mine"), ListResult::kDone);
    ASSERT_EQ(list.AddProfile(), ListResult::kDone);
    ASSERT_EQ(list.SelectProfile(1), ListResult::kDone);
    ASSERT_EQ(list.DeleteProfile(), ListResult::kDone);
    EXPECT_EQ(dir.Read("victim.Json"), "keep");
    EXPECT_TRUE(dir.Exists("data/ProfileList.ini.broken")) << "the dropped entries are kept";
}

// Each case plants a different list over two known profiles. stray.Json, whose profileUUID differs
// from its file name, and notes.Json, which is not JSON, are not taken. Every case finds the two
// profiles again by scanning and writes a two-entry list. Unusable lists are first kept as
// .broken, with one kListRepaired notice naming that copy. Empty, blank or missing lists are
// simply rebuilt.
TEST_F(ProfileListFixture, DamagedListsAreKeptAsBrokenAndTheirProfilesFoundAgain) {
    ASSERT_EQ(list.RenameProfile("Gaming"), ListResult::kDone);
    ASSERT_EQ(list.AddProfile(), ListResult::kDone);
    dir.Write("data/stray.Json", R"({"profilename": "Stray", "profileUUID": "elsewhere"})");
    dir.Write("data/notes.Json", "not a profile");
    const std::vector<std::string> found = {"Gaming", "Profile 1"};
    struct Case {
        const char* what;
        std::string text; // nullptr-like "missing" removes the file
        bool keptAsBroken;
    } cases[] = {
        {"malformed", "{\"profilelist\": [", true},
        {"an array", "[]", true},
        {"null", "null", true},
        {"a list that is no array", R"({"profilelist": {}})", true},
        {"too large to read", std::string(kMaxJsonFileSize + 1, ' '), true},
        {"an empty list", R"({"profilelist": []})", false},
        {"an empty file", "", false},
        {"missing", "missing", false},
    };
    for (const Case& c : cases) {
        // Removing the previous case's .broken copy means each case shows only its own.
        std::filesystem::remove(dir.File("data/ProfileList.ini.broken"));
        if (c.text == "missing")
            std::filesystem::remove(dir.File("data/ProfileList.ini"));
        else
            dir.Write("data/ProfileList.ini", c.text);
        Reopen(kEnglish);
        EXPECT_EQ(Names(), found) << c.what;
        EXPECT_EQ(ListFile()["profilelist"].size(), 2u) << c.what;
        ASSERT_EQ(dir.Exists("data/ProfileList.ini.broken"), c.keptAsBroken) << c.what;
        if (!c.keptAsBroken)
            continue;
        // The broken copy holds the original text byte for byte, including the oversized one.
        EXPECT_TRUE(dir.Read("data/ProfileList.ini.broken") == c.text) << c.what;
        ASSERT_EQ(list.Notices().size(), 1u) << c.what;
        EXPECT_EQ(list.Notices()[0].kind, ListNotice::kListRepaired);
        EXPECT_EQ(list.Notices()[0].subject, dir.File("data/ProfileList.ini.broken"));
    }
}

TEST_F(ProfileListFixture, OpeningForReadingOnlyWritesNothing) {
    // A first start: the default profile is shown, not created.
    TempFolder fresh;
    CProfileList firstStart;
    firstStart.SetProfileFolders(fresh.File("data"), dir.File("default.Json"));
    // Opening for reading only on a first start shows a default entry with an empty id and creates
    // no data folder.
    EXPECT_EQ(firstStart.InitProfileList(true), ListResult::kDone);
    ASSERT_EQ(firstStart.Entries().size(), 1u);
    EXPECT_EQ(firstStart.Entries()[0].name, "Profile 1");
    EXPECT_EQ(firstStart.Entries()[0].id, "") << "not created yet";
    EXPECT_FALSE(fresh.Exists("data"));

    // Relabelling, a damaged list's repair and stale temporary files all
    // wait for the next change.
    dir.Write("data/2000_01_01.Json.tmp.999999999.0", "{}");
    // The first round has no list file and the second has a damaged one. Both show the Russian
    // default name, write nothing, and refuse a change as a write failure.
    for (const char* listText : {"", "{\"profilelist\": ["}) {
        if (*listText != '\0')
            dir.Write("data/ProfileList.ini", listText);
        std::map<std::string, std::string> before = Snapshot();
        list = CProfileList();
        list.SetLanguage(kRussian);
        list.SetProfileFolders(dir.File("data"), dir.File("default.Json"));
        EXPECT_EQ(list.InitProfileList(true), ListResult::kDone) << listText;
        EXPECT_EQ(Names(), std::vector<std::string>{"Профиль 1"}) << listText;
        EXPECT_EQ(Snapshot(), before) << listText;
        EXPECT_EQ(list.AddProfile(), ListResult::kWriteFailed) << "opened for reading only";
    }
    // Each round starts with a fresh object, so this notice comes from the damaged-list round.
    ASSERT_EQ(list.Notices().size(), 1u);
    EXPECT_EQ(list.Notices()[0].kind, ListNotice::kListDamaged);
}

// A list file replaced by a folder, or locked, makes init fail with that result and name the list
// as the failed path. Every later change returns the same result, and the data folder stays as it
// was.
TEST_F(ProfileListFixture, ListsThatCannotBeReadAreLeftAloneAndRefuseEveryChange) {
    Unreadable::OpenToEveryone(dir.Path());
    Unreadable::OpenToEveryone(dir.File("data"));
    dir.Write("Gaming.json", R"({"profilename": "x", "profileUUID": "y"})");
    struct Case {
        const char* what;
        ListResult result;
    } cases[] = {{"a folder in its place", ListResult::kNotRegular},
                 {"no permission to read it", ListResult::kUnreadable}};
    for (const Case& c : cases) {
        std::optional<Unreadable> locked;
        if (c.result == ListResult::kNotRegular) {
            std::filesystem::remove(dir.File("data/ProfileList.ini"));
            std::filesystem::create_directory(dir.File("data/ProfileList.ini"));
        } else {
            std::filesystem::remove(dir.File("data/ProfileList.ini"));
            dir.Write("data/ProfileList.ini", R"({"profilelist": []})");
            locked.emplace(dir.File("data/ProfileList.ini"));
        }
        std::map<std::string, std::string> before = Snapshot();
        // Running init twice shows that a failed start leaves nothing behind that makes the next
        // start behave differently.
        for (int run = 0; run < 2; ++run) {
            list = CProfileList();
            list.SetProfileFolders(dir.File("data"), dir.File("default.Json"));
            EXPECT_EQ(list.InitProfileList(), c.result) << c.what;
        }
        EXPECT_TRUE(list.Entries().empty()) << c.what;
        EXPECT_EQ(list.FailedPath(), dir.File("data/ProfileList.ini"));
        EXPECT_EQ(list.AddProfile(), c.result) << c.what;
        EXPECT_EQ(list.SelectProfile(0), c.result) << c.what;
        EXPECT_EQ(list.ImportProfile(dir.File("Gaming.json")), c.result) << c.what;
        EXPECT_EQ(list.RenameProfile("x"), c.result) << c.what;
        EXPECT_EQ(Snapshot(), before) << c.what << ": no orphan profile, nothing written";
    }
    // Removes the list file left by the last case.
    std::filesystem::remove(dir.File("data/ProfileList.ini"));
}

// The selected profile's file is made unreadable in three ways: locked, larger than
// kMaxJsonFileSize because of the padding plus its wrapper, or replaced by a folder. Rename, copy,
// reset and export must each refuse with that case's result, name the file as failed, and change
// nothing.
TEST_F(ProfileListFixture, ProfileFilesThatCannotBeReadAreNeverWrittenOver) {
    Unreadable::OpenToEveryone(dir.Path());
    Unreadable::OpenToEveryone(dir.File("data"));
    const std::string path = list.GetProfilePathAt(0);
    const std::string huge =
        "{\"profilename\": \"Profile 1\", \"pad\": \"" + std::string(kMaxJsonFileSize, 'x') + "\"}";
    struct Case {
        const char* what;
        std::string content; // empty: a folder
        bool locked;
        ListResult result;
    } cases[] = {
        {"no permission", R"({"profilename": "Profile 1", "Device": [{"k": 1}]})", true,
         ListResult::kUnreadable},
        {"too large", huge, false, ListResult::kTooLarge},
        {"a folder", "", false, ListResult::kNotRegular},
    };
    for (const Case& c : cases) {
        // remove_all clears whatever the previous case left there, folder or file.
        std::filesystem::remove_all(path);
        if (c.content.empty())
            std::filesystem::create_directory(path);
        else
            dir.Write("data/" + std::filesystem::path(path).filename().string(), c.content);
        std::map<std::string, std::string> before = Snapshot();
        std::optional<Unreadable> locked;
        if (c.locked)
            locked.emplace(path);
        EXPECT_EQ(list.RenameProfile("Renamed"), c.result) << c.what;
        EXPECT_EQ(list.CopyProfile(), c.result) << c.what;
        EXPECT_EQ(list.ResetProfile(), c.result) << c.what;
        EXPECT_EQ(list.ExportProfile(dir.File("out.json")), c.result) << c.what;
        EXPECT_EQ(list.FailedPath(), path) << c.what;
        locked.reset();
        EXPECT_EQ(Snapshot(), before) << c.what;
        EXPECT_EQ(Names(), std::vector<std::string>{"Profile 1"}) << c.what;
    }
    std::filesystem::remove_all(path);

    // A profile that reads but is no document is not copied either.
    dir.Write("data/" + std::filesystem::path(path).filename().string(), "{\"Device\": [");
    EXPECT_EQ(list.CopyProfile(), ListResult::kBadFile);
    EXPECT_EQ(list.ExportProfile(dir.File("out.json")), ListResult::kBadFile);
    EXPECT_EQ(Names(), std::vector<std::string>{"Profile 1"});
    EXPECT_FALSE(dir.Exists("out.json"));
}

// The 64-character limit counts characters, not bytes. 64 Cyrillic letters (128 bytes in UTF-8)
// are accepted, and one more character is refused.
TEST_F(ProfileListFixture, NamesAndImportsAreBoundedToWhatTheProgramReadsBack) {
    std::string longest;
    for (int i = 0; i < 64; ++i)
        longest += "Ж";
    EXPECT_EQ(list.RenameProfile(longest + "x"), ListResult::kNameTooLong);
    EXPECT_EQ(list.RenameProfile(longest), ListResult::kDone);

    // A 100-letter stem is cut to 64 characters rather than refused.
    std::string stem(100, 'g');
    dir.Write(stem + ".json", R"({"profilename": "x", "profileUUID": "y"})");
    ASSERT_EQ(list.ImportProfile(dir.File(stem + ".json")), ListResult::kDone);
    EXPECT_EQ(list.Entries().back().name, std::string(64, 'g'));

    // Small as a file, but more than 16 MiB once saved with indentation.
    std::string deep = R"({"profilename": "x", "profileUUID": "y", "d": )" + std::string(500, '[');
    for (int i = 0; i < 12000; ++i)
        deep += "1,";
    deep += "1" + std::string(500, ']') + "}";
    dir.Write("Deep.json", deep);
    // The oversized result is refused as kTooLarge before anything is written, and no entry is
    // added.
    std::map<std::string, std::string> before = Snapshot();
    EXPECT_EQ(list.ImportProfile(dir.File("Deep.json")), ListResult::kTooLarge);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(list.Entries().size(), 2u);
}

// Two entries share id a. At load, the second gets a new id and a copy of a.Json carrying its own
// name and id, the list is rewritten, and one kDuplicateId notice is raised. Selection 1 makes the
// new id current, and deleting that entry leaves a.Json intact for the first one.
TEST_F(ProfileListFixture, EntriesSharingAnIdentifierArePartedAtLoad) {
    dir.Write("data/a.Json", R"({"profilename": "One", "profileUUID": "a", "Device": [{"k": 7}]})");
    WriteList(R"({"profilename": "One", "profileUUID": "a"},
                 {"profilename": "Two", "profileUUID": "a"})",
              1);
    Reopen(kEnglish);
    ASSERT_EQ(Names(), (std::vector<std::string>{"One", "Two"}));
    std::string second = list.Entries()[1].id;
    EXPECT_NE(second, "a");
    EXPECT_EQ(list.GetCurrentProfileId(), second);
    Json::Value copy = LoadJsonFile(list.ProfilePath(second));
    EXPECT_EQ(copy["Device"][0]["k"].asInt(), 7);
    EXPECT_EQ(copy["profilename"].asString(), "Two");
    EXPECT_EQ(copy["profileUUID"].asString(), second);
    EXPECT_EQ(ListFile()["profilelist"][1]["profileUUID"].asString(), second);
    ASSERT_EQ(list.Notices().size(), 1u);
    EXPECT_EQ(list.Notices()[0].kind, ListNotice::kDuplicateId);
    ASSERT_EQ(list.DeleteProfile(), ListResult::kDone);
    EXPECT_EQ(LoadJsonFile(dir.File("data/a.Json"))["Device"][0]["k"].asInt(), 7);
}

// Reset replaces the profile with the template while keeping its name and id. With device kind 7,
// the custom EQ names and values survive. With kind 1 they do not, and CustomEQNameInfo takes the
// template's null.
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

    // Without a template, reset is refused as a bad file and the profile is left untouched.
    std::filesystem::remove(dir.File("default.Json"));
    EXPECT_EQ(list.ResetProfile(), ListResult::kBadFile);
    EXPECT_EQ(ProfileFile(0)["profilename"].asString(), "Profile 1") << "nothing overwritten";
}

// Under FileSizeLimit(32), add, copy, rename and delete each fail with kWriteFailed. Afterwards
// the list text, the names and the folder's three files are unchanged, and a reopen shows that
// nothing partial was stored.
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
