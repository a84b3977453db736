/*
 * Tests version comparison and the update check end to end against the shared local server. It
 * covers how answers map to row states, that only downloads matching the offered digest and a
 * known signature are kept, that a file is started only while it still verifies, and how the
 * configuration is read from settings and the environment. The fixture points the configuration at
 * the server and its authority. It trusts the built-in vendor key plus one generated for the run,
 * and stores downloads in a user folder under the server's folder, which is removed after each
 * test.
 */
#include "update/UpdateCheck.h"

#include "common/Paths.h"
#include "profiles/CAppSettings.h"
#include "tests/update/ServerSuite.h"
#include "update/Installers.h"
#include "update/LastCheckFile.h"
#include "update/Versions.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace zorvek::update {
namespace {

using testing::CTestSigner;
using testing::CUpdateServer;
namespace fs = std::filesystem;

// Versions compare numerically part by part: a leading "V" is ignored and missing parts count as
// zero, so "1.0" equals "1.0.0" and 10 beats 9.
TEST(VersionsTest, ComparePartByPart) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"1.10.0", "1.9.0", 1}, {"1.0.5", "1.0.5", 0},   {"V1.0.5", "1.0.5", 0},
        {"1.0", "1.0.0", 0},    {"1.0.4", "1.0.10", -1}, {"2", "1.99.99", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        int r = CompareVersions(c.a, c.b);
        // Only the sign of the result is checked.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }
    // The expectations fit major*10000 + minor*100 + patch: "1.10.0" gives 10000 + 1000 + 0 =
    // 11000.
    EXPECT_EQ(ApplicationVersionNumber("1.0.5"), 10005);
    EXPECT_EQ(ApplicationVersionNumber("1.10.0"), 11000);
    // Goes the other way, from 11000 back to "1.10.0"; text that is already dotted passes through
    // unchanged.
    EXPECT_EQ(DottedApplicationVersion("11000"), "1.10.0");
    EXPECT_EQ(DottedApplicationVersion("1.2.3"), "1.2.3");
    EXPECT_EQ(ApplicationVersionNumber(ApplicationVersion()),
              ApplicationVersionNumber(ApplicationTarget().versionText));
}

class UpdateCheckTest : public testing::ServerSuite<UpdateCheckTest> {
protected:
    void SetUp() override {
        ASSERT_TRUE(s_server->Running());
        m_config.url = s_server->Url();
        m_config.caFile = s_server->CaFile();
        // The vendor key comes first and the run's key second; offers signed by m_signer verify
        // through the second key.
        m_config.keys = {VendorKey()};
        PublicKey test{};
        ASSERT_TRUE(ParsePublicKey(m_signer.PublicHex(), test));
        m_config.keys.push_back(test);
        m_config.downloadFolder = s_server->Dir() + "/user/UpdateData";
        m_config.connectTimeoutMs = 2000;
        m_config.receiveTimeoutMs = 2000;
        m_config.stallTimeoutMs = 300;
    }
    void TearDown() override { fs::remove_all(s_server->Dir() + "/user"); }

    // Only the version varies, and the test below expects the answer stored under
    // AppKey(Mouse(0x0109)) to also answer the other versions.
    static UpdateTarget Mouse(int version) {
        return {1, 1, version, "NOVIQ", "VX11M17A", "MS", "MS", ""};
    }
    // An answer offering file name with its digest and signature.
    Json::Value Offer(const std::string& version, const std::string& name,
                      const std::string& bytes) const {
        Json::Value answer;
        // Present because an answer needs a name; its value is never checked.
        answer["name"] = "anything";
        answer["version"] = version;
        answer["version_name"] = "Release " + version;
        answer["path"] = s_server->Url() + "/files/" + name;
        answer["sha256"] = CTestSigner::Sha256Hex(bytes);
        answer["signature"] = m_signer.SignHex(bytes);
        return answer;
    }
    std::vector<std::string> FolderFiles() const {
        std::vector<std::string> names;
        // A folder that does not exist yet gives an empty list.
        if (fs::exists(m_config.downloadFolder))
            for (const auto& entry : fs::directory_iterator(m_config.downloadFolder))
                names.push_back(entry.path().filename());
        return names;
    }

    CTestSigner m_signer;
    UpdateConfig m_config;
    CHttpClient m_client;
};

TEST_F(UpdateCheckTest, AnswersGiveRowStates) {
    const UpdateTarget app = ApplicationTarget();
    Json::Value answers;
    // The device at 0x0109 is offered firmware "10a".
    answers[AppKey(Mouse(0x0109))] = Offer("10a", "fw", "x");
    answers[AppKey(app)] = Offer("1.10.0", "app.deb", "y");
    s_server->SetAnswers(answers);

    UpdateInfo info;
    EXPECT_EQ(CheckUpdate(m_client, m_config, Mouse(0x0109), info), CheckResult::kAnswered);
    EXPECT_EQ(info.state, kRowOffered);
    // The device version 0x0109 appears as "V0109" in the row, and as "version=109" in the request
    // body checked below.
    EXPECT_EQ(info.newVersionText, "V10a");
    EXPECT_EQ(info.currentVersionText, "V0109");
    EXPECT_EQ(info.name, "MS");
    // The local file name is built from the model and the offered version.
    EXPECT_EQ(fs::path(info.localFile).filename(), "firmware-VX11M17A-10a");
    EXPECT_EQ(s_server->LastRequest()["body"].asString(),
              "app_key=NOVIQ_1_VX11M17A_MS_1&version=109");

    // The same version, and an older one, are nothing new.
    for (int version : {0x010a, 0x0200}) {
        EXPECT_EQ(CheckUpdate(m_client, m_config, Mouse(version), info), CheckResult::kAnswered);
        EXPECT_EQ(info.state, kRowCurrent);
        EXPECT_EQ(info.newVersionText, "");
    }

    EXPECT_EQ(CheckUpdate(m_client, m_config, app, info), CheckResult::kAnswered);
    EXPECT_EQ(info.state, kRowOffered);
    // The application row shows version_name rather than the plain version.
    EXPECT_EQ(info.newVersionText, "Release 1.10.0");
    // The space in "Release 1.10.0" is dropped from the file name.
    EXPECT_EQ(fs::path(info.localFile).filename(), "zorvek-Release1.10.0.deb");
    EXPECT_EQ(s_server->LastRequest()["body"].asString(),
              "app_key=NOVIQ_0_ALL_ZORVEK_Z8_PRO_1&version=" +
                  std::to_string(ApplicationVersionNumber(ApplicationVersion())));

    // An offer without a signature is not offered; a server error counts as
    // no server; an answer without "name" is a bad answer.
    Json::Value unsigned_ = Offer("1.10.0", "app.deb", "y");
    // Without a signature the answer still counts as answered, but the row stays current.
    unsigned_.removeMember("signature");
    answers[AppKey(app)] = unsigned_;
    s_server->SetAnswers(answers);
    EXPECT_EQ(CheckUpdate(m_client, m_config, app, info), CheckResult::kAnswered);
    EXPECT_EQ(info.state, kRowCurrent);
    // A 500 reply gives kNoServer; the row stays current and is named "AP".
    answers[AppKey(app)]["_status"] = 500;
    s_server->SetAnswers(answers);
    EXPECT_EQ(CheckUpdate(m_client, m_config, app, info), CheckResult::kNoServer);
    EXPECT_EQ(info.state, kRowCurrent);
    EXPECT_EQ(info.name, "AP");
    answers[AppKey(app)] = Json::Value();
    // A reply that is not JSON gives kBadAnswer.
    answers[AppKey(app)]["_raw"] = "not json";
    s_server->SetAnswers(answers);
    EXPECT_EQ(CheckUpdate(m_client, m_config, app, info), CheckResult::kBadAnswer);
}

// Only a file whose digest and signature verify stays in the folder.
TEST_F(UpdateCheckTest, KeepsOnlyVerifiedDownloads) {
    // The script would leave a ".ran" file if it were run; this test only downloads it.
    const std::string bytes = "#!/bin/sh\necho updated > \"$0.ran\"\n";
    s_server->AddFile("fw", bytes);
    // The stranger's key is not among the configured keys.
    CTestSigner stranger;
    struct Case {
        const char* what;
        std::string path;
        std::string sha256;
        std::string signature;
        Trust trust;
    } cases[] = {
        {"verified", "/files/fw", CTestSigner::Sha256Hex(bytes), m_signer.SignHex(bytes),
         Trust::kTrusted},
        {"other digest", "/files/fw", CTestSigner::Sha256Hex("other"), m_signer.SignHex(bytes),
         Trust::kDigestMismatch},
        {"stranger's signature", "/files/fw", CTestSigner::Sha256Hex(bytes),
         stranger.SignHex(bytes), Trust::kBadSignature},
        {"signature of other bytes", "/files/fw", CTestSigner::Sha256Hex(bytes),
         m_signer.SignHex("other"), Trust::kBadSignature},
        {"stops early", "/short/fw", CTestSigner::Sha256Hex(bytes), m_signer.SignHex(bytes),
         Trust::kUnreadable},
        {"stalls", "/stall/fw", CTestSigner::Sha256Hex(bytes), m_signer.SignHex(bytes),
         Trust::kUnreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateInfo info;
        info.downloadPath = s_server->Url() + c.path;
        info.sha256 = c.sha256;
        info.signature = c.signature;
        info.localFile = m_config.downloadFolder + "/firmware-X-1";
        // The digest, the signature and a complete transfer are all needed for kTrusted; a short
        // or stalled transfer gives kUnreadable.
        EXPECT_EQ(DownloadVerified(m_client, m_config, info, {}), c.trust);
        if (c.trust == Trust::kTrusted) {
            EXPECT_EQ(FolderFiles(), std::vector<std::string>{"firmware-X-1"});
            fs::remove(info.localFile);
        }
        // Whatever the result, nothing stays behind: rejected files are deleted.
        EXPECT_TRUE(FolderFiles().empty());
    }
    struct stat st {};
    ASSERT_EQ(stat(m_config.downloadFolder.c_str(), &st), 0);
    // The download folder is created private, with mode 0700.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A firmware updater runs only while it verifies; the application package
// goes to the desktop's opener.
TEST_F(UpdateCheckTest, StartsOnlyVerifiedFiles) {
    ASSERT_TRUE(PreparePrivateFolder(m_config.downloadFolder));
    const std::string path = m_config.downloadFolder + "/firmware-X-1";
    // When run, the script writes path + ".ran", which shows that it really started.
    const std::string bytes = "#!/bin/sh\necho ran > '" + path + ".ran'\n";
    std::ofstream(path) << bytes;
    const std::string sha = CTestSigner::Sha256Hex(bytes), sig = m_signer.SignHex(bytes);
    // Polls up to 100 times at 20 ms, so it waits about two seconds at most.
    auto waitFor = [](const std::string& file) {
        for (int i = 0; i < 100 && !fs::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return fs::exists(file);
    };
    // Changed after the download: refused.
    std::ofstream(path, std::ios::app) << "rm -rf \"$HOME\"\n";
    // The appended line changes the digest, so the file is refused before it is run.
    EXPECT_EQ(StartFirmwareUpdater(path, sha, sig, m_config.keys), StartResult::kUntrusted);
    // Restores the exact signed bytes, which now verify and start.
    std::ofstream(path, std::ios::trunc) << bytes;
    EXPECT_EQ(StartFirmwareUpdater(path, sha, sig, m_config.keys), StartResult::kStarted);
    EXPECT_TRUE(waitFor(path + ".ran"));

    // The opener gets the package's path (a script standing in for xdg-open).
    const std::string opener = m_config.downloadFolder + "/opener";
    // (written whole before it is seen: the test reads it once it exists)
    std::ofstream(opener) << "#!/bin/sh\necho \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.got\"\n";
    fs::permissions(opener, fs::perms::owner_all);
    // A signature over other bytes is refused before the opener is called.
    EXPECT_EQ(OpenWithDesktop(path, sha, m_signer.SignHex("x"), m_config.keys, opener),
              StartResult::kUntrusted);
    EXPECT_EQ(OpenWithDesktop(path, sha, sig, m_config.keys, opener), StartResult::kStarted);
    // The ".got" file appears only through mv, so its content is complete once it exists.
    ASSERT_TRUE(waitFor(opener + ".got"));
    std::string got;
    std::getline(std::ifstream(opener + ".got"), got);
    EXPECT_EQ(got, path);
    // A verified file whose opener cannot be executed gives kCannotStart.
    EXPECT_EQ(OpenWithDesktop(path, sha, sig, m_config.keys, "/nonexistent/opener"),
              StartResult::kCannotStart);
}

TEST_F(UpdateCheckTest, ConfigComesFromSettingsAndEnvironment) {
    const std::string config = s_server->Dir() + "/user/config";
    // Points config and data to folders under the server's folder, so the saved settings land
    // there and are removed in TearDown.
    paths::SetUserConfigDir(config);
    paths::SetUserDataDir(s_server->Dir() + "/user/data");
    profiles::CAppSettings settings;
    settings.SetString("UPDATE_URL", "https://updates.example.org/");
    settings.SetString("UPDATE_TEST_KEY", m_signer.PublicHex());
    ASSERT_TRUE(settings.Save());
    // Unset so that the URL in the settings applies.
    unsetenv("ZORVEK_UPDATE_URL");
    UpdateConfig loaded = LoadUpdateConfig();
    // The trailing slash is dropped from the URL.
    EXPECT_EQ(loaded.url, "https://updates.example.org");
    EXPECT_EQ(loaded.error, "");
    // The vendor key plus the test key from the settings.
    EXPECT_EQ(loaded.keys.size(), 2u);
    EXPECT_EQ(loaded.downloadFolder, s_server->Dir() + "/user/data/UpdateData");
    // The environment overrides the settings; a plain http address is kept as the URL but sets an
    // error.
    setenv("ZORVEK_UPDATE_URL", "http://plain.example.org", 1);
    loaded = LoadUpdateConfig();
    unsetenv("ZORVEK_UPDATE_URL");
    EXPECT_EQ(loaded.url, "http://plain.example.org");
    EXPECT_NE(loaded.error, "");
    // A refused address sends nothing: the check is "no server".
    UpdateInfo info;
    // With an error in the configuration, the check sends nothing and reports kNoServer.
    EXPECT_EQ(CheckUpdate(m_client, loaded, ApplicationTarget(), info), CheckResult::kNoServer);

    // Before anything is written, the last-check file reads as empty.
    EXPECT_EQ(ReadLastCheck(config), "");
    EXPECT_TRUE(WriteLastCheck(config, "2024-3-7"));
    EXPECT_EQ(ReadLastCheck(config), "2024-3-7");
    // Resets both folders so later tests use the defaults.
    paths::SetUserConfigDir("");
    paths::SetUserDataDir("");
}

} // namespace
} // namespace zorvek::update
