/*
 * Tests the JSON file helpers and the JsonAccess readers on files in a temporary folder. Loads
 * must turn missing, empty, malformed, oversized, too deep or non-regular files into null, while
 * ReadJsonDocument says which of these happened. Saves go through a temporary file that is removed
 * afterwards, keep the replaced file's permissions, and leave the old file intact when a write
 * fails or the text exceeds the reader's limit. LoadJsonObjectForUpdate repairs an unparsable
 * document by keeping a numbered ".broken" copy, but refuses files it may not rewrite. The
 * accessor tests require wrong shapes and out-of-range numbers to give zero or no value instead of
 * throwing.
 */
#include "common/JsonFile.h"

#include "common/JsonAccess.h"
#include "profiles/Text.h"
#include "tests/profiles/FileSizeLimit.h"
#include "tests/profiles/TempFolder.h"
#include "tests/profiles/Unreadable.h"

#include <cctype>
#include <climits>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace zorvek::json;

TEST(JsonFile, MissingEmptyMalformedAndOversizedFilesReadAsNull) {
    TempFolder dir;
    dir.Write("empty.json", "");
    dir.Write("broken.json", "{\"a\": ");
    // The brackets plus kMaxJsonFileSize spaces come to two bytes over the limit, so this valid
    // JSON is refused for its size alone.
    dir.Write("huge.json", "[" + std::string(kMaxJsonFileSize, ' ') + "]");
    // 100000 nested arrays are valid JSON but exceed the reader's depth limit.
    dir.Write("deep.json", std::string(100000, '[') + std::string(100000, ']'));
    for (const char* name : {"missing.json", "empty.json", "broken.json", "huge.json", "deep.json"})
        EXPECT_TRUE(LoadJsonFile(dir.File(name)).isNull()) << name;
    EXPECT_TRUE(LoadJsonFile(dir.Path()).isNull()) << "a folder is not a file";
    // Opening a FIFO for reading with no writer would block, so a null result here means the
    // loader rejected it by file type first.
    ASSERT_EQ(mkfifo(dir.File("fifo.json").c_str(), 0600), 0);
    EXPECT_TRUE(LoadJsonFile(dir.File("fifo.json")).isNull()) << "a FIFO neither blocks nor reads";
}

TEST(JsonFile, TextTooDeepOrTooLongParsesAsNullWithoutThrowing) {
    // The text parser shares the file limits: 5000 levels of nesting are already too deep.
    EXPECT_TRUE(ParseJsonText(std::string(5000, '[') + std::string(5000, ']')).isNull());
    EXPECT_TRUE(ParseJsonText("[" + std::string(kMaxJsonFileSize, ' ') + "]").isNull());
}

TEST(JsonFile, CommentsAreAllowedWhenReading) {
    TempFolder dir;
    // Both a leading line comment and an inline block comment must be skipped.
    dir.Write("c.json", "// head\n{ \"a\": 1, /* inline */ \"b\": \"x\" }\n");
    Json::Value value = LoadJsonFile(dir.File("c.json"));
    EXPECT_EQ(value["a"].asInt(), 1);
    EXPECT_EQ(value["b"].asString(), "x");
}

TEST(JsonFile, SavesStyledTextWithSortedKeysAndUtf8) {
    TempFolder dir;
    Json::Value value;
    value["b"] = "Профиль 1";
    value["AudioMode"] = 1;
    value["7ColorFlags"] = 0;
    value["list"][0] = 5;
    ASSERT_EQ(SaveJsonFile(dir.File("s.json"), value), 0);
    std::string text = dir.Read("s.json");
    // Keys are ordered bytewise: digits before uppercase letters before lowercase ones.
    EXPECT_LT(text.find("\"7ColorFlags\""), text.find("\"AudioMode\""));
    EXPECT_LT(text.find("\"AudioMode\""), text.find("\"b\""));
    EXPECT_NE(text.find("\n   \"7ColorFlags\""), std::string::npos) << "three-space indent";
    EXPECT_NE(text.find("Профиль 1"), std::string::npos);
    // The styled text ends with the closing brace followed by two newlines.
    EXPECT_EQ(text.substr(text.size() - 3), "}\n\n");
    EXPECT_EQ(LoadJsonFile(dir.File("s.json")), value);
    EXPECT_EQ(dir.Count(), 1) << "no temporary file stays behind";

    // The save goes through a temporary file, yet the replacement must keep the 0600 mode the old
    // file had.
    chmod(dir.File("s.json").c_str(), 0600);
    ASSERT_EQ(SaveJsonFile(dir.File("s.json"), value), 0);
    struct stat info {};
    ASSERT_EQ(stat(dir.File("s.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "a replaced file keeps its permissions";
}

TEST(JsonFile, CompactTextIsOneLineOfUtf8) {
    Json::Value value;
    value["nodes"][0]["name"] = "Профиль";
    value["version"] = 1;
    EXPECT_EQ(CompactJsonText(value), R"({"nodes":[{"name":"Профиль"}],"version":1})");
}

TEST(JsonFile, FailedWriteReportsFailureAndLeavesTheOldFileIntact) {
    TempFolder dir;
    Json::Value old;
    old["profilename"] = "Gaming";
    ASSERT_EQ(SaveJsonFile(dir.File("p.Json"), old), 0);
    std::string before = dir.Read("p.Json");

    Json::Value big;
    for (int i = 0; i < 2000; ++i)
        big["KeyList"][i]["Assignment"] = i;
    {
        // 2000 KeyList entries far exceed the 512-byte limit, so the write fails partway through.
        FileSizeLimit full(512); // the disk fills up mid-write
        EXPECT_EQ(SaveJsonFile(dir.File("p.Json"), big), -1);
    }
    EXPECT_EQ(dir.Read("p.Json"), before);
    EXPECT_EQ(dir.Count(), 1) << "the temporary file is removed";

    // A path that cannot be replaced (a folder) and a missing folder fail too.
    std::filesystem::create_directory(dir.File("folder"));
    dir.Write("folder/x", "keep");
    // A folder at the target path makes the save fail while its contents stay untouched; a missing
    // parent folder fails as well.
    EXPECT_EQ(SaveJsonFile(dir.File("folder"), old), -1);
    EXPECT_EQ(SaveJsonFile(dir.File("missing/p.Json"), old), -1);
    EXPECT_EQ(dir.Read("folder/x"), "keep");
}

TEST(JsonFile, CopyFileBytesCopiesExactlyAndRefusesMissingSources) {
    TempFolder dir;
    // The length 14 is given so the embedded NUL and the bytes after it are copied too.
    dir.Write("a.mac", std::string("{\"x\":1}\r\n\0tail", 14));
    ASSERT_EQ(CopyFileBytes(dir.File("a.mac"), dir.File("b.mac")), 0);
    EXPECT_EQ(dir.Read("b.mac"), dir.Read("a.mac"));
    EXPECT_EQ(CopyFileBytes(dir.File("none.mac"), dir.File("c.mac")), -1);
    EXPECT_FALSE(dir.Exists("c.mac"));
}

TEST(JsonFile, UnreadableDocumentIsKeptAsBrokenCopyBeforeRewrite) {
    TempFolder dir;
    dir.Write("p.Json", "not json at all");
    Json::Value doc;
    // Unparsable text still counts as updatable. The result is an empty object, and the original
    // bytes are saved beside it as ".broken".
    ASSERT_TRUE(LoadJsonObjectForUpdate(dir.File("p.Json"), doc));
    EXPECT_TRUE(doc.isObject());
    EXPECT_EQ(doc.size(), 0u);
    EXPECT_EQ(dir.Read("p.Json.broken"), "not json at all");

    // A second repair keeps the first copy as well.
    ASSERT_EQ(SaveJsonFile(dir.File("p.Json"), doc), 0);
    // A JSON array is valid but not an object, so it is also set aside. Since ".broken" already
    // exists, the new copy gets the ".1" suffix.
    dir.Write("p.Json", "[\"again\"]");
    ASSERT_TRUE(LoadJsonObjectForUpdate(dir.File("p.Json"), doc));
    EXPECT_EQ(dir.Read("p.Json.broken"), "not json at all");
    EXPECT_EQ(dir.Read("p.Json.broken.1"), "[\"again\"]");
}

TEST(JsonFile, ReadsTellWhyAFileWasNotReadAndSuchFilesAreNeverWrittenOver) {
    TempFolder dir;
    Unreadable::OpenToEveryone(dir.Path());
    dir.Write("empty.json", "");
    dir.Write("broken.json", "{\"a\": ");
    dir.Write("huge.json", "[" + std::string(kMaxJsonFileSize, ' ') + "]");
    dir.Write("locked.json", "{\"a\": 1}");
    std::filesystem::create_directory(dir.File("folder.json"));
    ASSERT_EQ(mkfifo(dir.File("fifo.json").c_str(), 0600), 0);
    // For every case the root is null. Missing, empty and malformed files may be rewritten as an
    // empty object; too large, non-regular and unreadable ones may not.
    struct Case {
        const char* name;
        FileState state;
        bool malformed;
        bool mayUpdate;
    } cases[] = {
        {"missing.json", FileState::kMissing, false, true},
        {"nofolder/x.json", FileState::kMissing, false, true},
        {"empty.json", FileState::kRead, false, true},
        {"broken.json", FileState::kRead, true, true},
        {"huge.json", FileState::kTooLarge, false, false},
        {"folder.json", FileState::kNotRegular, false, false},
        {"fifo.json", FileState::kNotRegular, false, false},
        {"locked.json", FileState::kUnreadable, false, false},
    };
    for (const Case& c : cases) {
        std::string path = dir.File(c.name);
        std::optional<Unreadable> locked;
        // Only locked.json is made unreadable, and only while `locked` lives, which ends with this
        // loop pass.
        if (std::string(c.name) == "locked.json")
            locked.emplace(path);
        JsonDocument document = ReadJsonDocument(path);
        EXPECT_EQ(document.state, c.state) << c.name;
        EXPECT_EQ(document.Malformed(), c.malformed) << c.name;
        EXPECT_TRUE(document.root.isNull()) << c.name;
        Json::Value update;
        EXPECT_EQ(LoadJsonObjectForUpdate(path, update), c.mayUpdate) << c.name;
        EXPECT_EQ(update.isObject(), c.mayUpdate) << c.name;
    }
    // A refused file gets no ".broken" copy, because it is never rewritten.
    EXPECT_FALSE(dir.Exists("huge.json.broken")) << "no copy stands in for a refusal";
    EXPECT_FALSE(dir.Exists("locked.json.broken"));
}

TEST(JsonFile, SaveRefusesATextTheReaderWouldNotAccept) {
    TempFolder dir;
    dir.Write("p.Json", "{}");
    Json::Value big;
    big["name"] = std::string(kMaxJsonFileSize, 'x');
    // Oversized text gets its own kSaveTooLarge code instead of -1, and the old file stays as it
    // was.
    EXPECT_EQ(SaveJsonFile(dir.File("p.Json"), big), kSaveTooLarge);
    EXPECT_EQ(dir.Read("p.Json"), "{}");
    EXPECT_EQ(dir.Count(), 1);
}

TEST(JsonFile, StaleTemporaryFilesOfEndedProcessesAreRemoved) {
    TempFolder dir;
    // The child exits at once and is reaped, leaving a pid whose process has ended.
    pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    ASSERT_GT(ended, 0);
    waitpid(ended, nullptr, 0);
    std::string dead = std::to_string(ended), alive = std::to_string(getpid());
    for (const std::string& name : std::vector<std::string>{
             "p.Json.tmp." + dead + ".0", "macro.config.tmp." + dead + ".12",
             "p.Json.tmp." + alive + ".3", "notes.tmp.txt", "x.tmp." + dead + ".a", "p.Json"})
        dir.Write(name, "{}");
    // Only names of the form name.tmp.<pid>.<number> whose pid has ended are removed:
    // p.Json.tmp.<dead>.0 and macro.config.tmp.<dead>.12. The live pid, notes.tmp.txt without a
    // pid and the non-numeric counter "a" all stay, so 6 - 2 = 4 files remain.
    EXPECT_EQ(RemoveStaleTemporaries(dir.Path()), 2);
    EXPECT_FALSE(dir.Exists("p.Json.tmp." + dead + ".0"));
    EXPECT_TRUE(dir.Exists("p.Json.tmp." + alive + ".3")) << "a running process may be saving";
    EXPECT_EQ(dir.Count(), 4);
}

TEST(TimeStampId, HasTheDocumentedFormatAndIsUniqueWithinTheProcess) {
    // YYYY_MM_DD_hh_mm_ss_mmm
    auto format = [](const std::string& id) {
        if (id.size() != 23)
            return false;
        for (std::size_t i = 0; i < id.size(); ++i) {
            // Underscores sit at index 4 and at 7, 10, 13, 16 and 19. For example, indices 5–6
            // hold the month and 20–22 the milliseconds.
            bool separator = i == 4 || (i > 4 && i < 20 && (i - 4) % 3 == 0);
            if (separator ? id[i] != '_' : !std::isdigit(static_cast<unsigned char>(id[i])))
                return false;
        }
        return true;
    };
    std::set<std::string> ids;
    for (int i = 0; i < 2000; ++i) {
        std::string id = MakeTimeStampId();
        ASSERT_TRUE(format(id)) << id;
        ids.insert(id);
    }
    // 2000 back-to-back ids must all be distinct, not just well formed.
    EXPECT_EQ(ids.size(), 2000u);
}

TEST(JsonAccess, WrongShapesReadAsZeroAndNeverThrow) {
    Json::Value hostile = ParseJsonText(R"({"a": "text", "b": [1, 2], "c": 1e300, "d": -5,
        "e": true, "f": {"x": 1}, "g": 4294967297})");
    EXPECT_EQ(AsInt(Member(hostile, "a")), 0);
    EXPECT_EQ(AsInt(Member(hostile, "b")), 0);
    EXPECT_EQ(AsInt(Member(hostile, "c")), 0);
    // -5 as a byte keeps its low eight bits, 0xFB.
    EXPECT_EQ(AsByte(Member(hostile, "d")), 0xFB);
    EXPECT_EQ(AsFlag(Member(hostile, "e")), 1);
    // 4294967297 is 2^32 + 1, so its low 32 bits give 1.
    EXPECT_EQ(AsInt(Member(hostile, "g")), 1) << "low 32 bits";
    EXPECT_TRUE(Member(Member(hostile, "b"), "x").isNull());
    EXPECT_TRUE(Element(Member(hostile, "f"), 0).isNull());
    EXPECT_EQ(AsString(Member(hostile, "d")), "");
    Json::Value target = "a string";
    // Slot on a string value turns it into an object before storing the member.
    Slot(target, "k") = 1;
    EXPECT_EQ(target["k"].asInt(), 1);
    // An index past kMaxIndex stores nothing, and the target stays the object it was.
    SlotAt(target, kMaxIndex + 1) = 2; // refused: no huge array
    EXPECT_TRUE(target.isObject());
}

TEST(JsonAccess, IntegerInTakesOnlyWholeNumbersInRange) {
    Json::Value list = ParseJsonText(R"([0, 65535, 256.0, -1, 65536, 1.5, 1e300, "7", true,
        null, [1], 18446744073709551615, -9223372036854775808])");
    struct Case {
        unsigned index;
        long long low, high;
        std::optional<long long> expected;
    } cases[] = {
        {0, 0, 0xFFFF, 0},
        {1, 0, 0xFFFF, 0xFFFF},
        {2, 0, 0xFFFF, 256},
        {3, 0, 0xFFFF, std::nullopt},
        {3, -5, 5, -1},
        {4, 0, 0xFFFF, std::nullopt},
        {5, 0, 0xFFFF, std::nullopt},
        {6, 0, 0xFFFF, std::nullopt},
        {6, LLONG_MIN, LLONG_MAX, std::nullopt},
        {7, 0, 0xFFFF, std::nullopt},
        {8, 0, 0xFFFF, std::nullopt},
        {9, 0, 0xFFFF, std::nullopt},
        {10, 0, 0xFFFF, std::nullopt},
        {11, LLONG_MIN, LLONG_MAX, std::nullopt},
        {11, -10, -1, std::nullopt},
        {12, LLONG_MIN, 0, LLONG_MIN},
        {12, 0, 0xFFFF, std::nullopt},
    };
    // Accepted: whole numbers within [low, high], including 256.0 and LLONG_MIN. Rejected:
    // fractions, 1e300, strings, booleans, null and arrays, plus the unsigned maximum, which fits
    // no long long range.
    for (const auto& c : cases)
        EXPECT_EQ(IntegerIn(Element(list, c.index), c.low, c.high), c.expected)
            << c.index << " in [" << c.low << ", " << c.high << "]";
}
