// zorvekctl's device commands as a script runs them: the program as a
// process against the emulated mouse (in this process, on its own bus), by
// cable or through the receiver alone, checked on the wire, in the mouse's
// settings memory and in the profile files the window shares.

#include "common/JsonFile.h"
#include "link/CDeviceLink.h"
#include "link/LinkResult.h"
#include "profiles/ProfileResult.h"
#include "sim/CommandFrame.h"
#include "sim/FaultPlan.h"
#include "sim/Simulator.h"
#include "tests/core/WriteFaults.h"
#include "tests/devices/HeadsetSoundDevice.h"
#include "tests/lighting/music/CPrivatePulse.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <json/json.h>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The test's own environment, which Ctl copies into each child after dropping the entries it sets
// itself.
extern char** environ;

namespace zorvek {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using sim::FirmwareMemory;
using sim::FrameLog;
using sim::SimAttachment;
using sim::SimDevice;

// The question a receiver is sent to learn whether its device can be reached; Steps keeps each one
// as a step of its own, and Commands leaves it out.
constexpr uint8_t kQuery = link::CMD_QUERY_WIRELESS;

// What one run of zorvekctl left.
struct CtlRun {
    // -1 means no exit status is known: the spawn or the wait failed, or the child ended on a
    // signal.
    int status = -1;
    std::string out, err;
};

// A missing or unreadable file gives an empty string, so a run that printed nothing and a run that
// never started read the same.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs zorvekctl with args (args[0] the program) and env as the whole
// environment; its output goes through files in dir.
CtlRun Spawn(std::vector<std::string> args, std::vector<std::string> env, const fs::path& dir) {
    // argv and envp point into the by-value parameters, which stay valid until posix_spawn
    // returns; both end with the null pointer it requires.
    std::vector<char*> argv, envp;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // Output goes to files rather than pipes, so the child can never block on output the test has
    // not read yet; both files are truncated for each run and read only after the child ends.
    std::string out = (dir / "out").string(), err = (dir / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    CtlRun run;
    pid_t pid = -1;
    // argv[0] is used as a path, because posix_spawn does not search PATH, so ZORVEKCTL_PROGRAM
    // must name the program's file.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        // Only a normal exit sets status; a child killed by a signal leaves -1.
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadText(out);
    run.err = ReadText(err);
    return run;
}

// One command the mouse received: its code and the (length, offset) of
// each frame; the frames of one transfer are one step.
struct Step {
    // The command code from the parsed frame; consecutive frames with this code are merged into
    // one step by Steps.
    uint8_t command = 0;
    // Frames in the order they were sent, as (length, offset), e.g. a 71-byte write by cable is
    // {56, 0} then {15, 56}.
    std::vector<std::pair<int, int>> frames;
    // The defaulted equality compares the command and every frame, so EXPECT_EQ on step lists also
    // checks chunk sizes and offsets.
    bool operator==(const Step&) const = default;
};

// Prints a step as 0x<code>(56@0 15@56 ), so a failed comparison shows each frame's length and
// offset.
std::ostream& operator<<(std::ostream& os, const Step& s) {
    os << std::hex << "0x" << int(s.command) << std::dec << "(";
    for (auto [length, offset] : s.frames)
        os << length << "@" << offset << " ";
    return os << ")";
}

// The emulated mouse (or keyboard) on its cable (false) or on its receiver
// only (true), with a temporary data and settings folder.
class ZorvekctlDevice : public ::testing::TestWithParam<bool> {
protected:
    // The setup order matters: the folder is made fresh before the device is plugged and the
    // emulator started, and a failed plug or start ends the test before its body runs.
    void SetUp() override {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Parameterised test names contain '/', which would make nested folders; replacing it
        // gives one flat folder per test and parameter, with the process id keeping parallel runs
        // apart.
        std::replace(test.begin(), test.end(), '/', '_');
        dir = fs::temp_directory_path() /
              ("zorvekctl-device-" + std::to_string(::getpid()) + "-" + test);
        // A folder left over from an earlier run with the same process id and test is removed
        // first.
        fs::remove_all(dir);
        fs::create_directories(dir / "config");
        SimAttachment cable = Keyboard() ? SimAttachment::Keyboard : SimAttachment::Mouse;
        SimAttachment receiver =
            Keyboard() ? SimAttachment::KeyboardReceiver : SimAttachment::MouseReceiver;
        // Either the device's cable node or its receiver is plugged, never both, so each parameter
        // reaches the device by exactly one path.
        ASSERT_TRUE(sim.Plug(Receiver() ? receiver : cable));
        ASSERT_TRUE(sim.Start());
    }
    void TearDown() override {
        sim.Stop();
        fs::remove_all(dir);
    }
    // Virtual so that the keyboard fixture can reuse every helper here on the emulated keyboard.
    virtual bool Keyboard() const { return false; }
    bool Receiver() const { return GetParam(); }
    const char* Name() const { return Keyboard() ? "keyboard" : "mouse"; }
    // The node name the frame log files this device's traffic under, e.g. mouse-receiver for the
    // mouse reached through its receiver.
    std::string Node() const { return std::string(Name()) + (Receiver() ? "-receiver" : ""); }

    // Runs zorvekctl --data-dir DIR/data --device mouse|keyboard WORDS... on
    // the emulator's bus.
    CtlRun Ctl(const std::vector<std::string>& words, bool withDevice = true) {
        // The data folder lies inside dir, so TearDown also removes whatever the program saved
        // there.
        std::vector<std::string> args = {ZORVEKCTL_PROGRAM, "--data-dir", (dir / "data").string()};
        if (withDevice) {
            args.push_back("--device");
            args.push_back(Name());
        }
        args.insert(args.end(), words.begin(), words.end());
        // The emulator's bus and the per-test config and data folders come first; the loop below
        // copies the rest of the test's own environment without these and the display variables.
        std::vector<std::string> env = {"ZORVEK_HID_BUS=" + sim.Address(),
                                        "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                        "XDG_DATA_HOME=" + (dir / "xdg").string()};
        // Entries starting with these prefixes are skipped, so the values set above are the only
        // ones the child sees, whatever the test's environment holds.
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            // Without a display the screen size not given is 0 x 0.
            if (entry.rfind("ZORVEK_HID_BUS=", 0) != 0 && entry.rfind("XDG_", 0) != 0 &&
                entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0)
                env.push_back(entry);
        }
        return Spawn(args, env, dir);
    }
    // Runs with --json in front of the words and parses stdout; a non-zero exit or output that is
    // not JSON becomes a test failure, and the value returned is then null or partial.
    Json::Value CtlJson(const std::vector<std::string>& words) {
        std::vector<std::string> all = {"--json"};
        all.insert(all.end(), words.begin(), words.end());
        CtlRun run = Ctl(all);
        EXPECT_EQ(run.status, 0) << run.err;
        Json::Value value;
        std::istringstream in(run.out);
        EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &value, nullptr))
            << run.out;
        return value;
    }

    // The program keeps each device's files in a folder named after the device, inside the data
    // folder.
    fs::path MouseFolder() { return dir / "data" / Name(); }
    // The selected profile's file, as the profile commands name it.
    fs::path ProfileFile() {
        // Listing is run first to learn which profile is selected; selected indexes the listing's
        // profiles array.
        Json::Value list = CtlJson({"profile", "list"});
        int selected = list["selected"].asInt();
        // Listing writes nothing: on a first start, selecting creates the profile.
        if (list["profiles"][selected]["id"].asString().empty())
            list = CtlJson({"profile", "select", std::to_string(selected)});
        // Profile files are named by their id with the .Json suffix, as the program writes them.
        return MouseFolder() / (list["profiles"][selected]["id"].asString() + ".Json");
    }

    // Returns length bytes from offset of the emulated device's settings region; the caller keeps
    // offset + length inside the region, e.g. Settings(14, 45) is the five 9-byte DPI stages.
    Bytes Settings(size_t offset, size_t length) {
        Bytes all = sim.Firmware(Keyboard() ? SimDevice::Keyboard : SimDevice::Mouse)
                        .Read(FirmwareMemory::Region::Settings);
        return Bytes(all.begin() + static_cast<long>(offset),
                     all.begin() + static_cast<long>(offset + length));
    }
    // The commands the mouse received since the log was cleared.
    std::vector<Step> Steps() {
        // Only frames sent to the device that parse as a command count; replies and frames that do
        // not parse are skipped.
        std::vector<Step> steps;
        for (const auto& e : sim.Log().Entries(Node())) {
            sim::CommandFrame::Request r;
            if (e.direction != FrameLog::Direction::ToDevice ||
                sim::CommandFrame::Parse(e.bytes.data(), e.bytes.size(), e.bytes[0], r) !=
                    sim::CommandFrame::Error::None)
                continue;
            // Consecutive frames of one command are chunks of one transfer and join the previous
            // step; a query, begin or end always starts a new step, even when it follows one of
            // its own kind.
            bool chunk = !steps.empty() && steps.back().command == r.command &&
                         r.command != kQuery && r.command != link::CMD_BEGIN &&
                         r.command != link::CMD_END;
            if (!chunk)
                steps.push_back({r.command, {}});
            steps.back().frames.emplace_back(r.length, r.offset);
        }
        return steps;
    }
    // The steps after the settings were read (what a command wrote).
    std::vector<Step> Writes() {
        // Searches from the end for the last settings read; last.base() points just after it, so
        // the result is every step after that read, or all steps when no read was logged.
        std::vector<Step> steps = Steps();
        auto last = std::find_if(steps.rbegin(), steps.rend(),
                                 [](const Step& s) { return s.command == link::CMD_READ_PARAMS; });
        return std::vector<Step>(last.base(), steps.end());
    }
    // A step, asked for through the receiver first.
    void Expect(std::vector<Step>& steps, uint8_t command, int total, bool asked = true) {
        // Through the receiver an asked step is preceded by one query step holding a single empty
        // frame; asked = false stands for a step the program sends without asking first.
        if (Receiver() && asked)
            steps.push_back({kQuery, {{0, 0}}});
        Step step{command, {}};
        // Frames carry at most 24 bytes through the receiver and 56 bytes by cable.
        int chunk = Receiver() ? 24 : 56;
        // The loop always makes at least one frame, so a zero-length begin or end gives the single
        // frame 0@0; a total of 71 gives 56@0 and 15@56 by cable, and 24@0, 24@24 and 23@48
        // through the receiver.
        for (int offset = 0; offset < total || step.frames.empty(); offset += chunk)
            step.frames.emplace_back(std::min(chunk, total - offset), offset);
        steps.push_back(step);
    }

    // The per-test folder, made in SetUp and removed in TearDown.
    fs::path dir;
    // The emulator; each child run reaches it through ZORVEK_HID_BUS set to its address.
    sim::Simulator sim;
};

// An empty subclass, so that the mouse tests get their own suite name and instantiation.
class ZorvekctlMouse : public ZorvekctlDevice {};

// Each test runs twice, named Cable and Receiver, with GetParam false and then true.
INSTANTIATE_TEST_SUITE_P(CableAndReceiver, ZorvekctlMouse, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Receiver" : "Cable"; });

TEST_P(ZorvekctlMouse, DpiSetWritesTheSettingsBlockAndTheProfile) {
    sim.Log().Clear();
    // --screen is given here, so the settings block gets a screen size; the run near the end
    // without it writes zeros in the same place.
    CtlRun run = Ctl({"--screen", "2560x1440", "dpi", "set", "2", "4000"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("4000"), std::string::npos) << run.out;

    std::vector<Step> expected;
    // Expected: begin, the 71-byte settings block and end, each step asked through the receiver
    // first when the receiver is the path.
    Expect(expected, link::CMD_BEGIN, 0);
    Expect(expected, link::CMD_WRITE_PARAMS, 71);
    Expect(expected, link::CMD_END, 0);
    EXPECT_EQ(Writes(), expected);
    // The default profile's stages with stage 2 at slider value 39 (4000 DPI).
    const Bytes stages = {
        1, 0, 15,  0, 15,  0, 255, 0,   0,   // 0
        1, 0, 31,  0, 31,  0, 0,   255, 0,   // 1
        1, 0, 39,  0, 47,  0, 0,   0,   255, // 2
        1, 0, 63,  0, 63,  0, 255, 255, 0,   // 3
        1, 0, 127, 0, 127, 0, 255, 0,   255, // 4
    };
    EXPECT_EQ(Settings(14, 45), stages);
    // A 1, then the screen size as two little-endian 16-bit values: 00 0A is 0x0A00 = 2560 and A0
    // 05 is 0x05A0 = 1440.
    EXPECT_EQ(Settings(59, 5), (Bytes{1, 0x00, 0x0A, 0xA0, 0x05}));
    Json::Value profile = json::LoadJsonFile(ProfileFile().string());
    EXPECT_EQ(profile["Device"][0]["DPIStages"]["StageDPIs"][2]["StageDPIX"].asInt(), 39);

    // Read back as the page shows it.
    Json::Value dpi = CtlJson({"dpi"});
    // Stage 1 is the active stage the emulator starts with, and setting stage 2 leaves it active.
    EXPECT_EQ(dpi["active"].asInt(), 1);
    // Slider value 39 reads back as 4000 DPI, the value that was set.
    EXPECT_EQ(dpi["stages"][2]["dpi"].asInt(), 4000);
    EXPECT_EQ(dpi["stages"][0]["colour"].asString(), "FF0000");
    EXPECT_EQ(dpi["range"]["min"].asInt(), 100);
    EXPECT_EQ(dpi["range"]["max"].asInt(), 25900);
    // Below the smallest DPI: slider 0; no screen size and no display: 0 x 0.
    ASSERT_EQ(Ctl({"dpi", "set", "0", "50"}).status, 0);
    // Stage 0 keeps its leading 1 and both slider bytes become 0 for 50 DPI, which lies below the
    // minimum of 100.
    EXPECT_EQ(Settings(14, 4), (Bytes{1, 0, 0, 0}));
    EXPECT_EQ(Settings(60, 4), (Bytes{0, 0, 0, 0}));
}

TEST_P(ZorvekctlMouse, PageOperationsReachTheSettingsBlock) {
    // The mouse's lighting as read: mode 0, brightness 4, speed step 2,
    // multicolour; the profile's direction 0.
    struct Case {
        std::vector<std::string> words;
        size_t offset;
        Bytes bytes;
    } cases[] = {
        {{"rate", "4"}, 11, {4}},
        {{"light", "mode", "3", "colour", "102030"}, 1, {3, 4, 2, 0, 0, 0x10, 0x20, 0x30}},
        {{"light", "brightness", "1", "speed", "4", "direction", "1", "multicolour", "1"},
         1,
         {3, 1, 0, 1, 1, 0x10, 0x20, 0x30}},
        {{"dpi", "select", "3"}, 12, {3}},
        {{"dpi", "colour", "4", "#0A0B0C"}, 14 + 4 * 9 + 6, {0x0A, 0x0B, 0x0C}},
        {{"dpi", "enable", "0", "off"}, 14, {0}},
        {{"dpi", "enable", "0", "on"}, 14, {1}},
    };
    for (const Case& c : cases) {
        // The log is cleared for each case, so Writes sees only this case's run.
        sim.Log().Clear();
        CtlRun run = Ctl(c.words);
        ASSERT_EQ(run.status, 0) << c.words[0] << " " << run.err;
        std::vector<Step> writes = Writes();
        size_t blocks = std::count_if(writes.begin(), writes.end(), [](const Step& s) {
            return s.command == link::CMD_WRITE_PARAMS;
        });
        // light writes one settings block per word pair after the word light, e.g. mode 3 colour
        // 102030 is two pairs and two writes; every other case writes one block.
        EXPECT_EQ(blocks, c.words[0] == "light" ? (c.words.size() - 1) / 2 : 1) << c.words[1];
        // For dpi colour the offset is 14 + 4 × 9 + 6 = 56: byte 6 of stage 4's 9-byte record,
        // after the block's first 14 bytes.
        EXPECT_EQ(Settings(c.offset, c.bytes.size()), c.bytes) << c.words[1];
    }
    // The light cases ran last with mode 3, colour 102030 and speed 4, and a new run reads them
    // back from the mouse.
    Json::Value light = CtlJson({"light"});
    EXPECT_EQ(light["mode"].asInt(), 3);
    EXPECT_EQ(light["modeName"].asString(), "light_mode_ms_3");
    EXPECT_EQ(light["colour"].asString(), "102030");
    EXPECT_EQ(light["speed"].asInt(), 4);
    EXPECT_EQ(CtlJson({"rate"})["reportRate"].asInt(), 4);
}

TEST_P(ZorvekctlMouse, StagesThatCannotBeSwitchedOffAreRefusedUnwritten) {
    // Stage 1 is active on the mouse.
    struct Case {
        std::vector<std::string> words;
        int status;
        const char* said;
    } cases[] = {
        {{"dpi", "enable", "1", "off"}, 1, "active stage"},
        {{"dpi", "enable", "0", "off"}, 0, ""},
        {{"dpi", "enable", "2", "off"}, 0, ""},
        {{"dpi", "enable", "3", "off"}, 0, ""},
        {{"dpi", "select", "0"}, 0, ""}, // a switched-off stage may be the active one
        {{"dpi", "enable", "4", "off"}, 0, ""},
        {{"dpi", "enable", "1", "off"}, 1, "last enabled stage"},
        {{"light", "mode", "12"}, 2, "not a lighting mode"},
    };
    // The cases build on each other: once stages 0, 2, 3 and 4 are off and stage 0 has become
    // active, stage 1 is the only enabled stage and is refused again, now as the last enabled one.
    for (const Case& c : cases) {
        sim.Log().Clear();
        CtlRun run = Ctl(c.words);
        EXPECT_EQ(run.status, c.status) << c.words[2] << " " << run.err;
        // An empty said is found in any text, so the cases that succeed do not check the error
        // output.
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        if (c.status != 0) {
            // A refused command sends no step after the settings read.
            EXPECT_EQ(Writes(), std::vector<Step>()) << c.words[2];
        }
    }
    // Offset 14 + 9 is stage 1's first byte, still 1 after both refusals.
    EXPECT_EQ(Settings(14 + 9, 1), Bytes{1});
}

// The profile's key 2 uses macro 0 of the data folder (events each).
// A macro file of events button presses.
Json::Value MacroFile(const std::string& id, int events) {
    // Each event is a button-down with Delay "10"; in the mouse's image each event takes 4 bytes,
    // as the 16 + 6 + 4 × n lengths in the tests below show.
    Json::Value mac;
    mac["Guid"] = id;
    mac["Events"] = Json::Value(Json::arrayValue);
    for (int e = 0; e < events; ++e) {
        Json::Value event;
        event["Delay"] = "10";
        event["Type"] = 1;
        event["Action"] = "down";
        event["Button"] = 4;
        mac["Events"].append(event);
    }
    return mac;
}

// Writes a macro list naming one macro m0, that macro's file with events events, and sets key 2's
// assignment to 0x700001, which apply sends to the key table as 70 00 01.
void WriteMacroProfile(const fs::path& folder, const fs::path& profileFile, int events) {
    Json::Value list;
    list["MacroInfo"][0]["MacroName"] = "burst";
    list["MacroInfo"][0]["Guid"] = "m0";
    // ASSERT in a void helper only returns from the helper, so the calling test goes on and a
    // failed save shows up in its later checks.
    ASSERT_EQ(json::SaveJsonFile((folder / "macro.config").string(), list), 0);
    ASSERT_EQ(json::SaveJsonFile((folder / "m0.mac").string(), MacroFile("m0", events)), 0);
    Json::Value profile = json::LoadJsonFile(profileFile.string());
    profile["Device"][0]["KeyList"][2]["Assignment"] = 0x700001;
    ASSERT_EQ(json::SaveJsonFile(profileFile.string(), profile), 0);
}

TEST_P(ZorvekctlMouse, ApplyWritesSettingsMacrosAndKeysInOrder) {
    WriteMacroProfile(MouseFolder(), ProfileFile(), 2);
    sim.Log().Clear();
    CtlRun run = Ctl({"apply"});
    ASSERT_EQ(run.status, 0) << run.err;

    // The order expected: the settings block in its own begin and end, then device info, the
    // 30-byte macro image, info again and the 33-byte key table; macros and keys go out without a
    // query of their own.
    std::vector<Step> expected;
    Expect(expected, link::CMD_BEGIN, 0);
    Expect(expected, link::CMD_WRITE_PARAMS, 71);
    Expect(expected, link::CMD_END, 0);
    Expect(expected, link::CMD_READ_INFO, 34);
    Expect(expected, link::CMD_BEGIN, 0);
    Expect(expected, link::CMD_WRITE_MACROS, 16 + 6 + 4 * 2, false);
    Expect(expected, link::CMD_END, 0);
    Expect(expected, link::CMD_READ_INFO, 34);
    Expect(expected, link::CMD_BEGIN, 0);
    Expect(expected, link::CMD_WRITE_KEYMAP, 33, false);
    Expect(expected, link::CMD_END, 0);
    EXPECT_EQ(Writes(), expected);
    Bytes keys = sim.Firmware(SimDevice::Mouse).Read(FirmwareMemory::Region::KeyTable);
    // Key 2's slot is bytes 6 to 8, three bytes per key.
    EXPECT_EQ(Bytes(keys.begin() + 6, keys.begin() + 9), (Bytes{0x70, 0, 1}));
    Bytes image = sim.Firmware(SimDevice::Mouse).Read(FirmwareMemory::Region::Macros);
    // The image starts AA 55, then its length 30 = 16 + 6 + 4 × 2 and the macro count 1, each as a
    // little-endian 16-bit value.
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 6), (Bytes{0xAA, 0x55, 30, 0, 1, 0}));
}

TEST_P(ZorvekctlMouse, AMacroWrittenAsTextAndTheRecoilTablesReachTheMouse) {
    // Adds the macro at index 0 that the text below is set on.
    ASSERT_EQ(Ctl({"macro", "add"}).status, 0);
    const std::string text = "down A 30\nup A 0\nclick left 20\nmove up 5 10\n";
    CtlRun set = Ctl({"macro", "set", "0", text});
    ASSERT_EQ(set.status, 0) << set.err;
    // show --text gives back exactly the text that was set, line for line.
    EXPECT_EQ(Ctl({"macro", "show", "0", "--text"}).out, text);
    CtlRun bad = Ctl({"macro", "set", "0", "down A\nhold B"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("line 2: unknown word 'hold'"), std::string::npos) << bad.err;
    EXPECT_EQ(Ctl({"macro", "show", "0", "--text"}).out, text) << "a bad text changes nothing";

    // Played by the left button: the mouse holds the macro's image.
    CtlRun key = Ctl({"key", "set", "left", "macro", "0"});
    ASSERT_EQ(key.status, 0) << key.err;
    Bytes macros = sim.Firmware(SimDevice::Mouse).Read(FirmwareMemory::Region::Macros);
    // The four lines make five 4-byte events, so the image is 16 + 6 + 20 = 42 bytes long.
    Bytes expected = {0xAA, 0x55, 16 + 6 + 4 * 5, 0, 1, 0};
    EXPECT_EQ(Bytes(macros.begin(), macros.begin() + 6), expected);
    // The first event starts at byte 22, right after the 16 + 6 header bytes.
    EXPECT_EQ(Bytes(macros.begin() + 22, macros.begin() + 26), (Bytes{30, 0, 0x8A, 4}))
        << "A pressed, then 30 ms";

    // A bullet set, the tables written: 56-byte chunks also through the receiver.
    ASSERT_EQ(Ctl({"recoil", "set", "1", "0", "-3", "7", "40"}, false).status, 0);
    // Run without --device, show prints the bullet that was just set: gun 1, bullet 0, x -3, y 7,
    // delay 40.
    const std::string first = " 0  x   -3  y    7  delay 40\n";
    EXPECT_EQ(Ctl({"recoil", "show", "1"}, false).out.substr(0, first.size()), first);
    sim.Log().Clear();
    CtlRun apply = Ctl({"recoil", "apply"});
    ASSERT_EQ(apply.status, 0) << apply.err;
    Bytes shoot = sim.Firmware(SimDevice::Mouse).Read(FirmwareMemory::Region::Shoot);
    const size_t length = 16 + 4 * 6 + 4 * 4 * 180; // the four factory guns
    // The header holds AA 55, then the length 16 + 24 + 2880 = 2920 = 0x0B68, little-endian as 68
    // 0B.
    EXPECT_EQ(Bytes(shoot.begin(), shoot.begin() + 4),
              (Bytes{0xAA, 0x55, length & 0xFF, length >> 8}));
    // Entry g at 16 + 4 × 2 + g × (4 + 720), its events 4 bytes further.
    const long gun1 = 16 + 8 + 724 + 4;
    // gun1 traces the formula above for g = 1: 16 + 8 + 724 = 748, plus 4 to the events, gives
    // 752.
    EXPECT_EQ(Bytes(shoot.begin() + gun1, shoot.begin() + gun1 + 8),
              (Bytes{10, 0, 0x81, 1, 0, 0, 0x01, 1}))
        << "gun 1 starts with its left button's click";
    int chunks = 0;
    for (const Step& s : Steps()) {
        if (s.command != link::CMD_WRITE_SHOOT)
            continue;
        for (const auto& [size, offset] : s.frames)
            EXPECT_EQ(size, std::min<int>(56, static_cast<int>(length) - offset));
        chunks += static_cast<int>(s.frames.size());
    }
    // (2920 + 55) / 56 = 53 frames in all, whatever path the mouse is reached by.
    EXPECT_EQ(chunks, static_cast<int>((length + 55) / 56));

    // A table that is no recoil table is refused, and says why.
    std::ofstream(dir / "bad.shoot") << R"({"Events": [{"Type": 1}]})";
    // The file's only event lacks a needed field, so import fails with status 1 and names event 1.
    CtlRun refused = Ctl({"recoil", "import", "0", (dir / "bad.shoot").string()}, false);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("event 1 has no"), std::string::npos) << refused.err;
}

TEST_P(ZorvekctlMouse, ApplyReportsMacrosBeyondTheMemory) {
    // 16 + 6 + 4 × 100 = 422 bytes against 3 × 128 = 384: 10 events over.
    ASSERT_TRUE(sim.Firmware(SimDevice::Mouse).Write(FirmwareMemory::Region::Info, 6, {3}));
    // Offset 6 of the info region was set to 3 just above, which leaves the 3 × 128 = 384 macro
    // bytes the comment above counts with.
    WriteMacroProfile(MouseFolder(), ProfileFile(), 100);
    sim.Log().Clear();
    CtlRun run = Ctl({"--json", "apply"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("10 events too long"), std::string::npos) << run.err;
    // With --json the failure also prints a message key on stdout beside the text on stderr.
    EXPECT_NE(run.out.find("message_text_16"), std::string::npos) << run.out;
    // The size check comes before either transfer, so neither the macro image nor the key table is
    // written.
    for (const Step& s : Writes()) {
        EXPECT_NE(s.command, link::CMD_WRITE_MACROS);
        EXPECT_NE(s.command, link::CMD_WRITE_KEYMAP);
    }
}

TEST_P(ZorvekctlMouse, KeyCommandsStoreWriteAndShowTheKeys) {
    // The mouse's keys sit at slots 0 to 10 of its table, in key order.
    struct Case {
        std::vector<std::string> words;
        int key;
        Bytes bytes;
        const char* function;
    } cases[] = {
        {{"key", "set", "right", "fire", "300", "3"}, 1, {0x14, 0xFF, 0x03}, "Rapid fire"},
        {{"key", "set", "Middle", "keyboard", "LCtrl+C"}, 2, {0x20, 0x01, 0x06}, "Left Ctrl+C"},
        {{"key", "set", "DPI_add", "wheel", "1", "1"}, 5, {0x12, 0x00, 0xFF}, "Wheel"},
        {{"key", "set", "0", "wheel", "0", "1"}, 0, {0x12, 0x00, 0x00}, "Wheel"},
        {{"key", "set", "back", "shortcut", "open"}, 4, {0x20, 0x10, 0x12}, "Open (Ctrl+O)"},
        {{"key", "set", "forward", "keyboard", "Num +"}, 3, {0x20, 0x00, 0x57}, "Num +"},
        {{"key", "set", "fire_key", "media", "media_mail"}, 10, {0x30, 0x8A, 0x01}, "Mail"},
        {{"key", "set", "smart_key", "off"}, 8, {0, 0, 0}, "Disabled"},
        {{"key", "set", "DPI_shift", "raw", "0xA0", "1", "0"}, 9, {0xA0, 0x01, 0}, "Smart key"},
    };
    // The profile file is looked up once, before any key changes, and read again after each case.
    const fs::path profile = ProfileFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[2]);
        sim.Log().Clear();
        // Each case shows the changed key as JSON; its steps are only an info read and the key
        // table write.
        Json::Value shown = CtlJson(c.words);
        EXPECT_EQ(shown["key"].asInt(), c.key);
        EXPECT_EQ(shown["function"].asString(), c.function);
        EXPECT_TRUE(shown["changed"].asBool());
        std::vector<Step> expected;
        Expect(expected, link::CMD_READ_INFO, 34);
        Expect(expected, link::CMD_BEGIN, 0);
        Expect(expected, link::CMD_WRITE_KEYMAP, 33, false);
        Expect(expected, link::CMD_END, 0);
        EXPECT_EQ(Writes(), expected);
        Bytes table = sim.Firmware(SimDevice::Mouse).Read(FirmwareMemory::Region::KeyTable);
        // Key k's three bytes start at 3 × k in the key table.
        EXPECT_EQ(Bytes(table.begin() + 3 * c.key, table.begin() + 3 * c.key + 3), c.bytes);
        Json::Value stored = json::LoadJsonFile(profile.string());
        // The profile stores the same three bytes as one number, the first byte highest: e.g. 14
        // FF 03 is 0x14FF03.
        EXPECT_EQ(stored["Device"][0]["KeyList"][c.key]["Assignment"].asInt(),
                  c.bytes[0] << 16 | c.bytes[1] << 8 | c.bytes[2]);
    }
    // A new run finds every key again, although the table no longer holds
    // their factory codes.
    Json::Value keys = CtlJson({"keys"});
    // Eleven keys, matching the 33-byte factory table below.
    ASSERT_EQ(keys.size(), 11u);
    EXPECT_EQ(keys[1]["name"].asString(), "right");
    EXPECT_EQ(keys[1]["text"].asString(), "Right button");
    EXPECT_EQ(keys[1]["assignment"][0].asInt(), 0x14);
    // Key 7 was never set in the cases, so it reports unchanged.
    EXPECT_FALSE(keys[7]["changed"].asBool());

    CtlRun unknown = Ctl({"key", "set", "thumb", "off"});
    // An unknown key name is a usage error, exit 2; a macro that does not exist is a failure, exit
    // 1, found only once the macro list is read.
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("no key 'thumb'"), std::string::npos) << unknown.err;
    CtlRun noMacro = Ctl({"key", "set", "left", "macro", "3"});
    EXPECT_EQ(noMacro.status, 1);
    EXPECT_NE(noMacro.err.find("no macro 3"), std::string::npos) << noMacro.err;

    // One key back, then all: the factory table again, the profile's too.
    EXPECT_EQ(CtlJson({"key", "reset", "right"})["function"].asString(), "Right button");
    // After one key is reset, all are, which puts every slot back to its factory bytes.
    ASSERT_EQ(Ctl({"key", "reset", "all"}).status, 0);
    Bytes table = sim.Firmware(SimDevice::Mouse).Read(FirmwareMemory::Region::KeyTable);
    const Bytes factory = {0x10, 0x01, 0,    0x10, 0x02, 0,    0x10, 0x04, 0,    0x10, 0x10,
                           0,    0x10, 0x08, 0,    0x13, 0x01, 0,    0x13, 0x02, 0,    0x13,
                           0x03, 0,    0xA0, 0x1B, 0,    0x16, 0x90, 1,    0x14, 0x78, 2};
    // The factory table: eleven 3-byte slots, compared in full.
    EXPECT_EQ(Bytes(table.begin(), table.begin() + 33), factory);
    Json::Value stored = json::LoadJsonFile(profile.string());
    // Every key's stored assignment equals its DefaultAssignment again, so the profile was reset
    // along with the mouse.
    for (unsigned key = 0; key < 11; ++key)
        EXPECT_EQ(stored["Device"][0]["KeyList"][key]["Assignment"],
                  stored["Device"][0]["KeyList"][key]["DefaultAssignment"])
            << key;
}

// The key table numbers macros by their place in the macro image: a key
// that gives up its macro moves the others, so the image goes out again.
TEST_P(ZorvekctlMouse, AKeyGivingUpItsMacroRewritesTheImageTheOthersPlay) {
    // Two macros are written, m0 with 2 events and m1 with 3, then key 1 gets macro 1 and key 2
    // macro 0.
    const fs::path file = ProfileFile();
    Json::Value list;
    for (int m = 0; m < 2; ++m) {
        std::string id = "m" + std::to_string(m);
        list["MacroInfo"][m]["MacroName"] = id;
        list["MacroInfo"][m]["Guid"] = id;
        ASSERT_EQ(
            json::SaveJsonFile((MouseFolder() / (id + ".mac")).string(), MacroFile(id, 2 + m)), 0);
    }
    ASSERT_EQ(json::SaveJsonFile((MouseFolder() / "macro.config").string(), list), 0);
    Json::Value profile = json::LoadJsonFile(file.string());
    profile["Device"][0]["KeyList"][1]["Assignment"] = 0x700100; // macro 1
    profile["Device"][0]["KeyList"][2]["Assignment"] = 0x700000; // macro 0
    ASSERT_EQ(json::SaveJsonFile(file.string(), profile), 0);
    // apply builds the image in key order, so macro 1 takes place 0 and macro 0 place 1.
    ASSERT_EQ(Ctl({"apply"}).status, 0);
    auto image = [&] {
        return sim.Firmware(SimDevice::Mouse).Read(FirmwareMemory::Region::Macros);
    };
    auto slot = [&](int key) {
        Bytes table = sim.Firmware(SimDevice::Mouse).Read(FirmwareMemory::Region::KeyTable);
        return Bytes(table.begin() + 3 * key, table.begin() + 3 * key + 3);
    };
    EXPECT_EQ(image()[4], 2); // macros 1 and 0, in key order
    // Key 2 plays macro 0, found at place 1 of the image, which the slot's middle byte holds.
    EXPECT_EQ(slot(2), (Bytes{0x70, 1, 0}));

    // Key 1 gives up macro 1 for the plain right button, which moves macro 0 to place 0 of the
    // image.
    ASSERT_EQ(Ctl({"key", "set", "right", "mouse", "right"}).status, 0);
    EXPECT_EQ(slot(1), (Bytes{0x10, 0x02, 0}));
    EXPECT_EQ(slot(2), (Bytes{0x70, 0, 0}));
    Bytes now = image();
    // The rewritten image holds one macro of 2 events: length 16 + 6 + 8 = 30 and count 1.
    EXPECT_EQ(Bytes(now.begin(), now.begin() + 6), (Bytes{0xAA, 0x55, 16 + 6 + 4 * 2, 0, 1, 0}));
}

TEST_P(ZorvekctlMouse, BadWordsAreRefusedBeforeTheDeviceIsTouched) {
    struct Case {
        std::vector<std::string> words;
        int status;
    } cases[] = {
        {{"dpi", "set", "5", "800"}, 2},
        {{"dpi", "set", "1"}, 2},
        {{"dpi", "set", "1", "fast"}, 2},
        {{"dpi", "enable", "1", "maybe"}, 2},
        {{"dpi", "colour", "1", "12345"}, 2},
        {{"dpi", "frobnicate", "1"}, 2},
        {{"rate", "5"}, 2},
        {{"light", "mode"}, 2},
        {{"light", "glow", "1"}, 2},
        {{"light", "brightness", "5"}, 2},
        {{"light", "direction", "2"}, 2},
        {{"light", "colour", "GG0000"}, 2},
        {{"apply", "now"}, 2},
        {{"--device", "keyboard", "dpi"}, 2},
        {{"keys", "all"}, 2},
        {{"key", "press", "left"}, 2},
        {{"key", "set", "left"}, 2},
        {{"key", "set", "left", "fire"}, 2},
        {{"key", "set", "left", "glow"}, 2},
        {{"key", "set", "left", "keyboard", "LCtrl+Volume Up"}, 2},
        {{"key", "set", "left", "gun", "5"}, 2},
        {{"key", "reset"}, 2},
        {{"--device", "pad", "keys"}, 2},
    };
    // Cleared once for all cases: none of them may send even one frame to the device, not even a
    // query.
    sim.Log().Clear();
    for (const Case& c : cases) {
        CtlRun run = Ctl(c.words);
        EXPECT_EQ(run.status, c.status) << c.words[0] << " " << c.words[1];
        EXPECT_FALSE(run.err.empty());
    }
    EXPECT_EQ(Steps(), std::vector<Step>());
    // With its node unplugged the mouse cannot be found, and the command exits 3.
    ASSERT_TRUE(sim.Unplug(Receiver() ? SimAttachment::MouseReceiver : SimAttachment::Mouse));
    CtlRun absent = Ctl({"dpi"});
    EXPECT_EQ(absent.status, 3) << absent.err;
    EXPECT_NE(absent.err.find("no mouse"), std::string::npos) << absent.err;
}

// "zorvekctl: WHAT: MEANING (CODE)": the code, when the meaning is the one
// the link gives that code.
std::optional<int> ReportedCode(const std::string& err) {
    // Takes the last " (" before the first ")\n" and parses the number between them in full; the
    // text right before " (" must equal ResultMeaning of that number, e.g. "zorvekctl: write:
    // <meaning> (5)\n" gives 5.
    size_t close = err.find(")\n");
    size_t open = close == std::string::npos ? close : err.rfind(" (", close);
    if (open == std::string::npos)
        return std::nullopt;
    const char* first = err.data() + open + 2;
    const char* last = err.data() + close;
    int code = 0;
    auto [end, error] = std::from_chars(first, last, code);
    const std::string meaning = link::ResultMeaning(code);
    // The open < meaning.size() test comes before compare, because compare would throw
    // std::out_of_range for a start before the string's beginning.
    if (error != std::errc() || end != last || open < meaning.size() ||
        err.compare(open - meaning.size(), meaning.size(), meaning) != 0)
        return std::nullopt;
    return code;
}

TEST_P(ZorvekctlMouse, DeviceFaultsAreReportedWithTheirResultCode) {
    // Each command with a fault on the request it is about.
    struct Command {
        std::vector<std::string> words;
        uint8_t command;
    } commands[] = {
        {{"dpi", "set", "2", "4000"}, link::CMD_WRITE_PARAMS},
        {{"dpi", "enable", "0", "off"}, link::CMD_WRITE_PARAMS},
        {{"dpi", "select", "3"}, link::CMD_WRITE_PARAMS},
        {{"dpi", "colour", "4", "102030"}, link::CMD_WRITE_PARAMS},
        {{"rate", "4"}, link::CMD_WRITE_PARAMS},
        {{"light", "mode", "3", "brightness", "1"}, link::CMD_WRITE_PARAMS},
        {{"apply"}, link::CMD_WRITE_PARAMS},
        {{"apply"}, link::CMD_WRITE_KEYMAP},
        {{"key", "set", "right", "off"}, link::CMD_WRITE_KEYMAP},
        {{"key", "reset", "all"}, link::CMD_WRITE_KEYMAP},
        {{"info"}, link::CMD_READ_INFO},
        {{"read-params", "0", "8"}, link::CMD_READ_PARAMS},
        {{"write-params", "0x20", "0102"}, link::CMD_WRITE_PARAMS},
        {{"read-keymap"}, link::CMD_READ_KEYMAP},
        {{"power"}, link::CMD_READ_POWER},
    };
    using test::kAnyCode;
    const SimAttachment node = Receiver() ? SimAttachment::MouseReceiver : SimAttachment::Mouse;
    // test::kWriteFaults pairs each fault kind with the status it injects and the result code
    // expected, kAnyCode where any code other than OK is accepted.
    for (const test::WriteFault& fault : test::kWriteFaults) {
        // The receiver waits 5 s for an answer that does not come; the cable
        // shows the same path.
        if (Receiver() && fault.kind == sim::FaultKind::NoAnswer)
            continue;
        for (const Command& c : commands) {
            sim::FaultRule rule;
            rule.kind = fault.kind;
            rule.command = c.command;
            rule.status = fault.status;
            // The rule targets the command this case is about, so the run meets the fault on the
            // request that matters.
            sim.Emulator(node).AddFault(rule);
            CtlRun run = Ctl(c.words);
            std::string label = c.words[0] + " " + sim::FaultPlan::Describe(rule);
            EXPECT_EQ(run.status, 1) << label << "\n" << run.out << run.err;
            // A failed command prints nothing on stdout; the report goes to stderr only.
            EXPECT_EQ(run.out, "") << label;
            std::optional<int> code = ReportedCode(run.err);
            ASSERT_TRUE(code) << label << "\n" << run.err;
            EXPECT_NE(*code, link::kResultOk) << label;
            if (fault.code != kAnyCode) {
                EXPECT_EQ(*code, fault.code) << label << "\n" << run.err;
            }
            sim.Emulator(node).ClearFaults();
            // Some faults leave the node unplugged; it is plugged again so that the next command
            // still finds the mouse.
            if (!sim.IsPlugged(node)) {
                ASSERT_TRUE(sim.Plug(node));
            }
        }
    }
    // As JSON: the error object on stdout.
    sim::FaultRule refuse;
    // A status fault on the settings write, with the other rule fields as constructed.
    refuse.kind = sim::FaultKind::Status;
    refuse.command = link::CMD_WRITE_PARAMS;
    sim.Emulator(node).AddFault(refuse);
    CtlRun run = Ctl({"--json", "light", "speed", "1"});
    EXPECT_EQ(run.status, 1);
    Json::Value error;
    std::istringstream in(run.out);
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &error, nullptr)) << run.out;
    // The mouse's refusal reads back as kResultRejected, and the note says the change was kept in
    // the profile.
    EXPECT_EQ(error["error"].asInt(), link::kResultRejected);
    EXPECT_NE(error["note"].asString().find("kept in the profile"), std::string::npos);
    // apply: one document, the error with what was written beside it.
    refuse.command = link::CMD_WRITE_KEYMAP;
    // The same rule, now on the key table write, so that apply fails after the settings block.
    sim.Emulator(node).AddFault(refuse);
    run = Ctl({"--json", "apply"});
    EXPECT_EQ(run.status, 1);
    std::istringstream applied(run.out);
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), applied, &error, nullptr))
        << run.out;
    EXPECT_EQ(error["error"].asInt(), link::kResultRejected);
    // apply reports how far it got: the settings were written, the keys were not.
    EXPECT_TRUE(error["outcome"]["settingsWritten"].asBool());
    EXPECT_FALSE(error["outcome"]["keysWritten"].asBool());
}

TEST_P(ZorvekctlMouse, AProfileThatCannotBeReadOrSavedIsAFailureNamingItsFile) {
    // Grown past what the program reads back: never written over.
    const fs::path profile = ProfileFile();
    // One byte over kMaxJsonFileSize, so the program will not load the file, and the checks below
    // show it never saves over it either.
    fs::resize_file(profile, json::kMaxJsonFileSize + 1);
    const SimAttachment node = Receiver() ? SimAttachment::MouseReceiver : SimAttachment::Mouse;
    struct Case {
        std::vector<std::string> words;
        bool refused; // the mouse refuses the write as well
        const char* said;
    } cases[] = {
        {{"dpi", "set", "2", "4000"}, false, "(the mouse has it)"},
        {{"light", "speed", "1"}, false, "(the mouse has it)"},
        {{"rate", "4"}, true, link::ResultMeaning(link::kResultRejected)},
    };
    for (const Case& c : cases) {
        if (c.refused) {
            sim::FaultRule refuse;
            refuse.kind = sim::FaultKind::Status;
            refuse.command = link::CMD_WRITE_PARAMS;
            sim.Emulator(node).AddFault(refuse);
        }
        CtlRun run = Ctl(c.words);
        EXPECT_EQ(run.status, 1) << c.words[0] << "\n" << run.err;
        EXPECT_EQ(run.out, "") << c.words[0];
        // Each run says the change could not be saved, naming the file and the too-large reason,
        // and never claims it was kept in the profile.
        const std::string unsaved =
            "the change could not be saved in the profile: " + profile.string() + ": " +
            profiles::ListResultText(profiles::ListResult::kTooLarge);
        EXPECT_NE(run.err.find(unsaved), std::string::npos) << run.err;
        // For dpi and light the mouse still took the change; for rate the mouse's refusal is
        // reported as well.
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("kept in the profile"), std::string::npos) << run.err;
        sim.Emulator(node).ClearFaults();
    }
    // Applying it would give the mouse the default profile in its place.
    const Bytes before = Settings(0, 71);
    // apply must refuse, because it cannot read the profile it would send.
    CtlRun applied = Ctl({"apply"});
    EXPECT_EQ(applied.status, 1);
    EXPECT_NE(applied.err.find(profile.string() + ": " +
                               profiles::ListResultText(profiles::ListResult::kTooLarge)),
              std::string::npos)
        << applied.err;
    // The first 71 settings bytes and the file's size are unchanged, so apply wrote neither the
    // mouse nor the file.
    EXPECT_EQ(Settings(0, 71), before);
    EXPECT_EQ(fs::file_size(profile), json::kMaxJsonFileSize + 1);
}

TEST_P(ZorvekctlMouse, AProfileNameIsPrintedWithItsControlCharactersEscaped) {
    // Makes sure the selected profile exists on disk before it is renamed.
    ProfileFile();
    // The new name holds the control characters ESC and BEL.
    ASSERT_EQ(Ctl({"profile", "rename", "Evil\x1b]0;owned\x07"}).status, 0);
    const std::string escaped = "Evil\\x1b]0;owned\\x07";
    CtlRun applied = Ctl({"apply"});
    EXPECT_EQ(applied.status, 0) << applied.err;
    sim::FaultRule refuse;
    refuse.kind = sim::FaultKind::Status;
    refuse.command = link::CMD_WRITE_PARAMS;
    sim.Emulator(Receiver() ? SimAttachment::MouseReceiver : SimAttachment::Mouse).AddFault(refuse);
    CtlRun refused = Ctl({"rate", "2"});
    EXPECT_EQ(refused.status, 1);
    // Both apply's output and the refusal's error print the name with \x escapes, and neither
    // holds a raw ESC.
    for (const std::string& said : {applied.out, refused.err}) {
        EXPECT_NE(said.find(escaped), std::string::npos) << said;
        EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
    }
}

// The options before the command, without a device: usage errors exit 2 and
// say which option is wrong; words after the command are the command's.
TEST(ZorvekctlOptions, UsageErrorsNameTheOption) {
    fs::path dir = fs::temp_directory_path() / ("zorvekctl-options-" + std::to_string(getpid()));
    fs::create_directories(dir);
    struct Case {
        std::vector<std::string> words;
        int status;
        const char* said; // on stderr, or on stdout for the help
    } cases[] = {
        {{"--screen", "4294967296x1", "dpi"}, 2, "--screen needs WIDTHxHEIGHT"},
        {{"--screen", "1920x65536", "dpi"}, 2, "--screen needs WIDTHxHEIGHT"},
        {{"--screen", "0x10x1080", "dpi"}, 2, "--screen needs WIDTHxHEIGHT"},
        {{"--screen", "1920x-1", "dpi"}, 2, "--screen needs WIDTHxHEIGHT"},
        {{"--language", "1001", "profile", "list"}, 2, "--language needs a number"},
        {{"--language", " 1", "profile", "list"}, 2, "--language needs a number"},
        {{"--device", "trackball", "--device", "mouse", "dpi"}, 2, "unknown device 'trackball'"},
        {{"--data-dir", "", "profile", "list"}, 2, "--data-dir needs a folder"},
        {{"--frobnicate", "list"}, 2, "unknown option '--frobnicate'"},
        {{"-x", "list"}, 2, "unknown option '-x'"},
        {{"--json", "--device"}, 2, "--device needs a value"},
        {{"--device", "mouse", "dpi", "--json"}, 2, "unknown dpi subcommand '--json'"},
        {{"--device", "mouse", "frobnicate"}, 2, "unknown command 'frobnicate'"},
        {{"--json"}, 2, "usage: zorvekctl"},
        {{"--verbose", "-h"}, 0, "usage: zorvekctl"},
    };
    // No emulator listens on this bus address, and none of the cases gets as far as a device.
    std::vector<std::string> env = {"ZORVEK_HID_BUS=@zorvekctl-options-no-bus",
                                    "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                    "XDG_DATA_HOME=" + (dir / "data").string()};
    // The cases include a width above 32 bits, a height of 65536, a second x and a negative
    // height, all refused with the same message.
    for (const Case& c : cases) {
        std::vector<std::string> args = {ZORVEKCTL_PROGRAM};
        args.insert(args.end(), c.words.begin(), c.words.end());
        CtlRun run = Spawn(args, env, dir);
        std::string label = c.words[0] + " " + (c.words.size() > 1 ? c.words[1] : "");
        EXPECT_EQ(run.status, c.status) << label << "\n" << run.err;
        // The text is looked for in stderr and stdout together, since the usage asked for with -h
        // is printed on stdout.
        EXPECT_NE((run.err + run.out).find(c.said), std::string::npos) << label << "\n" << run.err;
    }
    fs::remove_all(dir);
}

TEST(ZorvekctlMouseReceiver, AMouseThatDoesNotAnswerItsReceiverFails) {
    sim::Simulator sim;
    ASSERT_TRUE(sim.Plug(SimAttachment::MouseReceiver));
    // The mouse is made unreachable, so its receiver answers the query without it.
    ASSERT_TRUE(sim.SetWireless(SimDevice::Mouse, false));
    ASSERT_TRUE(sim.Start());
    fs::path dir = fs::temp_directory_path() / ("zorvekctl-asleep-" + std::to_string(getpid()));
    // std::system runs through the shell, so the variables are set as prefixes of the command and
    // the output is thrown away; the rest of the environment is inherited.
    std::string command = std::string("ZORVEK_HID_BUS=") + sim.Address() +
                          " XDG_CONFIG_HOME=" + (dir / "config").string() + " " +
                          ZORVEKCTL_PROGRAM + " --data-dir " + (dir / "data").string() +
                          " --device mouse rate 2 >/dev/null 2>&1";
    int status = std::system(command.c_str());
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // Every frame longer than 3 bytes sent to the receiver has the query at byte 3, so nothing
    // else was sent after the mouse failed to answer.
    for (const auto& e : sim.Log().Entries("mouse-receiver")) {
        if (e.direction == FrameLog::Direction::ToDevice && e.bytes.size() > 3) {
            EXPECT_EQ(e.bytes[3], kQuery); // nothing but the reachability question
        }
    }
}

// The pad and the headset: their lighting written into their settings block,
// the headset's power in words, its LEDs, and the pad's missing power state.
TEST(ZorvekctlPadHeadset, LightPowerAndLeds) {
    sim::Simulator sim;
    ASSERT_TRUE(sim.Plug(SimAttachment::Pad));
    ASSERT_TRUE(sim.Plug(SimAttachment::Headset));
    ASSERT_TRUE(sim.Start());
    fs::path dir = fs::temp_directory_path() / ("zorvekctl-padset-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Runs zorvekctl with only the bus and the config folder in its environment.
    auto ctl = [&](const std::string& device, std::vector<std::string> words) {
        std::vector<std::string> args = {ZORVEKCTL_PROGRAM, "--data-dir", (dir / "data").string(),
                                         "--device", device};
        args.insert(args.end(), words.begin(), words.end());
        std::vector<std::string> env = {"ZORVEK_HID_BUS=" + sim.Address(),
                                        "XDG_CONFIG_HOME=" + (dir / "config").string()};
        return Spawn(args, env, dir);
    };
    struct Case {
        const char* device;
        std::vector<std::string> words;
        int status;
        const char* said;
    } cases[] = {
        {"pad", {"light", "mode", "2", "colour", "102030"}, 0, "colour       102030"},
        {"headset", {"light", "mode", "3", "speed", "1"}, 0, "speed        1"},
        {"headset", {"power"}, 0, "battery      70%"},
        {"headset", {"power"}, 0, "charging     on battery (0)"},
        {"pad", {"power"}, 1, "the mouse pad has no battery"},
        {"headset", {"leds"}, 0, "12 of 12 reports taken"},
        {"pad", {"leds"}, 2, "leds needs --device headset"},
        {"pad", {"apply"}, 0, ""},
    };
    for (const Case& c : cases) {
        CtlRun run = ctl(c.device, c.words);
        std::string label = std::string(c.device) + " " + c.words[0];
        EXPECT_EQ(run.status, c.status) << label << "\n" << run.err;
        EXPECT_NE((run.err + run.out).find(c.said), std::string::npos) << label << "\n"
                                                                       << run.out << run.err;
    }
    // What light wrote: mode 2 and the colour at offset 0 of the pad, mode 3
    // and 4 - speed 1 of the headset (their modes' codes are their indexes).
    Bytes pad = sim.Firmware(SimDevice::Pad).Read(FirmwareMemory::Region::Settings);
    // The pad's mode 2 is at offset 1 and its colour 10 20 30 at offsets 6 to 8.
    EXPECT_EQ(Bytes(pad.begin() + 1, pad.begin() + 2), Bytes{2});
    EXPECT_EQ(Bytes(pad.begin() + 6, pad.begin() + 9), (Bytes{0x10, 0x20, 0x30}));
    Bytes headset = sim.Firmware(SimDevice::Headset).Read(FirmwareMemory::Region::Settings);
    EXPECT_EQ(headset[1], 3);
    EXPECT_EQ(headset[3], 3);
    int ledReports = 0;
    // LED reports are counted as the 17-byte frames sent to the headset; 12 match the 12 of 12
    // reports the command printed.
    for (const auto& e : sim.Log().Entries("headset"))
        ledReports += e.direction == FrameLog::Direction::ToDevice && e.bytes.size() == 17;
    EXPECT_EQ(ledReports, 12);
    fs::remove_all(dir);
}

// zorvekctl's audio commands against a private PulseAudio daemon holding
// the headset's sound device: each reaches the sound server and the
// profile, a value out of range is refused untouched, and what a command
// made stays in the sound server for the window.
TEST(ZorvekctlAudio, CommandsReachTheSoundServerAndTheProfile) {
    using headset::audio::test::Count;
    using headset::audio::test::PactlOut;
    using lighting::test::CPrivatePulse;
    // Skipped where no private PulseAudio daemon can be started.
    if (!CPrivatePulse::Available())
        GTEST_SKIP() << CPrivatePulse::kMissing;
    // One daemon shared by the tests; the headset's sound device is added to it before the
    // commands run.
    CPrivatePulse* pulse = CPrivatePulse::Shared();
    ASSERT_NE(pulse, nullptr);
    ASSERT_TRUE(headset::audio::test::AddHeadsetSoundDevice(*pulse));
    sim::Simulator sim;
    ASSERT_TRUE(sim.Plug(SimAttachment::Headset));
    ASSERT_TRUE(sim.Start());
    fs::path dir = fs::temp_directory_path() / ("zorvekctl-audio-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto ctl = [&](std::vector<std::string> words) {
        std::vector<std::string> args = {ZORVEKCTL_PROGRAM, "--data-dir", (dir / "data").string(),
                                         "--device", "headset"};
        args.insert(args.end(), words.begin(), words.end());
        // PULSE_SERVER and PULSE_COOKIE are passed on from the test's environment, so the child
        // reaches the private daemon.
        std::vector<std::string> env = {"ZORVEK_HID_BUS=" + sim.Address(),
                                        "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                        std::string("PULSE_SERVER=") + std::getenv("PULSE_SERVER"),
                                        std::string("PULSE_COOKIE=") + std::getenv("PULSE_COOKIE")};
        return Spawn(args, env, dir);
    };
    struct Case {
        std::vector<std::string> words;
        int status;
        const char* listed; // in "pactl list short modules" afterwards
    } cases[] = {
        {{"audio", "mic", "60"}, 0, ""},
        {{"audio", "eq", "3"}, 0, "control=10,4,0,-3,-4,-3,-2,-1,0,0"},
        {{"audio", "eq", "band", "6", "-12"}, 0, "control=10,4,0,-3,-4,-12,-2,-1,0,0"},
        {{"audio", "eq", "band", "6", "-25"}, 2, "control=10,4,0,-3,-4,-12,-2,-1,0,0"},
        {{"audio", "eq", "13"}, 2, ""},
        {{"audio", "monitor", "on"}, 0, headset::audio::test::kLoopback.c_str()},
    };
    // In the band cases the module's control list shows band 6 as its sixth value: -12 is taken,
    // -25 is refused and leaves -12.
    for (const Case& c : cases) {
        CtlRun run = ctl(c.words);
        std::string label = c.words[1] + " " + c.words.back();
        EXPECT_EQ(run.status, c.status) << label << "\n" << run.out << run.err;
        EXPECT_NE(PactlOut("list short modules").find(c.listed), std::string::npos) << label;
    }
    // mic 60 set the headset's input source to 60%.
    EXPECT_NE(PactlOut("get-source-volume hs_in").find(" 60%"), std::string::npos);
    CtlRun shown = ctl({"--json", "audio"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    Json::Value state;
    std::istringstream in(shown.out);
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &state, nullptr)) << shown.out;
    EXPECT_EQ(state["microphone"]["level"].asInt(), 60);
    // A band moved plays, but the profile keeps its type until a preset is
    // saved.
    EXPECT_EQ(state["equaliser"]["type"].asInt(), 3);
    // Band 6 is index 5 and holds -12, although the type stays 3.
    EXPECT_EQ(state["equaliser"]["bands"][5].asInt(), -12);
    EXPECT_TRUE(state["monitoring"]["on"].asBool());
    EXPECT_FALSE(state["supported"]["VirtualSurroundEffectControl"].asBool());
    // Exactly one equaliser sink remains after several eq commands.
    EXPECT_EQ(Count(PactlOut("list short modules"), "sink_name=zorvek_equaliser"), 1);
    fs::remove_all(dir);
}

// ----------------------------------------------------------------- keyboard

class ZorvekctlKeyboard : public ZorvekctlDevice {
protected:
    bool Keyboard() const override { return true; }
    // The triples of colour bank group that hold rgb.
    int BankTriples(int group, const Bytes& rgb) {
        // Group g starts at g × 512 in the light banks, and only its first 510 bytes, 170 triples,
        // are searched; the count is how many triples equal rgb.
        Bytes banks = sim.Firmware(SimDevice::Keyboard).Read(FirmwareMemory::Region::LightBanks);
        int found = 0;
        size_t start = static_cast<size_t>(group) * 512;
        for (size_t i = start; i + 3 <= start + 510 && i + 3 <= banks.size(); i += 3)
            found += Bytes(banks.begin() + static_cast<long>(i),
                           banks.begin() + static_cast<long>(i + 3)) == rgb;
        return found;
    }
    // The command codes of Writes in order, queries left out, for tests that check order rather
    // than frames.
    std::vector<uint8_t> Commands() {
        std::vector<uint8_t> commands;
        for (const Step& s : Writes()) {
            if (s.command != kQuery)
                commands.push_back(s.command);
        }
        return commands;
    }
};

INSTANTIATE_TEST_SUITE_P(CableAndReceiver, ZorvekctlKeyboard, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Receiver" : "Cable"; });

// Each command changes one byte of the 34-byte settings block (the active
// on-device profile is 0 on the emulator) and the profile's "SystemStages".
TEST_P(ZorvekctlKeyboard, SettingsCommandsWriteTheBlockAndTheProfile) {
    // Each case gives the settings offset and byte expected, and the SystemStages member of the
    // profile with the value it stores.
    struct Case {
        std::vector<std::string> words;
        size_t offset;
        uint8_t value;
        const char* member; // of "SystemStages"
        int stored;
    };
    const Case cases[] = {
        {{"polling-rate", "2"}, 22, 2, "PollingRate", 2},
        {{"lock", "win", "on"}, 21, 1, "WinFlag", 1},
        {{"lock", "w", "on"}, 19, 1, "WFlag", 1},
        {{"lock", "6", "on"}, 20, 1, "Key6Flag", 1},
        {{"lock", "win", "off"}, 21, 0, "WinFlag", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0] + " " + c.words[1]);
        sim.Log().Clear();
        CtlRun run = Ctl(c.words);
        ASSERT_EQ(run.status, 0) << run.err;
        // Through the receiver the keyboard is asked once, before the exchange.
        std::vector<Step> expected;
        Expect(expected, link::CMD_BEGIN, 0);
        // 34 bytes: the keyboard's settings block, one frame by cable and two through the
        // receiver, 24 + 10.
        Expect(expected, link::CMD_WRITE_PARAMS, 34, false);
        Expect(expected, link::CMD_END, 0, false);
        EXPECT_EQ(Writes(), expected);
        EXPECT_EQ(Settings(c.offset, 1), Bytes{c.value});
        Json::Value profile = json::LoadJsonFile(ProfileFile().string());
        EXPECT_EQ(profile["Device"][0]["SystemStages"][c.member].asInt(), c.stored);
    }
    // After the cases the keyboard reads back rate 2, W lock still on and Win lock off.
    Json::Value shown = CtlJson({"polling-rate"});
    EXPECT_EQ(shown["pollingRate"].asInt(), 2);
    EXPECT_TRUE(shown["wLock"].asBool());
    EXPECT_FALSE(shown["winLock"].asBool());
}

TEST_P(ZorvekctlKeyboard, CustomColourSwitchesToMode20AndWritesTheBank) {
    const Bytes rgb = {0x12, 0x34, 0x56};
    CtlRun run = Ctl({"custom-colour", "Esc", "123456"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Setting one key's colour switches the light mode to 20.
    EXPECT_EQ(CtlJson({"light"})["mode"].asInt(), 20);
    Json::Value profile = json::LoadJsonFile(ProfileFile().string());
    // The profile names the group whose bank holds the custom colours; the first entry of that
    // group is read as Esc's.
    int group = profile["Device"][0]["CustomLightMode"]["CustomLightModeGroupIndex"].asInt();
    // Exactly one triple in that group's bank has the colour: Esc's.
    EXPECT_EQ(BankTriples(group, rgb), 1);
    Json::Value esc = profile["Device"][0]["CustomLightMode"]["LightColorInfo"][group][0];
    EXPECT_EQ(esc["Red"].asInt(), 0x12) << esc;

    // Already in mode 20: after the session's read of the bank, the bank is
    // all that is written.
    sim.Log().Clear();
    ASSERT_EQ(Ctl({"custom-colour", "all", "123456"}).status, 0);
    std::vector<uint8_t> commands = Commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), link::CMD_WRITE_LIGHT_BANK);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), link::CMD_WRITE_PARAMS), 0);
    // all colours every key, so at least 100 triples in the group now hold the colour.
    EXPECT_GE(BankTriples(group, rgb), 100);
}

// light and apply take the keyboard as they take the mouse.
TEST_P(ZorvekctlKeyboard, LightAndApplyReachTheKeyboard) {
    sim.Log().Clear();
    ASSERT_EQ(Ctl({"light", "mode", "3", "brightness", "2"}).status, 0);
    Json::Value light = CtlJson({"light"});
    EXPECT_EQ(light["mode"].asInt(), 3);
    EXPECT_EQ(light["brightness"].asInt(), 2);
    sim.Log().Clear();
    CtlRun run = Ctl({"apply"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<uint8_t> commands = Commands();
    auto params = std::find(commands.begin(), commands.end(), link::CMD_WRITE_PARAMS);
    auto keys = std::find(commands.begin(), commands.end(), link::CMD_WRITE_KEYMAP);
    // apply writes the settings block before the key table.
    EXPECT_TRUE(params != commands.end() && keys != commands.end() && params < keys);
}

TEST_P(ZorvekctlKeyboard, BadWordsAreRefusedBeforeTheKeyboardIsWritten) {
    struct Case {
        std::vector<std::string> words;
        int status;
        const char* said;
    };
    const Case cases[] = {
        {{"lock", "caps", "on"}, 2, "unknown lock"},
        {{"lock", "win", "yes"}, 2, "'on' or 'off'"},
        {{"lock", "win"}, 2, "lock win|w|6 on|off"},
        {{"polling-rate", "4"}, 2, "0 to 3"},
        {{"polling-rate", "1", "2"}, 2, "at most one"},
        {{"custom-colour", "Esc", "GG0000"}, 2, "RRGGBB"},
        {{"custom-colour", "NoSuchKey", "FF0000"}, 2, "no key 'NoSuchKey'"},
        {{"--device", "mouse", "lock", "win", "on"}, 2, "needs the keyboard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0] + " " + c.words[1]);
        sim.Log().Clear();
        CtlRun run = Ctl(c.words);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        // No case may write the settings block; reads and queries are allowed.
        for (const Step& s : Steps())
            EXPECT_NE(s.command, link::CMD_WRITE_PARAMS);
    }
}

} // namespace
} // namespace zorvek
