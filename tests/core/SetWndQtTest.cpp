// The settings window on real Qt widgets against the tests' HTTPS update
// server: the rows and statuses through its controls, verified downloads,
// the installer report, and closing at any moment.
#include "QtWindowFixture.h"
#include "SetWndRun.h"
#include "common/JsonFile.h"
#include "common/Paths.h"
#include "core/CAutostart.h"
#include "core/CSetWnd.h"
#include "profiles/CAppSettings.h"
#include "profiles/CLanguageList.h"
#include "tests/update/CUpdateServer.h"
#include "ui/CControlUI.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CUiBackend.h"
#include "ui/CUpdateInfoListItemUI.h"
#include "update/Versions.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace zorvek::core::test {
namespace {

using namespace update;
constexpr const char* kUpdateMark = "common/titlebar/update_mark.png";
using zorvek::testing::CTestSigner;
using zorvek::testing::CUpdateServer;
namespace fs = std::filesystem;

class SetWndQtTest : public QtWindowFixture {
protected:
    void SetUp() override {
        QtWindowFixture::SetUp();
        ASSERT_TRUE(m_server.Running()) << "the test server did not start (python3, openssl)";
        m_config.url = m_server.Url();
        m_config.caFile = m_server.CaFile();
        PublicKey key{};
        ASSERT_TRUE(ParsePublicKey(m_signer.PublicHex(), key));
        m_config.keys = {VendorKey(), key};
        m_config.downloadFolder = m_home + "/UpdateData";
        m_config.connectTimeoutMs = 3000; // a loaded machine may take long to answer
        m_config.receiveTimeoutMs = 2000;
        m_config.stallTimeoutMs = 60000; // a stalled download waits for the close
        m_wnd->SetUpdateConfig(m_config);
        CMainWnd::Hooks hooks;
        hooks.confirm = [this](const char* key) {
            m_asked.push_back(key);
            return true;
        };
        hooks.tell = [this](const char* key) { m_told.push_back(key); };
        m_wnd->SetHooks(hooks);
        m_targets = m_wnd->UpdateTargets();
        ASSERT_EQ(m_targets.size(), 2u); // the mouse and the application
    }

    Json::Value Offer(const std::string& version, const std::string& path,
                      const std::string& bytes) {
        Json::Value answer;
        answer["name"] = "x";
        answer["version"] = version;
        answer["path"] = m_server.Url() + path;
        answer["sha256"] = CTestSigner::Sha256Hex(bytes);
        answer["signature"] = m_signer.SignHex(bytes);
        return answer;
    }
    // Opens the window (as the tray menu does, or with open) and runs
    // script in it.
    void InSettings(const std::function<void(CSetWnd&)>& script,
                    const std::function<void()>& open = {}) {
        RunInSettings(*m_wnd, script, open);
    }
    static DuiLib::CControlUI* In(CSetWnd& wnd, const char* name) {
        return wnd.GetPaintManager().FindControl(name);
    }
    std::vector<std::string> Downloads() const {
        std::vector<std::string> names;
        if (fs::exists(m_config.downloadFolder))
            for (const auto& entry : fs::directory_iterator(m_config.downloadFolder))
                names.push_back(entry.path().filename());
        return names;
    }

    CUpdateServer m_server;
    CTestSigner m_signer;
    UpdateConfig m_config;
    std::vector<UpdateTarget> m_targets;
    std::vector<std::string> m_asked, m_told;
};

TEST_F(SetWndQtTest, OffersDownloadsVerifiesAndFollowsTheInstaller) {
    const std::string marker = m_home + "/updater-ran";
    const std::string updater = "#!/bin/sh\necho ran > '" + marker + "'\n";
    m_server.AddFile("fw", updater);
    Json::Value answers;
    answers[AppKey(m_targets[0])] = Offer("ffff", "/files/fw", updater);
    answers[AppKey(m_targets[1])] = Offer(ApplicationVersion(), "/files/app.deb", "pkg");
    m_server.SetAnswers(answers);

    InSettings([&](CSetWnd& wnd) {
        ASSERT_TRUE(RunUntil([&] { return wnd.Status() == 1; }));
        ASSERT_EQ(wnd.RowCount(), 2);
        EXPECT_EQ(wnd.Row(0)->GetState(), kRowOffered);
        EXPECT_TRUE(wnd.Row(0)->IsChecked());
        EXPECT_EQ(wnd.Info(0).newVersionText, "Vffff");
        EXPECT_EQ(wnd.Row(1)->GetState(), kRowCurrent);
        EXPECT_FALSE(wnd.Row(1)->IsChecked());
        EXPECT_EQ(Find("setbtn")->GetForeImage(), kUpdateMark); // updates wait

        // Unticking the only offer hides the update button; ticking shows it.
        wnd.Row(0)->SetChecked(false, true);
        EXPECT_FALSE(In(wnd, "update_fw_and_ap")->IsVisible());
        wnd.Row(0)->SetChecked(true, true);
        ASSERT_TRUE(In(wnd, "update_fw_and_ap")->IsVisible());
        In(wnd, "update_fw_and_ap")->Activate();
        In(wnd, "update_OK_btn")->Activate();
        // Downloaded, verified, confirmed and started: the updater runs.
        ASSERT_TRUE(RunUntil([&] { return fs::exists(marker); }));
        EXPECT_EQ(wnd.Row(0)->GetState(), kRowInstalling);
        EXPECT_EQ(wnd.Status(), 3);
        EXPECT_EQ(m_asked, std::vector<std::string>{"update_install_confirm_text"});
        EXPECT_EQ(Downloads(),
                  std::vector<std::string>{fs::path(wnd.Info(0).localFile).filename()});
        EXPECT_EQ(CSetWnd::InstallFlag(), 1);

        m_wnd->OnInstallerReport(4, 42);
        EXPECT_EQ(wnd.Row(0)->GetProgress(), 42);
        m_wnd->OnInstallerReport(1, 0);
        EXPECT_EQ(wnd.Row(0)->GetState(), kRowCurrent);
        EXPECT_EQ(wnd.Info(0).currentVersionText, "Vffff");
        EXPECT_FALSE(wnd.Row(0)->IsChecked());
        EXPECT_EQ(wnd.Status(), 4);
        EXPECT_EQ(Find("setbtn")->GetForeImage(), ""); // 0xC16: nothing waits
        EXPECT_EQ(CSetWnd::InstallFlag(), 0);
        EXPECT_TRUE(m_told.empty());
    });
}

// A file that does not verify is never kept nor started; the row fails
// once and can be ticked again.
TEST_F(SetWndQtTest, RefusesFilesThatDoNotVerify) {
    const std::string marker = m_home + "/updater-ran";
    const std::string updater = "#!/bin/sh\necho ran > '" + marker + "'\n";
    m_server.AddFile("fw", updater);
    Json::Value answers;
    answers[AppKey(m_targets[0])] = Offer("ffff", "/files/fw", updater + "tampered");
    answers[AppKey(m_targets[1])]["_status"] = 500;
    m_server.SetAnswers(answers);
    InSettings([&](CSetWnd& wnd) {
        ASSERT_TRUE(RunUntil([&] { return wnd.Status() == 1; }));
        In(wnd, "update_fw_and_ap")->Activate();
        In(wnd, "update_OK_btn")->Activate();
        ASSERT_TRUE(RunUntil([&] { return wnd.Row(0)->GetState() == kRowFailed && !wnd.Busy(); }));
        EXPECT_EQ(wnd.Status(), 1);
        EXPECT_TRUE(Downloads().empty());
        EXPECT_FALSE(fs::exists(marker));
        EXPECT_TRUE(m_asked.empty());
        EXPECT_EQ(wnd.Row(1)->GetState(), kRowCurrent); // the server failed for it
    });
}

// The window closes at once, also while a download hangs or the server
// cannot be reached, and leaves no partial file behind.
TEST_F(SetWndQtTest, ClosesPromptlyAtAnyMoment) {
    m_server.AddFile("fw", std::string(200000, 'f'));
    Json::Value answers;
    answers[AppKey(m_targets[0])] = Offer("ffff", "/stall/fw", "whatever");
    m_server.SetAnswers(answers);
    InSettings([&](CSetWnd& wnd) {
        ASSERT_TRUE(RunUntil([&] { return wnd.Status() == 1; }));
        In(wnd, "update_fw_and_ap")->Activate();
        In(wnd, "update_OK_btn")->Activate();
        ASSERT_TRUE(RunUntil([&] { return wnd.Row(0)->GetProgress() > 0; }));
        const auto start = std::chrono::steady_clock::now();
        In(wnd, "closebtn")->Activate();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_FALSE(wnd.IsWindow());
        EXPECT_EQ(m_asked, std::vector<std::string>{"setwnd_close_confirm_text"});
    });
    EXPECT_TRUE(Downloads().empty());

    // Nobody answers: every target fails, status 2; closing during the
    // check does not wait for the connect timeout.
    m_config.url = m_server.Url("silent");
    m_config.connectTimeoutMs = 60000;
    m_wnd->SetUpdateConfig(m_config);
    InSettings([&](CSetWnd& wnd) {
        EXPECT_EQ(wnd.Status(), 0);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(wnd.RequestClose());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    });
    m_config.connectTimeoutMs = 200;
    m_wnd->SetUpdateConfig(m_config);
    InSettings([&](CSetWnd& wnd) {
        ASSERT_TRUE(RunUntil([&] { return wnd.Status() == 2; }));
        EXPECT_EQ(wnd.Row(0)->GetState(), kRowCurrent);
        EXPECT_EQ(wnd.Row(1)->GetState(), kRowCurrent);
    });
}

// The settings button opens the window below itself; a language chosen in
// its combo reaches every window (the open settings window composes its
// status again), the device's default profile names and the font family,
// and is stored.
TEST_F(SetWndQtTest, OpensBelowItsButtonAndAppliesTheChosenLanguage) {
    const profiles::CLanguageList languages = profiles::CLanguageList::Installed();
    auto indexOf = [&](const char* file) {
        for (std::size_t i = 0; i < languages.Entries().size(); ++i)
            if (languages.Entries()[i].file == file)
                return static_cast<int>(i);
        return -1;
    };
    const int russian = indexOf("lang/ru.json"), chinese = indexOf("lang/zh_CN.json");
    ASSERT_GE(russian, 0);
    ASSERT_GE(chinese, 0);
    const std::string profileList = paths::Join(paths::UserDataDir(), "mouse/ProfileList.ini");
    ASSERT_NE(json::readjsonFile(profileList).find("\"Profile 1\""), std::string::npos);
    auto& texts = DuiLib::CResourceManager::GetInstance();

    InSettings(
        [&](CSetWnd& wnd) {
            const DuiLib::DuiRect main = m_wnd->GetWindowRect();
            const DuiLib::DuiRect& button = Find("setbtn")->GetPos();
            EXPECT_EQ(wnd.GetWindowRect().right, main.left + button.right);
            EXPECT_EQ(wnd.GetWindowRect().top, main.top + button.bottom + 4);
            ASSERT_TRUE(RunUntil([&] { return wnd.Status() == 4; }));
            ChooseItem("Language_combox_info", russian, &wnd);
            ASSERT_TRUE(RunUntil([&] { return m_wnd->LanguageIndex() == russian; }));
            const std::string last = texts.GetText("UpdateIsLastText");
            EXPECT_EQ(In(wnd, "Update_Status_text")->GetText().substr(0, last.size()), last);
            EXPECT_EQ(last, "Всё обновлено. Последняя проверка: ");
            EXPECT_EQ(Find("control_light_status")->GetText(),
                      texts.GetText("control_light_on_text"));
            EXPECT_NE(json::readjsonFile(profileList).find("Профиль 1"), std::string::npos);
            EXPECT_EQ(DuiLib::CPaintManagerUI::GetFont(0).family, "Noto Sans");
            ChooseItem("Language_combox_info", chinese, &wnd);
            ASSERT_TRUE(RunUntil([&] { return m_wnd->LanguageIndex() == chinese; }));
            EXPECT_EQ(DuiLib::CPaintManagerUI::GetFont(0).family, "Noto Sans CJK SC");
        },
        [&] { Click("setbtn"); });
    profiles::CAppSettings settings;
    settings.Load();
    EXPECT_EQ(settings.GetLanguageId(-1), languages.IdAt(chinese));
    ASSERT_TRUE(m_wnd->ApplyLanguage(indexOf("lang/en.json"))); // for the tests after this
    EXPECT_EQ(DuiLib::CPaintManagerUI::GetFont(0).family, "Noto Sans");
}

// "Start with the session" shows whether the autostart entry is there, and
// writes or removes it; a folder that cannot be written is told and the
// check goes back.
TEST_F(SetWndQtTest, TheSessionCheckWritesAndRemovesTheAutostartEntry) {
    const std::string config = m_home + "/config";
    const char* was = getenv("XDG_CONFIG_HOME");
    const std::string saved = was ? was : "";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const std::string entry = CAutostart().EntryPath();
    std::vector<std::string> toldText;
    auto check = [](CSetWnd& wnd) {
        return dynamic_cast<DuiLib::COptionUI*>(In(wnd, "autostart_check"));
    };
    InSettings([&](CSetWnd& wnd) {
        ASSERT_NE(check(wnd), nullptr);
        EXPECT_FALSE(check(wnd)->IsSelected());
        Click("autostart_check", &wnd);
        ASSERT_TRUE(RunUntil([&] { return check(wnd)->IsSelected(); }));
        EXPECT_TRUE(fs::exists(entry));
        Click("autostart_check", &wnd);
        ASSERT_TRUE(RunUntil([&] { return !check(wnd)->IsSelected(); }));
        EXPECT_FALSE(fs::exists(entry));
    });
    // Shown as it is when the window opens again; a file in the folder's
    // place refuses the entry.
    std::string error;
    ASSERT_TRUE(CAutostart().SetEnabled(true, error)) << error;
    InSettings([&](CSetWnd& wnd) { EXPECT_TRUE(check(wnd)->IsSelected()); });
    ASSERT_TRUE(CAutostart().SetEnabled(false, error)) << error;
    fs::remove_all(config + "/autostart");
    std::ofstream(config + "/autostart") << "a file";
    CMainWnd::Hooks hooks;
    hooks.confirm = [](const char*) { return true; };
    hooks.tell = [this](const char* key) { m_told.push_back(key); };
    hooks.showMessage = [&](const std::string& text) { toldText.push_back(text); };
    m_wnd->SetHooks(hooks);
    InSettings([&](CSetWnd& wnd) {
        Click("autostart_check", &wnd);
        ASSERT_TRUE(RunUntil([&] { return !toldText.empty(); }));
        EXPECT_FALSE(check(wnd)->IsSelected());
    });
    ASSERT_EQ(toldText.size(), 1u);
    EXPECT_NE(toldText[0].find("autostart"), std::string::npos) << toldText[0];
    if (was)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

// The mouse through its receiver is asked about with flag -1 and the
// receiver's release number, and not at all while it is out of reach.
class UpdateTargetsQtTest : public QtWindowFixture {
protected:
    void SetUp() override {
        m_plug = {sim::SimAttachment::MouseReceiver};
        QtWindowFixture::SetUp();
    }
};

TEST_F(UpdateTargetsQtTest, AMouseThroughItsReceiverCountsOnlyWhileItIsReached) {
    std::vector<UpdateTarget> targets = m_wnd->UpdateTargets();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(AppKey(targets[0]), "NOVIQ_1_VX11M17A_MS_-1");
    EXPECT_EQ(CurrentVersionText(targets[0]), "V0105");
    EXPECT_EQ(targets[1].typeCode, 0);
    ASSERT_TRUE(m_sim.SetWireless(sim::SimDevice::Mouse, false));
    ASSERT_TRUE(RunUntil([&] { return m_wnd->Devices().CountPresentTabs().second == 0; }));
    targets = m_wnd->UpdateTargets();
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].typeCode, 0);
}

} // namespace
} // namespace zorvek::core::test
