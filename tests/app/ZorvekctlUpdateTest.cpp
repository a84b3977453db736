// zorvekctl's update and skin commands as a script runs them: the program as
// a process against the emulated devices and the tests' HTTPS update server.
#include "common/JsonFile.h"
#include "sim/Simulator.h"
#include "tests/app/CtlProcess.h"
#include "tests/update/CUpdateServer.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <json/json.h>
#include <sstream>
#include <unistd.h>

extern char** environ;

namespace zorvek {
namespace {

namespace fs = std::filesystem;
using testing::CTestSigner;
using testing::CUpdateServer;

class ZorvekctlUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_dir = fs::temp_directory_path() /
                ("zorvekctl-update-" + std::to_string(::getpid()) + "-" + test);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "config" / "zorvek");
        ASSERT_TRUE(m_sim.Plug(sim::SimAttachment::Mouse));
        ASSERT_TRUE(m_sim.Plug(sim::SimAttachment::KeyboardReceiver));
        ASSERT_TRUE(m_sim.Start());
        // The server's availability depends on outside tools, so the test stops here with that
        // reason rather than failing later with a network error.
        ASSERT_TRUE(m_server.Running()) << "the test server did not start (python3, openssl)";
        // settings.json sends the program to the test server, makes it accept that server's CA
        // file, and makes it check signatures against the test signer's public key.
        Json::Value settings;
        settings["UPDATE_URL"] = m_server.Url();
        settings["UPDATE_CA_FILE"] = m_server.CaFile();
        settings["UPDATE_TEST_KEY"] = m_signer.PublicHex();
        ASSERT_EQ(
            json::SaveJsonFile((m_dir / "config" / "zorvek" / "settings.json").string(), settings),
            0);
    }
    void TearDown() override {
        m_sim.Stop();
        fs::remove_all(m_dir);
    }

    // Runs the program with the given words. The extra entries in more are added after the test's
    // own entries.
    CtlRun Ctl(const std::vector<std::string>& words, const std::vector<std::string>& more = {}) {
        std::vector<std::string> args = {ZORVEKCTL_PROGRAM};
        args.insert(args.end(), words.begin(), words.end());
        // Every run gets the simulator's bus address and its own config and data folders under
        // m_dir.
        std::vector<std::string> env = {"ZORVEK_HID_BUS=" + m_sim.Address(),
                                        "XDG_CONFIG_HOME=" + (m_dir / "config").string(),
                                        "XDG_DATA_HOME=" + (m_dir / "xdg").string()};
        env.insert(env.end(), more.begin(), more.end());
        // The caller's environment is passed on, except entries starting with ZORVEK_ or XDG_.
        // This keeps the shell running the tests from overriding the entries set above or adding
        // its own. rfind(prefix, 0) == 0 is a starts-with test.
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("ZORVEK_", 0) != 0 && entry.rfind("XDG_", 0) != 0)
                env.push_back(entry);
        }
        return Spawn(args, env, m_dir);
    }
    // --json goes in front of the subcommand words.
    Json::Value CtlJson(const std::vector<std::string>& words) {
        std::vector<std::string> all = {"--json"};
        all.insert(all.end(), words.begin(), words.end());
        return JsonOutput(Ctl(all));
    }
    // Builds the server's answer for one device. The hash and signature are computed over
    // signedBytes, which need not match the file the server actually serves. Passing different
    // bytes is how the test makes a download that fails verification.
    Json::Value Offer(const std::string& version, const std::string& file,
                      const std::string& signedBytes) {
        Json::Value answer;
        answer["name"] = "x";
        answer["version"] = version;
        answer["path"] = m_server.Url() + "/files/" + file;
        answer["sha256"] = CTestSigner::Sha256Hex(signedBytes);
        answer["signature"] = m_signer.SignHex(signedBytes);
        return answer;
    }
    fs::path DataFolder() const { return m_dir / "xdg" / "ZORVEK Z8 PRO"; }
    // Returns the file names in the download folder, or none if the folder does not exist yet.
    std::vector<std::string> Downloads() const {
        std::vector<std::string> names;
        if (fs::exists(DataFolder() / "UpdateData"))
            for (const auto& entry : fs::directory_iterator(DataFolder() / "UpdateData"))
                names.push_back(entry.path().filename());
        return names;
    }

    fs::path m_dir;
    sim::Simulator m_sim;
    CUpdateServer m_server;
    CTestSigner m_signer;
};

// The connected devices by their release numbers (the keyboard through its
// receiver with flag -1) and the program; a download is kept only when it
// verifies.
TEST_F(ZorvekctlUpdate, ChecksTheConnectedDevicesAndDownloadsOnlyVerifiedFiles) {
    const std::string firmware = "firmware bytes";
    // The mouse and the keyboard are offered the same served file.
    m_server.AddFile("fw", firmware);
    const std::string mouseKey = "NOVIQ_1_VX11M17A_MS_1";
    const std::string keyboardKey = "NOVIQ_1_VX11M16A_ZORVEK Z8 PRO_-1";
    Json::Value answers;
    // The offer "0200" is reported as V0200, which is newer than the mouse's installed V0105, so
    // update is true.
    answers[mouseKey] = Offer("0200", "fw", firmware);
    answers[keyboardKey] = Offer("0100", "fw", firmware);
    m_server.SetAnswers(answers);

    const Json::Value rows = CtlJson({"update", "check"});
    // There is one row each for the mouse, the keyboard and the program, in that order.
    ASSERT_EQ(rows.size(), 3u) << rows;
    EXPECT_EQ(rows[0]["target"], "mouse");
    EXPECT_EQ(rows[0]["key"], mouseKey);
    EXPECT_EQ(rows[0]["installed"], "V0105");
    EXPECT_EQ(rows[0]["offered"], "V0200");
    EXPECT_TRUE(rows[0]["update"].asBool());
    EXPECT_EQ(rows[1]["target"], "keyboard");
    EXPECT_EQ(rows[1]["key"], keyboardKey);
    EXPECT_FALSE(rows[1]["update"].asBool()); // 0x0100 is not newer
    EXPECT_EQ(rows[2]["target"], "program");
    EXPECT_FALSE(rows[2]["update"].asBool());

    CtlRun run = Ctl({"update", "download", "mouse"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The first line of stdout is the path of the saved file. The test expects it in the data
    // folder's UpdateData and holding exactly the served bytes.
    const std::string file = run.out.substr(0, run.out.find('\n'));
    EXPECT_EQ(fs::path(file).parent_path(), DataFolder() / "UpdateData");
    EXPECT_EQ(json::readjsonFile(file), firmware);

    // A file that does not match its signature is not kept.
    answers[mouseKey] = Offer("0200", "fw", firmware + "tampered");
    // The served file stays "firmware bytes", but the hash and signature now cover "firmware
    // bytes" + "tampered", so the download must fail verification.
    m_server.SetAnswers(answers);
    run = Ctl({"update", "download", "mouse"});
    EXPECT_EQ(run.status, 1);
    // An empty folder also means the file from the earlier good download was not left behind. The
    // streamed Downloads()[0] is evaluated only when the expectation fails, which is when the list
    // is not empty.
    EXPECT_TRUE(Downloads().empty()) << Downloads()[0];

    struct Case {
        const char* target;
        int status;
        const char* says;
    };
    // The status codes expected here are: 1 when nothing newer is offered, 3 for a known target
    // that is not connected, and 2 for a word that is not a target, with a usage message.
    for (const Case& c :
         {Case{"keyboard", 1, "offers nothing newer"}, Case{"pad", 3, "no pad is connected"},
          Case{"toaster", 2, "update download needs"}}) {
        run = Ctl({"update", "download", c.target});
        EXPECT_EQ(run.status, c.status) << c.target;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

// An update component that is missing or of another version makes the
// update commands fail with the loader's words, and nothing else.
TEST_F(ZorvekctlUpdate, AnUpdateComponentThatCannotBeLoadedIsAClearError) {
    struct Case {
        std::string module;
        const char* says;
    };
    // The first module is a path in the empty test folder that does not exist. The second loads
    // but reports another interface version.
    const Case cases[] = {
        {(m_dir / "libzorvek-net.so").string(), "cannot open shared object file"},
        {ZORVEK_OTHER_VERSION_MODULE, "interface is version 999"},
    };
    for (const Case& c : cases) {
        for (const char* command : {"check", "download"}) {
            SCOPED_TRACE(c.module + " " + command);
            std::vector<std::string> words = {"update", command};
            // download needs a target, while check takes none.
            if (words.back() == "download")
                words.push_back("mouse");
            const CtlRun run = Ctl(words, {"ZORVEK_NET_MODULE=" + c.module});
            EXPECT_EQ(run.status, 1) << run.err;
            // rfind(..., 0) == 0 checks that stderr starts with the prefix, the module path and ":
            // ", followed by the loader's own text.
            EXPECT_EQ(
                run.err.rfind(
                    "zorvekctl: The update component could not be loaded: " + c.module + ": ", 0),
                0u)
                << run.err;
            EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
            EXPECT_EQ(run.out, "");
        }
    }
    // A null last request shows that neither command reached the server.
    EXPECT_TRUE(m_server.LastRequest().isNull()) << "nothing was sent";
}

TEST_F(ZorvekctlUpdate, SkinCommandsStoreWhatTheWindowShowsAtItsNextStart) {
    const std::string png = (m_dir / "mine.png").string();
    // The explicit length 24 is needed because the literal contains NUL bytes, which would
    // otherwise end the string early. Twenty zero bytes follow.
    ASSERT_EQ(json::WriteFileAtomically(png, std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR"
                                                         "\0\0\0\x10\0\0\0\x10",
                                                         24) +
                                                 std::string(20, '\0')),
              0);
    // This file has a .png name but text content, so it must be rejected by its content, not its
    // name.
    const std::string text = (m_dir / "notes.png").string();
    ASSERT_EQ(json::WriteFileAtomically(text, "plain text"), 0);
    struct Case {
        std::vector<std::string> words;
        int status;
        const char* background; // what skin show says afterwards
        const char* says;       // on stderr
    };
    // The cases run in order against one config. A failing command leaves the previous background
    // in place: "12345" has five digits, gets status 2, and the background stays "colour". The
    // text file gets status 1, and the background stays "image" from the step before.
    const Case cases[] = {
        {{"skin", "set", "colour", "0e3b45"}, 0, "colour", ""},
        {{"skin", "set", "colour", "12345"}, 2, "colour", "RRGGBB"},
        {{"skin", "set", "image", "common/skin/skin_2.png"}, 0, "image", ""},
        {{"skin", "set", "image", text}, 1, "image", "is not a PNG picture"},
        {{"skin", "set", "image", png}, 0, "own", ""},
        {{"skin", "reset"}, 0, "default", ""},
        {{"skin", "tint"}, 2, "default", "skin show"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.back());
        const CtlRun run = Ctl(c.words);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // Each command is followed by skin show, so every case checks what was actually stored,
        // not just the exit status.
        const Json::Value shown = CtlJson({"skin", "show"});
        EXPECT_EQ(shown["background"], c.background);
        if (shown["background"] == "colour") {
            // The colour given as 0e3b45 is stored and shown in upper case.
            EXPECT_EQ(shown["colour"], "0E3B45");
        }
        if (shown["background"] == "own") {
            // Setting an own picture stores a copy in the data folder with the same bytes, not the
            // path that was given.
            EXPECT_EQ(fs::path(shown["image"].asString()).parent_path(), DataFolder());
            EXPECT_EQ(json::readjsonFile(shown["image"].asString()), json::readjsonFile(png));
        }
    }
    // The reset let the own picture's copy go.
    for (const auto& entry : fs::directory_iterator(DataFolder()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("skin_own_"));
}

} // namespace
} // namespace zorvek
