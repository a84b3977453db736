// The shared profile documents: coalesced writes, the merge with a file
// changed on disk, the flush points and a crash between two steps.
#include "profiles/ProfileStore.h"

#include "TempFolder.h"
#include "common/JsonFile.h"
#include "profiles/CKeyboardProfiledata.h"
#include "profiles/CProfileList.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace zorvek::json;
using namespace zorvek::profiles;

namespace {

constexpr const char* kProfile = R"({"profilename": "Work", "profileUUID": "p1",
    "Device": [{"LightInfo": {"SelectItem": 2, "Light": 1}, "KeyList": [{"Assignment": 5}]}]})";

// A keyboard profile "p1" in a profile list, its data object loaded, and the
// store's writer running (as in the window) until the test ends.
// Public: the cases' functions take the fixture.
class StoreFixture : public ::testing::Test {
public:
    void SetUp() override {
        dir.Write(
            "ProfileList.ini",
            R"({"profileselect": 0, "profilelist": [{"profilename": "Work", "profileUUID": "p1"}]})");
        dir.Write("p1.Json", kProfile);
        list.SetProfileFolders(dir.Path() + "/", dir.File("default.Json"));
        ASSERT_EQ(list.InitProfileList(), ListResult::kDone);
        data.SetProfilePath(Path());
        data.LoadDeviceSection(Path());
        ProfileStore::Shared().StartWriter();
    }
    void TearDown() override {
        ProfileStore::Shared().StopWriter();
        ProfileStore::Shared().Forget(Path());
    }
    std::string Path() const { return dir.File("p1.Json"); }
    Json::Value OnDisk() const { return LoadJsonFile(Path()); }
    // One step of a brightness slider: stored and saved as the panel does.
    void SliderStep(int brightness) {
        LightRecord light = data.GetLightInfo();
        light.light = static_cast<std::uint8_t>(brightness);
        data.SetLightInfo(light);
        ASSERT_TRUE(data.Save());
    }

    TempFolder dir;
    CProfileList list;
    CKeyboardProfiledata data;
};

TEST_F(StoreFixture, StepsAreWrittenTogetherLaterOrAtAFlush) {
    SliderStep(3);
    SliderStep(4);
    // Not yet on disk: the writer waits for more steps.
    EXPECT_EQ(OnDisk()["Device"][0]["LightInfo"]["Light"].asInt(), 1);
    EXPECT_TRUE(ProfileStore::Shared().HasPending(Path()));
    // The writer writes it by itself within its delay.
    auto until = std::chrono::steady_clock::now() + 20 * ProfileStore::kWriteDelay;
    while (ProfileStore::Shared().HasPending(Path()) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(OnDisk()["Device"][0]["LightInfo"]["Light"].asInt(), 4);
    EXPECT_EQ(OnDisk()["profilename"].asString(), "Work");
}

// A change of the file between two slider steps survives the next write;
// the fields the steps changed keep this process's values.
TEST_F(StoreFixture, AChangeBetweenTwoStepsSurvives) {
    struct Case {
        const char* what;
        std::function<void(StoreFixture&)> change;
        const char* name; // "profilename" afterwards
        int key;          // KeyList[0] afterwards
    };
    const Case cases[] = {
        {"rename in this process",
         [](StoreFixture& f) { ASSERT_EQ(f.list.RenameProfile("Games"), ListResult::kDone); },
         "Games", 5},
        // Another process (zorvekctl) replaces the file as every writer
        // does: a new file renamed over the old one.
        {"rename and key change by another process",
         [](StoreFixture& f) {
             Json::Value other = LoadJsonFile(f.Path());
             other["profilename"] = "Elsewhere";
             other["Device"][0]["KeyList"][0]["Assignment"] = 77;
             other["Device"][0]["LightInfo"]["Light"] = 0; // the steps' field
             ASSERT_EQ(SaveJsonFile(f.Path(), other), 0);
         },
         "Elsewhere", 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SliderStep(2);
        c.change(*this);
        SliderStep(3);
        ASSERT_EQ(ProfileStore::Shared().Flush(Path()), ListResult::kDone);
        Json::Value disk = OnDisk();
        EXPECT_EQ(disk["profilename"].asString(), c.name);
        EXPECT_EQ(disk["Device"][0]["KeyList"][0]["Assignment"].asInt(), c.key);
        EXPECT_EQ(disk["Device"][0]["LightInfo"]["Light"].asInt(), 3);
        EXPECT_EQ(disk["Device"][0]["LightInfo"]["SelectItem"].asInt(), 2);
    }
}

// Whatever reads the profile file for another purpose finds the last step
// in it: export, copy, the load of applying or switching, the end.
TEST_F(StoreFixture, FlushedBeforeTheFileIsUsed) {
    struct Case {
        const char* what;
        std::function<Json::Value(StoreFixture&)> use;
    };
    const Case cases[] = {
        {"export",
         [](StoreFixture& f) {
             EXPECT_EQ(f.list.ExportProfile(f.dir.File("out.json")), ListResult::kDone);
             return LoadJsonFile(f.dir.File("out.json"));
         }},
        {"copy",
         [](StoreFixture& f) {
             EXPECT_EQ(f.list.CopyProfile(), ListResult::kDone);
             return LoadJsonFile(f.list.ProfilePath(f.list.Entries().back().id));
         }},
        {"load (apply, switch)",
         [](StoreFixture& f) {
             CKeyboardProfiledata other;
             Json::Value seen(Json::objectValue);
             seen["Device"][0] = other.LoadDeviceSection(f.Path());
             return seen;
         }},
        {"program end",
         [](StoreFixture& f) {
             ProfileStore::Shared().StopWriter();
             return f.OnDisk();
         }},
    };
    int brightness = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SliderStep(++brightness);
        Json::Value seen = c.use(*this);
        EXPECT_EQ(seen["Device"][0]["LightInfo"]["Light"].asInt(), brightness);
    }
}

// A section that is not an object (a hostile file) is replaced by the
// members the program writes, and nothing throws.
TEST_F(StoreFixture, ASectionThatIsNotAnObjectIsWrittenAnew) {
    dir.Write("p1.Json", R"({"profilename": "Work", "profileUUID": "p1", "Device": [5, [1]]})");
    data.LoadDeviceSection(Path());
    EXPECT_TRUE(data.Save());
    SliderStep(3);
    CKeyboardProfiledata second;
    second.SetDeviceIndex(1);
    second.SetProfilePath(Path());
    second.LoadDeviceSection(Path());
    EXPECT_TRUE(second.SaveScratchSection(Path()));
    ASSERT_EQ(ProfileStore::Shared().Flush(Path()), ListResult::kDone);
    Json::Value disk = OnDisk();
    EXPECT_EQ(disk["Device"][0]["LightInfo"]["Light"].asInt(), 3);
    EXPECT_EQ(disk["profilename"].asString(), "Work");
}

// A process killed between (or during) slider steps leaves the old file or a
// newer whole one. The drag runs in a child process of its own.
TEST_F(StoreFixture, ACrashBetweenStepsLeavesAWholeFile) {
    ProfileStore::Shared().StopWriter(); // no thread crosses the fork
    for (int killAfterMs : {30, 270, 520}) {
        SCOPED_TRACE(killAfterMs);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ProfileStore::Shared().StartWriter();
            for (int step = 0;; ++step) {
                SliderStep(step % 5);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        JsonDocument document = ReadJsonDocument(Path());
        ASSERT_EQ(document.state, FileState::kRead);
        ASSERT_TRUE(document.parsed);
        EXPECT_EQ(document.root["profilename"].asString(), "Work");
        EXPECT_TRUE(document.root["Device"][0]["LightInfo"].isObject());
        EXPECT_EQ(document.root["Device"][0]["KeyList"][0]["Assignment"].asInt(), 5);
    }
}

} // namespace
