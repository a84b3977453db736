#pragma once

#include "ui/WindowImplBase.h"
#include "update/CHttpClient.h"
#include "update/UpdateCheck.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zorvek {
class CUpdateInfoListItemUI;
}

namespace zorvek::core {

// The settings window ("setwnd.xml", 630 x 500, a modal tool window): the
// interface language and the updates. Each opening asks the update server
// about every target (on a check thread), lists the answers, downloads the
// ticked items (on a download thread) and keeps a file only when its digest
// and signature verify; an application package then goes to the desktop's
// package installer, a firmware updater is started after the user
// confirmed it and reports through the installer report. Closing cancels
// the transfers and joins both threads (while something runs, the user is
// asked once). Workers reach the window only through posted tasks.
// User-interface thread, except where said.
class CSetWnd : public DuiLib::WindowImplBase {
public:
    static constexpr const char* kLayout = "setwnd.xml";
    static constexpr const char* kRowLayout = "XML\\CustomControlXML\\device_Update_list_item.xml";
    static constexpr int kWidth = 630;
    static constexpr int kHeight = 500;
    static constexpr int kRowHeight = 40;

    struct Hooks {
        // A question (language key); true when the user confirmed. Default: yes.
        std::function<bool(const char* key)> confirm;
        // A message the user must see (language key), and one whose text is
        // made here (it names a file).
        std::function<void(const char* key)> tell;
        std::function<void(const std::string& text)> tellText;
        // The user chose the language of index in the language list.
        std::function<void(int index)> languageSelected;
        // Nothing is left to update: the main window clears its update mark.
        std::function<void()> clearUpdateMark;
        // The check found something: the main window shows its update mark
        // (until 0xC16 clears it).
        std::function<void()> setUpdateMark;
    };
    struct Setup {
        std::vector<update::UpdateTarget> targets;
        update::UpdateConfig config;
        int language = 1; // index in the language list
        int scale = 96;
        // Where the window's top-right corner goes (screen pixels), below
        // the button that opened it; none: centred on the owner.
        std::optional<DuiLib::DuiPoint> topRight;
        Hooks hooks;
    };

    // Opens the window modally over owner; returns once it closed. Does
    // nothing while a settings window is open.
    static void Open(DuiLib::WindowImplBase* owner, Setup setup);
    // The open settings window, or null.
    static CSetWnd* GetOpen();

    explicit CSetWnd(Setup setup);
    ~CSetWnd() override;

    DuiLib::CDuiString GetSkinFile() override { return kLayout; }
    DuiLib::CDuiString GetWindowClassName() const override { return "SetWnd"; }
    void Notify(DuiLib::TNotifyUI& msg) override;
    DuiLib::LRESULT HandleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void OnFinalMessage() override { delete this; }

    // An installer's report: code 1 done, 2, 3 failed, 4 progress (value).
    void OnInstallerReport(int code, int value);
    // The close rule: while the check, a download or a firmware installer
    // runs, the user is asked once; then the transfers are cancelled, the
    // threads joined and the window closed. False when the user said no.
    bool RequestClose();
    // Closes unless something runs (a device changed: the list is stale).
    void CloseIfIdle();
    // Cancels, joins and closes without asking (the program hides or ends).
    void CloseNow();

    // State for tests.
    bool IsInitialised() const { return m_initialised; }
    int Status() const { return m_status; }
    int RowCount() const { return static_cast<int>(m_infos.size()); }
    CUpdateInfoListItemUI* Row(int index);
    const update::UpdateInfo& Info(int index) const {
        return m_infos.at(static_cast<std::size_t>(index));
    }
    bool Busy() const;
    // The install flag kept between openings: 1 while a firmware updater
    // runs, 0 after it reported success, -1 after a failure.
    static int InstallFlag();

private:
    void OnWindowInit();
    void FillLanguages();
    // "Start with the session": the check shows whether the autostart entry
    // is there; changing it writes or removes the entry (a failure is told
    // and the check shows the state again).
    void ShowAutostart();
    void OnAutostart(bool on);
    void AddRow(int index);
    void SetStatus(int status);
    void ShowRow(int index);
    void CheckWork();
    void DownloadWork(std::vector<update::UpdateInfo> infos);
    void OnCheckDone(int failures, int answered);
    void TellNoComponent();
    void OnUpdateOk();
    void OnTicksChanged();
    void OnDownloaded(int index, bool ok);
    void Install(int index);
    void Fail(int index);
    void SettleStatus();
    void StopWorkers();
    // Runs task on the user-interface thread while the window is open.
    void Post(std::function<void()> task);
    void Tell(const char* key);

    Setup m_setup;
    std::vector<update::UpdateInfo> m_infos;
    update::CCancel m_cancel;
    std::thread m_checkThread;
    std::thread m_downloadThread;
    std::atomic<bool> m_checking{false};
    std::atomic<bool> m_downloading{false};
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::string m_lastCheck;
    int m_status = -1;
    int m_current = -1; // the row whose firmware updater runs
    bool m_initialised = false;
    bool m_closing = false;
};

} // namespace zorvek::core
