/*
 * Tests the macro list, which keeps a macro.config index and one .mac event file per entry in a
 * folder, along with the helpers that pack events into four-byte records and lay those records out
 * as device images. Each test gets a fresh temporary folder bound to a CMacroList. WriteMacro
 * plants an index entry and its event file, Names reloads the list before reading, and Snapshot
 * captures every file so that failure cases can prove nothing changed. The tests drive add,
 * import, export, rename, save and delete through the public API. They check both the ListResult
 * returned and the files left on disk, covering climbing identifiers, unreadable files, full disks
 * and the fifty-entry cap.
 */
#include "FileSizeLimit.h"
#include "TempFolder.h"
#include "Unreadable.h"
#include "common/JsonFile.h"
#include "profiles/CKeyboardProfiledata.h"
#include "profiles/CMacroList.h"
#include "profiles/EventImage.h"
#include "profiles/MacroEvents.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>

using namespace zorvek::json;
using namespace zorvek::profiles;

namespace {

// Each test owns its TempFolder, and SetUp points the macro list at it before the test body runs,
// so the list reads and writes under that folder.
class MacroFixture : public ::testing::Test {
protected:
    void SetUp() override { macros.SetMacroFolder(dir.Path()); }
    // Loads the list from disk before reading, so the names reflect the files rather than whatever
    // the in-memory list last held.
    std::vector<std::string> Names() {
        macros.LoadMacroList();
        return macros.GetMacroNames();
    }
    // Rewrites the whole macro.config by read, append and save, then writes <id>.mac with Version
    // 64 and the given comma-joined event objects. An empty events string gives an empty Events
    // list. The fixture's CMacroList object is not touched here.
    void WriteMacro(const std::string& name, const std::string& id, const std::string& events) {
        Json::Value list = LoadJsonFile(dir.File("macro.config"));
        Json::Value entry;
        entry["MacroName"] = name;
        entry["Guid"] = id;
        list["MacroInfo"].append(entry);
        SaveJsonFile(dir.File("macro.config"), list);
        dir.Write(id + ".mac", R"({"Version": 64, "Events": [)" + events + "]}");
    }

    // Every file of the folder with its bytes (a folder as "<folder>").
    std::map<std::string, std::string> Snapshot() const {
        // Keys are bare names from the top level only, and a subfolder is marked rather than
        // walked. A test therefore sees a folder appear or vanish but not changes inside it. The
        // ordered map lets two snapshots be compared with ==.
        std::map<std::string, std::string> files;
        for (const auto& item : std::filesystem::directory_iterator(dir.Path())) {
            std::string name = item.path().filename().string();
            files[name] = item.is_directory() ? "<folder>" : dir.Read(name);
        }
        return files;
    }

    TempFolder dir;
    CMacroList macros;
};

// Delay is always emitted as a quoted string. Cases that need a numeric or other JSON delay spell
// the object out literally instead.
std::string Event(int type, int button, const char* action, const char* delay) {
    return "{\"Type\": " + std::to_string(type) + ", \"Button\": " + std::to_string(button) +
           ", \"Action\": \"" + action + "\", \"Delay\": \"" + delay + "\"}";
}

} // namespace

// Each case parses one event, packs it with ToMacroEventRecord and compares all four bytes,
// tagging any failure with the source text.
TEST(MacroEvents, CompactFormPacksDelayTypeActionAndButton) {
    // Delay 300 is 0x012C, so it splits into low 0x2C and high 0x01. Type 10 with "down" packs as
    // 0x8A, which is 0x80 over the type, while "up" leaves the type alone (0x01). "Down" gives
    // 0x09, so the action match is case-sensitive. The delay text skips leading blanks and a plus
    // sign, stops at letters, and 65537 packs as 0xFFFF. Negative or unparsable delays pack as
    // zero, button 256 packs as 0, and non-object input gives four zeros.
    struct Case {
        const char* event;
        MacroEventRecord bytes;
    } cases[] = {
        {R"({"Type": 10, "Button": 4, "Action": "down", "Delay": "300"})",
         {0x2C, 0x01, 0x8A, 0x04}},
        {R"({"Type": 1, "Button": 2, "Action": "up", "Delay": 0})", {0, 0, 0x01, 0x02}},
        {R"({"Type": 9, "Button": 1, "Action": "Down", "Delay": "  +65537xyz"})",
         {0xFF, 0xFF, 0x09, 1}}, // a longer delay is the longest, not its low bits
        {R"({"Type": 1, "Button": 1, "Action": "up", "Delay": -5})", {0, 0, 0x01, 1}},
        {R"({"Type": 255, "Button": 256, "Action": "down", "Delay": "abc"})", {0, 0, 0xFF, 0}},
        {R"({"Type": "x", "Delay": [1]})", {0, 0, 0, 0}},
        {R"("not an object")", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        MacroEventRecord r = ToMacroEventRecord(ParseJsonText(c.event));
        EXPECT_EQ(r.delayLow, c.bytes.delayLow) << c.event;
        EXPECT_EQ(r.delayHigh, c.bytes.delayHigh) << c.event;
        EXPECT_EQ(r.typeAction, c.bytes.typeAction) << c.event;
        EXPECT_EQ(r.button, c.bytes.button) << c.event;
    }
    // ParseDelayText keeps a leading sign after blanks and clamps overflow to LONG_MAX. Clamping
    // into 0..65535 happens only when the record is packed, as the -5 case shows.
    EXPECT_EQ(ParseDelayText(" -12"), -12);
    EXPECT_EQ(ParseDelayText("99999999999999999999999"), LONG_MAX);
}

// Finding a free number ignores case: macro_1 and MACRO_2 are both taken, so the new entry becomes
// macro_3 at position 2. AddMacro reports that position through its out-parameter.
TEST_F(MacroFixture, AddNamesTheFirstFreeNumberIgnoringCase) {
    WriteMacro("macro_1", "a", "");
    WriteMacro("MACRO_2", "b", "");
    int index = -1;
    ASSERT_EQ(macros.AddMacro(&index), ListResult::kDone);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"macro_1", "MACRO_2", "macro_3"}));
    // Adding only records the entry in macro.config. Its .mac file appears on the first save, and
    // loading the events of such an entry succeeds with an empty list.
    EXPECT_FALSE(FileExists(macros.MacroPath(macros.Entries()[2].id))) << "no file before save";
    // ReadMacroNames is a static reader of a given list file. It matches the loaded names, and a
    // file that does not exist yields no names.
    EXPECT_EQ(CMacroList::ReadMacroNames(dir.File("macro.config")), Names());
    EXPECT_TRUE(CMacroList::ReadMacroNames(dir.File("noviq_macro.config")).empty());
    Json::Value events;
    EXPECT_EQ(macros.LoadMacroEvents(2, events), ListResult::kDone) << "no file: no events";
    EXPECT_EQ(events.size(), 0u);
}

// The imported name comes from the file's stem. A second import of the same file finds "combo"
// taken and appends _1.
TEST_F(MacroFixture, ImportAppendsANumberAndWritesACleanCopy) {
    std::string content =
        "{ \"Events\": [" + Event(10, 4, "down", "5") + "], \"Guid\": \"x\", \"Extra\": [1, 2] }";
    dir.Write("in/combo.mac", content);
    ASSERT_EQ(macros.ImportMacro(dir.File("in/combo.mac")), ListResult::kDone);
    ASSERT_EQ(macros.ImportMacro(dir.File("in/combo.mac")), ListResult::kDone);
    EXPECT_EQ(Names(), (std::vector<std::string>{"combo", "combo_1"}));
    // The stored copy is rebuilt rather than copied byte for byte. Guid becomes the new entry's
    // id, MacroName is set, the unknown Extra member is dropped, and the events pass through
    // unchanged.
    Json::Value copy = LoadJsonFile(dir.File(macros.Entries()[1].id + ".mac"));
    EXPECT_EQ(copy["Guid"].asString(), macros.Entries()[1].id);
    EXPECT_EQ(copy["MacroName"].asString(), "combo_1");
    EXPECT_FALSE(copy.isMember("Extra"));
    EXPECT_EQ(copy["Events"][0], ParseJsonText(Event(10, 4, "down", "5")));
    // ReadMacroEvents takes the folder and a list position, and works without the CMacroList
    // object.
    EXPECT_EQ(ReadMacroEvents(dir.Path(), 1).size(), 1u);
    // A missing file and an empty path are both reported as kBadFile, not as an I/O result.
    EXPECT_EQ(macros.ImportMacro(dir.File("in/none.mac")), ListResult::kBadFile);
    EXPECT_EQ(macros.ImportMacro(""), ListResult::kBadFile);

    // Export writes exactly the bytes stored in the entry's .mac file.
    ASSERT_EQ(macros.ExportMacro(0, dir.File("out.mac")), ListResult::kDone);
    EXPECT_EQ(dir.Read("out.mac"), dir.Read(macros.Entries()[0].id + ".mac"));
}

// Every bad file must be refused with kBadFile, with an ImportProblem text containing the case's
// phrase, and with the folder byte-identical afterwards.
TEST_F(MacroFixture, ImportRefusesFilesThatAreNoMacroAndChangesNothing) {
    // 4001 copies of one valid event, so the count is the only thing that can cause the refusal.
    std::string many;
    for (int i = 0; i < 4001; ++i)
        many += (i ? "," : "") + Event(1, 1, "down", "1");
    // The why text must appear in ImportProblem. In the button case it names "event 2", so
    // positions are counted from 1. Import rejects type 7, button 300, action "press", and the
    // delays 70000, -1 and 2.5. ToMacroEventRecord clamps such delays, but import refuses them.
    struct Case {
        std::string file;
        const char* why;
    } cases[] = {
        {"[1, 2]", "not a macro file"},
        {R"({"Events": {"Type": 1}})", "not a list"},
        {"{\"Events\": [" + many + "]}", "4001 events"},
        {"{\"Events\": [" + Event(7, 1, "down", "1") + "]}", "event 1 has no known"},
        {"{\"Events\": [" + Event(1, 1, "down", "1") + "," + Event(1, 300, "up", "1") + "]}",
         "event 2 has no \"Button\""},
        {"{\"Events\": [" + Event(10, 4, "press", "1") + "]}", "\"Action\""},
        {"{\"Events\": [" + Event(10, 4, "up", "70000") + "]}", "\"Delay\""},
        {"{\"Events\": [" + Event(10, 4, "up", "-1") + "]}", "\"Delay\""},
        {R"({"Events": [{"Type": 1, "Button": 1, "Action": "up", "Delay": 2.5}]})", "\"Delay\""},
    };
    // The existing entry checks that a refused import leaves a non-empty list alone too.
    WriteMacro("kept", "a", Event(1, 1, "down", "0"));
    for (const Case& c : cases) {
        dir.Write("in/bad.mac", c.file);
        // The snapshot is taken after bad.mac is written, so only changes made by ImportMacro
        // count. The in folder shows as "<folder>".
        auto before = Snapshot();
        EXPECT_EQ(macros.ImportMacro(dir.File("in/bad.mac")), ListResult::kBadFile) << c.why;
        EXPECT_NE(macros.ImportProblem().find(c.why), std::string::npos) << macros.ImportProblem();
        EXPECT_EQ(Snapshot(), before) << c.why;
    }
}

// A name of only whitespace is blank. Another entry's name in a different case is in use. Position
// 5 is past the two entries, so it counts as no selection. An entry may take its own name in new
// case, so "two" becomes "Two".
TEST_F(MacroFixture, RenameRefusesBlankAndUsedNames) {
    WriteMacro("one", "a", "");
    WriteMacro("two", "b", "");
    macros.LoadMacroList();
    EXPECT_EQ(macros.RenameMacro(0, " \t"), ListResult::kBlankName);
    EXPECT_EQ(macros.RenameMacro(0, "TWO"), ListResult::kNameInUse);
    EXPECT_EQ(macros.RenameMacro(5, "x"), ListResult::kNoSelection);
    EXPECT_EQ(macros.RenameMacro(1, "Two"), ListResult::kDone);
    EXPECT_EQ(Names(), (std::vector<std::string>{"one", "Two"}));
}

// SaveMacro rewrites the rows in place. The row's delay, not the one inside the event, is parsed
// and written back in canonical form ("007" gives "7", blank gives "0", 70000 gives "65535"), and
// the event text gets the same Delay. Rows with broken or empty event text are left out but do not
// end the list, so six rows save as four events: rows 0, 1, 4 and 5.
TEST_F(MacroFixture, SaveMakesDelaysCanonicalAndLeavesOutRowsWithoutEvents) {
    ASSERT_EQ(macros.AddMacro(), ListResult::kDone);
    std::vector<MacroRow> rows = {{"007", Event(10, 4, "down", "1")},
                                  {"", Event(10, 4, "up", "1")},
                                  {"5", "{broken"},
                                  {"9", ""},
                                  {"1", Event(1, 1, "down", "0")},
                                  {"70000", Event(1, 1, "up", "0")}};
    ASSERT_EQ(macros.SaveMacro(0, rows), ListResult::kDone);
    EXPECT_EQ(rows[0].delay, "7");
    EXPECT_EQ(rows[1].delay, "0");
    EXPECT_EQ(rows[5].delay, "65535");
    EXPECT_EQ(ParseJsonText(rows[0].eventText)["Delay"].asString(), "7");
    // The saved file carries Version 64 and the entry's default name alongside the events.
    Json::Value saved = LoadJsonFile(macros.MacroPath(macros.Entries()[0].id));
    EXPECT_EQ(saved["Version"].asInt(), 64);
    EXPECT_EQ(saved["MacroName"].asString(), "macro_1");
    ASSERT_EQ(saved["Events"].size(), 4u) << "the rows after an empty or broken one are kept";
    EXPECT_EQ(saved["Events"][0]["Delay"].asString(), "7");
    EXPECT_EQ(saved["Events"][2]["Type"].asInt(), 1);
    EXPECT_EQ(saved["Events"][3]["Delay"].asString(), "65535");
    // The packed first event takes the canonical delay 7 as its low byte.
    EXPECT_EQ(ReadMacroEvents(dir.Path(), 0)[0].delayLow, 7);
}

// kMaxMacros adds succeed. After that, both add and import are refused with kLimit. The import
// gets kLimit even though "{}" holds no event list, so the cap is reported ahead of the bad
// content. The literal 50 below ties kMaxMacros to fifty.
TEST_F(MacroFixture, FiftyMacrosRefuseAddAndImport) {
    for (int i = 0; i < CMacroList::kMaxMacros; ++i)
        ASSERT_EQ(macros.AddMacro(), ListResult::kDone);
    dir.Write("x.mac", "{}");
    EXPECT_EQ(macros.AddMacro(), ListResult::kLimit);
    EXPECT_EQ(macros.ImportMacro(dir.File("x.mac")), ListResult::kLimit);
    EXPECT_EQ(Names().size(), 50u);
}

TEST_F(MacroFixture, DeleteRewiresTheKeysOfEveryProfile) {
    WriteMacro("m0", "a", Event(10, 4, "down", "1"));
    WriteMacro("m1", "b", Event(10, 5, "down", "1"));
    WriteMacro("m2", "c", Event(10, 6, "down", "1"));
    // An assignment packs type into the bits above 16, then p1 and p2 as bytes. For types 0x70 and
    // 0x71 the middle byte p1 holds a macro's list position, as the expected results show.
    auto key = [](int type, int p1, int p2) { return type * 65536 + p1 * 256 + p2; };
    // The default that every key here shares, and the value a key reverts to when its macro goes
    // away.
    const int def = key(0x20, 0, 0x04);
    // Builds a profile with one device whose three keys carry the given assignments, all with def
    // as their default.
    auto profile = [&](int a0, int a1, int a2) {
        return "{\"Device\": [{\"KeyList\": [{\"Assignment\": " + std::to_string(a0) +
               ", \"DefaultAssignment\": " + std::to_string(def) +
               "}, {\"Assignment\": " + std::to_string(a1) +
               ", \"DefaultAssignment\": " + std::to_string(def) +
               "}, {\"Assignment\": " + std::to_string(a2) +
               ", \"DefaultAssignment\": " + std::to_string(def) + "}]}]}";
    };
    // Deleting macro 1 works as follows. In p0, key(0x70,1,3) points at it and reverts to def.
    // key(0x71,2,5) points past it and moves down to key(0x71,1,5). key(0x70,0,0) points before it
    // and stays. p2 holds only 0x20 assignments, so nothing in it changes.
    dir.Write("p0.Json", profile(key(0x70, 1, 3), key(0x71, 2, 5), key(0x70, 0, 0)));
    dir.Write("p1.Json", profile(key(0x71, 1, 9), key(0x20, 1, 1), key(0x70, 2, 1)));
    dir.Write("p2.Json", profile(key(0x20, 0, 5), key(0x20, 0, 6), key(0x20, 0, 7)));
    std::string untouched = dir.Read("p2.Json");

    // The current profile is passed as loaded data and is not in the list of other files. Deleting
    // must therefore update its in-memory keys as well as p0.Json.
    CKeyboardProfiledata data;
    data.SetProfilePath(dir.File("p0.Json"));
    data.LoadDeviceSection(dir.File("p0.Json"));
    // UsesMacro scans a key list: p0 references macro 1, but nothing references 5.
    EXPECT_TRUE(CMacroList::UsesMacro(data.GetKeyList(), 1));
    EXPECT_FALSE(CMacroList::UsesMacro(data.GetKeyList(), 5));
    ASSERT_EQ(macros.DeleteMacro(1, {dir.File("p1.Json"), dir.File("p2.Json")}, data),
              ListResult::kDone);

    // Reads the three assignments of the first device's KeyList from a profile file on disk.
    auto assignments = [&](const char* file) {
        Json::Value list = LoadJsonFile(dir.File(file))["Device"][0]["KeyList"];
        return std::vector<int>{list[0]["Assignment"].asInt(), list[1]["Assignment"].asInt(),
                                list[2]["Assignment"].asInt()};
    };
    EXPECT_EQ(assignments("p0.Json"), (std::vector<int>{def, key(0x71, 1, 5), key(0x70, 0, 0)}));
    EXPECT_EQ(assignments("p1.Json"), (std::vector<int>{def, key(0x20, 1, 1), key(0x70, 1, 1)}));
    EXPECT_EQ(dir.Read("p2.Json"), untouched) << "a profile without changes is not rewritten";
    // The remaining entries close up: m2 moves to position 1, its events (button 6) are read by
    // that position, and b.mac is deleted.
    EXPECT_EQ(Names(), (std::vector<std::string>{"m0", "m2"}));
    EXPECT_FALSE(dir.Exists("b.mac"));
    EXPECT_EQ(ReadMacroEvents(dir.Path(), 1)[0].button, 6);
}

// An id that climbs out with ../ must never lead the list to read, write, export or delete a file
// outside its folder.
TEST_F(MacroFixture, HostileIdentifiersNeverNameFilesOutsideTheFolder) {
    // outside.mac sits one level above the list's data folder, which is where "../outside" would
    // resolve.
    dir.Write("outside.mac", R"({"Events": [{"Type": 10}]})");
    std::filesystem::create_directories(dir.File("data"));
    // Besides the climbing Guid, one entry has numbers for its name and id and one is not an
    // object at all. All three still load as entries.
    dir.Write("data/macro.config", R"({"MacroInfo": [{"MacroName": "evil", "Guid": "../outside"},
        {"MacroName": 5, "Guid": 7}, "junk"]})");
    CMacroList hostile;
    hostile.SetMacroFolder(dir.File("data"));
    hostile.LoadMacroList();
    ASSERT_EQ(hostile.Entries().size(), 3u);
    // safeId records whether an id may name a file. The climbing one is flagged false, so the
    // events come back empty and every file operation on it returns kBadId.
    EXPECT_FALSE(hostile.Entries()[0].safeId);
    EXPECT_TRUE(ReadMacroEvents(dir.File("data"), 0).empty());
    Json::Value events;
    EXPECT_EQ(hostile.LoadMacroEvents(0, events), ListResult::kBadId);
    EXPECT_EQ(events.size(), 0u);
    std::vector<MacroRow> rows = {{"1", Event(10, 4, "down", "1")}};
    EXPECT_EQ(hostile.SaveMacro(0, rows), ListResult::kBadId);
    EXPECT_EQ(hostile.ExportMacro(0, dir.File("copy.mac")), ListResult::kBadId);
    CKeyboardProfiledata data;
    // Deleting an entry whose id is unsafe still succeeds and drops it from the list, while
    // outside.mac stays byte for byte.
    ASSERT_EQ(hostile.DeleteMacro(0, {}, data), ListResult::kDone);
    EXPECT_TRUE(dir.Exists("outside.mac"));
    EXPECT_EQ(dir.Read("outside.mac"), R"({"Events": [{"Type": 10}]})");
}

// Each case makes the delete fail at a different point. The files, the in-memory keys and the list
// must all stay unchanged, and FailedPath must name the file where one is given.
TEST_F(MacroFixture, DeleteChangesNothingWhenAProfileCannotBeWrittenOrRead) {
    Unreadable::OpenToEveryone(dir.Path());
    WriteMacro("m0", "a", Event(10, 4, "down", "1"));
    WriteMacro("m1", "b", Event(10, 5, "down", "1"));
    // Both profiles point key 0 at macro 1, so deleting macro 0 must shift them down to 0. That is
    // a change that has to be written.
    auto profile = [](int macro) {
        int key = 0x70 * 65536 + macro * 256;
        return R"({"Device": [{"KeyList": [{"Assignment": )" + std::to_string(key) +
               R"(, "DefaultAssignment": 8196}]}]})";
    };
    struct Case {
        const char* what;
        ListResult result;
        const char* failedFile;
    } cases[] = {
        {"the disk is full", ListResult::kWriteFailed, nullptr},
        {"another profile cannot be read", ListResult::kUnreadable, "p1.Json"},
        {"a folder stands in for the current profile", ListResult::kNotRegular, "p0.Json"},
    };
    // Each round rebuilds p0 and p1 from scratch. remove_all also clears a p0 that the previous
    // case left as a folder.
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir.File("p0.Json"));
        dir.Write("p0.Json", profile(1));
        dir.Write("p1.Json", profile(1));
        CKeyboardProfiledata data;
        data.SetProfilePath(dir.File("p0.Json"));
        data.LoadDeviceSection(dir.File("p0.Json"));
        // The profile is loaded before p0.Json becomes a folder, so the data object holds keys
        // whose file cannot be replaced.
        if (c.result == ListResult::kNotRegular) {
            std::filesystem::remove(dir.File("p0.Json"));
            std::filesystem::create_directory(dir.File("p0.Json"));
        }
        std::map<std::string, std::string> before = Snapshot();
        std::optional<Unreadable> locked;
        std::optional<FileSizeLimit> full;
        if (c.result == ListResult::kUnreadable)
            locked.emplace(dir.File("p1.Json"));
        if (c.result == ListResult::kWriteFailed)
            full.emplace(140); // room for the new list, not for a profile
        EXPECT_EQ(macros.DeleteMacro(0, {dir.File("p1.Json")}, data), c.result) << c.what;
        // Both guards are released before the snapshot so the comparison can read p1 again.
        full.reset();
        locked.reset();
        EXPECT_EQ(Snapshot(), before) << c.what << ": every file as it was, no temporary file";
        // assignment[1] is the middle byte, the macro position. It must still be 1 after the
        // failed delete.
        EXPECT_EQ(data.GetKeyList()[0].assignment[1], 1) << c.what << ": the current keys too";
        if (c.failedFile != nullptr) {
            EXPECT_EQ(macros.FailedPath(), dir.File(c.failedFile)) << c.what;
        }
    }
    // After all three failures, both entries are still listed.
    EXPECT_EQ(Names(), (std::vector<std::string>{"m0", "m1"}));
}

TEST_F(MacroFixture, ListsThatCannotBeReadAreLeftAloneAndDamagedOnesRebuilt) {
    Unreadable::OpenToEveryone(dir.Path());
    // Two .mac files have no list entry. One names itself Jump, and the other has no name and gets
    // the next default name, macro_1. The .txt file is ignored.
    dir.Write("2001_01_01_00_00_00_000.mac", R"({"MacroName": "Jump", "Events": []})");
    dir.Write("2002_01_01_00_00_00_000.mac", R"({"Events": []})");
    dir.Write("elsewhere.txt", "{}");
    const std::string damaged = R"({"MacroInfo": [{"MacroName": "Jump", "Gu)";
    dir.Write("macro.config", damaged);
    std::map<std::string, std::string> before = Snapshot();
    // Loading a damaged list rebuilds its entries from the .mac files in memory and raises one
    // kListDamaged notice, yet writes nothing.
    ASSERT_EQ(macros.LoadMacroList(), ListResult::kDone);
    EXPECT_EQ(macros.GetMacroNames(), (std::vector<std::string>{"Jump", "macro_1"}));
    ASSERT_EQ(macros.Notices().size(), 1u);
    EXPECT_EQ(macros.Notices()[0].kind, ListNotice::kListDamaged);
    EXPECT_EQ(Snapshot(), before) << "loading writes nothing";

    // The first change saves the rebuilt list and keeps the damaged text beside it as
    // macro.config.broken.
    ASSERT_EQ(macros.AddMacro(), ListResult::kDone);
    EXPECT_EQ(dir.Read("macro.config.broken"), damaged);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Jump", "macro_1", "macro_2"}));

    // A list that cannot be read differs from a damaged one, whether it is locked or replaced by a
    // folder. Loading returns that result, the entries stay empty, and add and import refuse with
    // the same result without touching the folder.
    for (ListResult result : {ListResult::kUnreadable, ListResult::kNotRegular}) {
        std::optional<Unreadable> locked;
        if (result == ListResult::kUnreadable) {
            locked.emplace(dir.File("macro.config"));
        } else {
            std::filesystem::remove(dir.File("macro.config"));
            std::filesystem::create_directory(dir.File("macro.config"));
        }
        before = Snapshot();
        EXPECT_EQ(macros.LoadMacroList(), result);
        EXPECT_TRUE(macros.Entries().empty());
        EXPECT_EQ(macros.AddMacro(), result);
        dir.Write("in.mac", "{}");
        EXPECT_EQ(macros.ImportMacro(dir.File("in.mac")), result);
        std::filesystem::remove(dir.File("in.mac"));
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(MacroFixture, MacroFilesThatCannotBeReadAreReportedAndNeverWrittenOver) {
    Unreadable::OpenToEveryone(dir.Path());
    // Entry a loses its file, b is locked only in its case, c is cut off mid-array, and d has
    // Events as an object.
    WriteMacro("none", "a", "");
    std::filesystem::remove(dir.File("a.mac"));
    WriteMacro("locked", "b", Event(10, 4, "down", "1"));
    WriteMacro("malformed", "c", "");
    dir.Write("c.mac", "{\"Events\": [");
    WriteMacro("no list", "d", "");
    dir.Write("d.mac", R"({"Events": {"Type": 10}})");
    macros.LoadMacroList();
    struct Case {
        int index;
        ListResult result;
    } cases[] = {{0, ListResult::kDone},
                 {1, ListResult::kUnreadable},
                 {2, ListResult::kBadFile},
                 {3, ListResult::kBadFile}};
    // A missing file gives empty events with kDone, a locked one gives kUnreadable, and malformed
    // or non-list content gives kBadFile. The events stay empty in every case.
    for (const Case& c : cases) {
        std::optional<Unreadable> locked;
        if (c.result == ListResult::kUnreadable)
            locked.emplace(dir.File("b.mac"));
        Json::Value events;
        EXPECT_EQ(macros.LoadMacroEvents(c.index, events), c.result) << c.index;
        EXPECT_EQ(events.size(), 0u) << c.index;
    }
    // While b.mac cannot be read, save and export must both refuse. A file whose content was never
    // seen is not replaced, and no export file is created.
    std::string before = dir.Read("b.mac");
    {
        Unreadable locked(dir.File("b.mac"));
        std::vector<MacroRow> rows = {{"1", Event(10, 4, "down", "1")}};
        EXPECT_EQ(macros.SaveMacro(1, rows), ListResult::kUnreadable);
        EXPECT_EQ(macros.ExportMacro(1, dir.File("out.mac")), ListResult::kUnreadable);
    }
    EXPECT_EQ(dir.Read("b.mac"), before);
    EXPECT_FALSE(dir.Exists("out.mac"));
}

// Both entries point at a.mac. The first change gives the second entry its own id and a
// kDuplicateId notice. The final check shows that the new id's file carries the events, so
// deleting the first entry does not take them away.
TEST_F(MacroFixture, EntriesSharingAFileArePartedBeforeAChange) {
    WriteMacro("one", "a", Event(10, 4, "down", "1"));
    WriteMacro("two", "a", Event(10, 4, "down", "1"));
    ASSERT_EQ(macros.AddMacro(), ListResult::kDone);
    ASSERT_EQ(macros.Notices().size(), 1u);
    EXPECT_EQ(macros.Notices()[0].kind, ListNotice::kDuplicateId);
    std::string second = macros.Entries()[1].id;
    EXPECT_NE(second, "a");
    CKeyboardProfiledata data;
    ASSERT_EQ(macros.DeleteMacro(0, {}, data), ListResult::kDone);
    EXPECT_EQ(Names(), (std::vector<std::string>{"two", "macro_1"}));
    EXPECT_EQ(ReadMacroEvents(dir.Path(), 0).size(), 1u) << "the second keeps its events";
}

// A name may hold at most 64 characters. 65 is refused on rename, while a 90-character import stem
// is cut to its first 64 rather than refused.
TEST_F(MacroFixture, NamesAndImportsAreBounded) {
    ASSERT_EQ(macros.AddMacro(), ListResult::kDone);
    EXPECT_EQ(macros.RenameMacro(0, std::string(65, 'm')), ListResult::kNameTooLong);
    EXPECT_EQ(macros.RenameMacro(0, std::string(64, 'm')), ListResult::kDone);
    dir.Write(std::string(90, 'c') + ".mac", R"({"Events": []})");
    ASSERT_EQ(macros.ImportMacro(dir.File(std::string(90, 'c') + ".mac")), ListResult::kDone);
    EXPECT_EQ(Names().back(), std::string(64, 'c'));
    // A file that is not JSON is refused and adds no entry, leaving the two made earlier.
    dir.Write("text.mac", "not a macro");
    EXPECT_EQ(macros.ImportMacro(dir.File("text.mac")), ListResult::kBadFile);
    EXPECT_EQ(Names().size(), 2u);
}

// The layout is a 16-byte header, then one 16-bit little-endian offset per entry, then for each
// entry a 4-byte count followed by its 4-byte records. The offsets here are 16 + 3×2 = 22 for the
// first entry, 22 + 4 + 2×4 = 34 for the empty second, and 34 + 4 = 38 for the third. The total is
// 38 + 4 + 4 = 46, which appears at bytes 2–3, with the entry count 3 at byte 4.
TEST(EventImage, LayoutOfHeaderOffsetsAndEvents) {
    std::vector<std::vector<MacroEventRecord>> entries = {
        {{1, 2, 0x8A, 4}, {5, 6, 0x0A, 4}}, {}, {{7, 0, 0x81, 1}}};
    std::vector<std::uint8_t> image;
    ASSERT_TRUE(BuildEventImage(entries, image));
    std::vector<std::uint8_t> expected = {
        0xAA, 0x55, 46, 0, 3,  0, 0,    0, 0, 0, 0,    0, 0, 0, 0, 0, // header
        22,   0,    34, 0, 38, 0,                                     // offsets
        2,    0,    0,  0, 1,  2, 0x8A, 4, 5, 6, 0x0A, 4,             // entry 0
        0,    0,    0,  0,                                            // entry 1
        1,    0,    0,  0, 7,  0, 0x81, 1};                           // entry 2
    EXPECT_EQ(image, expected);
    // EventImageSize needs only each entry's event count to arrive at the same 46.
    EXPECT_EQ(EventImageSize({2, 0, 1}), 46u);
}

// With no gun files, the recoil image still holds four empty entries: 16 + 4×2 offsets + 4×4
// counts = 40. The size sits at byte 2 and the count at byte 4.
TEST(EventImage, RecoilImageOfFourEmptyGunsIs40Bytes) {
    TempFolder dir;
    std::vector<std::uint8_t> image;
    ASSERT_TRUE(BuildRecoilImage(dir.Path(), image));
    EXPECT_EQ(image.size(), 40u);
    EXPECT_EQ(image[2], 40);
    EXPECT_EQ(image[4], 4);

    // An image beyond the 16-bit length field is refused, not truncated.
    std::string events;
    // 17000 records of 4 bytes come to 68000, which is over 65535. The build fails and leaves the
    // output empty.
    for (int i = 0; i < 17000; ++i)
        events += std::string(i ? "," : "") + R"({"Type": 1})";
    dir.Write("ShootData_0.Shoot", "{\"Events\": [" + events + "]}");
    EXPECT_FALSE(BuildRecoilImage(dir.Path(), image));
    EXPECT_TRUE(image.empty());
}

// Entries are chosen by list position, in the order given, and the finished image must fit the
// byte budget passed in.
TEST_F(MacroFixture, MacroImageChecksTheMemoryLimit) {
    std::string events;
    for (int i = 0; i < 10; ++i)
        events += std::string(i ? "," : "") + Event(10, 4, "down", "1");
    WriteMacro("m0", "a", events);
    WriteMacro("m1", "b", Event(1, 1, "up", "2"));
    std::vector<std::uint8_t> image;
    // Image: 16 + 2 × 2 + (4 + 4) + (4 + 40) = 72 bytes.
    EXPECT_EQ(BuildMacroImage(dir.Path(), {1, 0}, 72, image), 0);
    ASSERT_EQ(image.size(), 72u);
    EXPECT_EQ(image[20], 1) << "macro 1 comes first, as listed";
    // Over budget, the output is emptied and the return is nonzero.
    EXPECT_EQ(BuildMacroImage(dir.Path(), {1, 0}, 60, image), 4) << "(72 - 60) / 4 + 1";
    EXPECT_TRUE(image.empty());
    // Choosing no macros, or using a folder without macro.config, gives 0 with an empty image
    // rather than a bare header.
    EXPECT_EQ(BuildMacroImage(dir.Path(), {}, 72, image), 0);
    EXPECT_TRUE(image.empty());
    std::filesystem::remove(dir.File("macro.config"));
    EXPECT_EQ(BuildMacroImage(dir.Path(), {0}, 72, image), 0);
    EXPECT_TRUE(image.empty());
}
