/*
 * Drives the settings window: the language combo, the autostart check and the update list, whose
 * rows go from checking to offered, waiting, downloading, downloaded and then installing or
 * failed. Opening starts a check thread, and "update_OK_btn" starts a download thread over the
 * ticked rows. Both threads share m_cancel and change window state only through Post, which drops
 * a task once m_alive is reset or the window handle is gone. A verified download goes to Install:
 * an application package goes to the desktop, or a firmware updater starts and reports through
 * OnInstallerReport, keyed by m_current. g_open allows one window at a time, while g_installFlag
 * outlives each window.
 */
#include "core/CSetWnd.h"

#include "common/Log.h"
#include "common/Paths.h"
#include "core/CAutostart.h"
#include "core/MainMessages.h"
#include "lighting/DialogScale.h"
#include "profiles/CLanguageList.h"
#include "ui/CComboUI.h"
#include "ui/CDialogBuilder.h"
#include "ui/CListLabelElementUI.h"
#include "ui/CListUI.h"
#include "ui/COptionUI.h"
#include "ui/CResourceManager.h"
#include "ui/CTabLayoutUI.h"
#include "ui/CUiBackend.h"
#include "ui/CUpdateInfoListItemUI.h"
#include "update/Installers.h"
#include "update/LastCheckFile.h"
#include "update/NetModule.h"

#include <algorithm>

namespace zorvek::core {

using namespace DuiLib;
using namespace update;

namespace {

constexpr const char* kLog = "setwnd";
constexpr const char* kList = "update_list";
constexpr const char* kUpdateButton = "update_fw_and_ap";
constexpr const char* kTabs = "get_update_tab_layout";
constexpr const char* kLanguageCombo = "Language_combox_info";
constexpr const char* kAutostartCheck = "autostart_check";

// Set only after the dialog was created, and cleared when the modal loop returns or by the
// destructor.
CSetWnd* g_open = nullptr;
int g_installFlag = -1;

// Indexed by status. 0 is set at opening and shows the ring. 1 is set when something is offered, 2
// when every target failed, 3 while a transfer or installer runs, and 4 otherwise.
struct StatusLook {
    bool ring;
    const char* image;
    const char* textKey;
};

const StatusLook kStatus[] = {
    {true, "", "GetUpdateInfoText"},
    {false, "common/update/status_available.png", "HaveUpdateInfoText"},
    {false, "common/update/status_none.png", "NoUpdateInfoText"},
    {false, "common/update/status_busy.png", "ISUpdateINGText"},
    {false, "common/update/status_latest.png", "UpdateIsLastText"},
};

// Rows still handled by a worker thread. Busy also counts kRowInstalling.
bool Transferring(int state) {
    return state == kRowChecking || state == kRowWaiting || state == kRowDownloading;
}

} // namespace

void CSetWnd::Open(WindowImplBase* owner, Setup setup) {
    if (g_open) {
        ZLOG_DEBUG(kLog, "a settings window is open; request ignored");
        return;
    }
    // The scale is read before setup is moved into the window.
    const int scale = setup.scale;
    auto* wnd = new CSetWnd(std::move(setup));
    // A window that failed to create is deleted here and never registered in g_open.
    if (!lighting::CreateToolDialog(*wnd, owner, "  ", kWidth, kHeight)) {
        delete wnd;
        return;
    }
    g_open = wnd;
    lighting::ApplyDialogScale(wnd->m_pm, scale, kLog);
    // The window is moved so its right edge sits at the corner's x and its top at the corner's y.
    // For example, a 630-wide window with corner (1000, 80) spans x 370 to 1000.
    if (const std::optional<DuiPoint> corner = wnd->m_setup.topRight) {
        const DuiRect r = wnd->GetWindowRect();
        wnd->MoveWindow({corner->x - r.Width(), corner->y, corner->x, corner->y + r.Height()});
        wnd->ShowModal();
    } else {
        lighting::RunDialog(*wnd, 1);
    }
    g_open = nullptr;
}

CSetWnd* CSetWnd::GetOpen() {
    return g_open;
}

int CSetWnd::InstallFlag() {
    return g_installFlag;
}

CSetWnd::CSetWnd(Setup setup) : m_setup(std::move(setup)) {}

CSetWnd::~CSetWnd() {
    // Workers are joined before m_alive is reset, so no worker posts afterwards. Tasks already
    // queued find alive expired and do nothing.
    StopWorkers();
    m_alive.reset();
    if (g_open == this)
        g_open = nullptr;
}

// Only a weak reference is captured, so the task checks that m_alive still lives and the window
// handle is valid before touching this.
void CSetWnd::Post(std::function<void()> task) {
    std::weak_ptr<int> alive = m_alive;
    CUiBackend::Loop().Post([this, alive, task = std::move(task)] {
        if (!alive.expired() && IsWindow())
            task();
    });
}

void CSetWnd::Tell(const char* key) {
    if (m_setup.hooks.tell)
        m_setup.hooks.tell(key);
    else
        ZLOG_WARN(kLog, "%s", key);
}

CUpdateInfoListItemUI* CSetWnd::Row(int index) {
    // Returns null when the list is missing or the item is missing or of another type. Callers
    // check for null.
    auto* list = dynamic_cast<CListUI*>(m_pm.FindControl(kList));
    return list ? dynamic_cast<CUpdateInfoListItemUI*>(list->GetItemAt(index)) : nullptr;
}

// The flags are read first because the workers set them. kRowInstalling counts even though no
// thread of this window runs for it.
bool CSetWnd::Busy() const {
    if (m_checking || m_downloading)
        return true;
    return std::any_of(m_infos.begin(), m_infos.end(), [](const UpdateInfo& info) {
        return Transferring(info.state) || info.state == kRowInstalling;
    });
}

void CSetWnd::OnWindowInit() {
    // A missing last-check date is set to today and written, so status 4 has a date to show from
    // the first opening.
    m_lastCheck = ReadLastCheck(paths::UserDataDir());
    if (m_lastCheck.empty()) {
        m_lastCheck = TodayText();
        WriteLastCheck(paths::UserDataDir(), m_lastCheck);
    }
    FillLanguages();
    ShowAutostart();
    if (auto* tabs = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(kTabs)))
        tabs->SelectItem(0);
    // m_infos is sized first because RowCount reads it. A row that fails to build keeps its info,
    // and Row returns null for it.
    m_infos.resize(m_setup.targets.size());
    for (int i = 0; i < RowCount(); ++i)
        AddRow(i);
    SetStatus(0);
    m_initialised = true;
    // With no targets the check ends at once. OnCheckDone(0, 0) finds nothing offered and failures
    // 0 equal to RowCount 0, so the status becomes 2.
    if (m_setup.targets.empty()) {
        OnCheckDone(0, 0);
        return;
    }
    m_checking = true;
    // m_checking is set before the thread starts, so Busy is already true before the thread first
    // runs.
    m_checkThread = std::thread([this] { CheckWork(); });
}

void CSetWnd::ShowAutostart() {
    if (auto* check = dynamic_cast<COptionUI*>(m_pm.FindControl(kAutostartCheck)))
        check->Selected(CAutostart().IsEnabled(), false);
}

void CSetWnd::OnAutostart(bool on) {
    std::string error;
    // On failure the error is logged and shown, and the check is reloaded from the actual
    // autostart state.
    if (CAutostart().SetEnabled(on, error))
        return;
    ZLOG_WARN(kLog, "%s", error.c_str());
    if (m_setup.hooks.tellText)
        m_setup.hooks.tellText(error);
    ShowAutostart();
}

void CSetWnd::FillLanguages() {
    auto* combo = dynamic_cast<CComboUI*>(m_pm.FindControl(kLanguageCombo));
    if (!combo)
        return;
    const profiles::CLanguageList languages = profiles::CLanguageList::Installed();
    for (const profiles::LanguageEntry& entry : languages.Entries()) {
        auto* item = new CListLabelElementUI;
        item->SetResourceText(false);
        item->SetFixedHeight(28);
        item->SetText(entry.text);
        // An item the combo does not accept is deleted here.
        if (!combo->Add(item))
            delete item;
    }
    combo->SelectItem(m_setup.language, false, false);
}

// A row while its target is asked about: its name and installed version.
void CSetWnd::AddRow(int index) {
    auto* list = dynamic_cast<CListUI*>(m_pm.FindControl(kList));
    if (!list)
        return;
    CDialogBuilder builder;
    // The row layout is built with m_pm as its paint manager. On failure the builder's error is
    // logged and no row is added.
    auto* row = dynamic_cast<CUpdateInfoListItemUI*>(builder.Create(kRowLayout, nullptr, &m_pm));
    if (!row) {
        ZLOG_ERROR(kLog, "%s: %s", kRowLayout, builder.GetLastError().c_str());
        return;
    }
    row->SetFixedHeight(kRowHeight);
    list->Add(row);
    const UpdateTarget& target = m_setup.targets[static_cast<std::size_t>(index)];
    UpdateInfo& info = m_infos[static_cast<std::size_t>(index)];
    info.name = target.displayName;
    info.currentVersionText = CurrentVersionText(target);
    info.rowIndex = index;
    info.state = kRowChecking;
    ShowRow(index);
}

void CSetWnd::ShowRow(int index) {
    CUpdateInfoListItemUI* row = Row(index);
    if (!row)
        return;
    const UpdateInfo& info = m_infos[static_cast<std::size_t>(index)];
    row->SetName(info.name);
    row->SetOldRevision(info.currentVersionText);
    // A current row shows no new version, even if newVersionText still holds one.
    row->SetNewRevision(info.state == kRowCurrent ? "" : info.newVersionText);
    row->SetState(info.state);
    row->SetUserData(info.downloadPath);
}

void CSetWnd::SetStatus(int status) {
    // An out-of-range status is ignored and m_status stays unchanged.
    if (status < 0 || status > 4)
        return;
    m_status = status;
    const StatusLook& look = kStatus[status];
    if (CControlUI* ring = m_pm.FindControl("update_status_ring"))
        ring->SetVisible(look.ring);
    if (CControlUI* image = m_pm.FindControl("update_status_image")) {
        image->SetVisible(!look.ring);
        image->SetBkImage(look.image);
    }
    if (CControlUI* text = m_pm.FindControl("Update_Status_text")) {
        // Only status 4 looks up its text and appends the last-check date. The other statuses set
        // the key as it stands.
        if (status == 4)
            text->SetText(CResourceManager::GetInstance().GetText(look.textKey) + m_lastCheck);
        else
            text->SetText(look.textKey);
    }
    // Status 4 clears the main window's update mark and status 1 sets it. The other statuses leave
    // the mark alone.
    if (status == 4 && m_setup.hooks.clearUpdateMark)
        m_setup.hooks.clearUpdateMark();
    if (status == 1 && m_setup.hooks.setUpdateMark)
        m_setup.hooks.setUpdateMark();
}

// Check thread: one request per target, each result handed to the window.
void CSetWnd::CheckWork() {
    // Each result is built in a local UpdateInfo and posted as a copy, so m_infos is written only
    // on the user-interface thread.
    CHttpClient client;
    client.SetCancel(&m_cancel);
    int failures = 0, answered = 0;
    bool noComponent = false;
    for (std::size_t i = 0; i < m_setup.targets.size() && !m_cancel.IsCancelled(); ++i) {
        UpdateInfo info;
        info.rowIndex = static_cast<int>(i);
        CheckResult result = CheckUpdate(client, m_setup.config, m_setup.targets[i], info);
        if (result == CheckResult::kCancelled)
            break;
        // For example, three targets that answer no-server, answered and no-server give failures 2
        // and answered 1.
        failures += result == CheckResult::kNoServer;
        answered += result == CheckResult::kAnswered;
        noComponent = noComponent || client.GetHttpClientError() == HttpError::kNoComponent;
        Post([this, info] {
            m_infos[static_cast<std::size_t>(info.rowIndex)] = info;
            ShowRow(info.rowIndex);
        });
    }
    // After a cancel no done task is posted. A cancel comes only from StopWorkers, when the window
    // closes or is destroyed.
    if (!m_cancel.IsCancelled())
        Post([this, failures, answered] { OnCheckDone(failures, answered); });
    if (noComponent && !m_cancel.IsCancelled())
        Post([this] { TellNoComponent(); });
    // m_checking is cleared after the posts, so Busy stays true until this point.
    m_checking = false;
}

// The update component could not be loaded: the status says the server
// cannot be reached, the message says why.
void CSetWnd::TellNoComponent() {
    const std::string text =
        CResourceManager::GetInstance().GetText("update_component_failed_text") + " " +
        NetModuleError();
    ZLOG_WARN(kLog, "%s", text.c_str());
    if (m_setup.hooks.tellText)
        m_setup.hooks.tellText(text);
}

void CSetWnd::OnCheckDone(int failures, int answered) {
    // The date file is written only when at least one target answered.
    if (answered > 0)
        WriteLastCheck(paths::UserDataDir(), TodayText());
    bool offered = false;
    for (int i = 0; i < RowCount(); ++i) {
        UpdateInfo& info = m_infos[static_cast<std::size_t>(i)];
        // A row still checking got no answer and becomes current, so open is true exactly for rows
        // left in another state.
        if (info.state == kRowChecking)
            info.state = kRowCurrent;
        CUpdateInfoListItemUI* row = Row(i);
        ShowRow(i);
        const bool open = info.state != kRowCurrent && info.state != kRowChecking;
        if (row) {
            row->SetCheckEnabled(open);
            row->SetChecked(open, false);
        }
        offered = offered || open;
    }
    OnTicksChanged();
    // For example, with 3 rows and none offered, 3 failures give status 2 and 1 failure gives
    // status 4.
    SetStatus(offered ? 1 : failures == RowCount() ? 2 : 4);
}

void CSetWnd::OnTicksChanged() {
    bool ticked = false;
    for (int i = 0; i < RowCount(); ++i)
        if (CUpdateInfoListItemUI* row = Row(i); row && row->IsChecked())
            ticked = true;
    if (CControlUI* button = m_pm.FindControl(kUpdateButton)) {
        // The button is shown whenever a row is ticked, but is enabled only while no download
        // runs.
        button->SetEnabled(ticked && !m_downloading);
        button->SetVisible(ticked);
    }
}

// "update_OK_btn": the ticked rows wait for their download; the others
// cannot be ticked any more.
void CSetWnd::OnUpdateOk() {
    if (auto* tabs = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(kTabs)))
        tabs->SelectItem(0);
    // A press while downloading only switches the tab back.
    if (m_downloading)
        return;
    std::vector<int> rows;
    for (int i = 0; i < RowCount(); ++i) {
        CUpdateInfoListItemUI* row = Row(i);
        UpdateInfo& info = m_infos[static_cast<std::size_t>(i)];
        // Only offered or failed rows take part. Rows in other states are neither queued nor
        // disabled.
        if (!row ||
            (info.state != kRowOffered && info.state != kRowOffered2 && info.state != kRowFailed))
            continue;
        if (row->IsChecked()) {
            info.state = kRowWaiting;
            row->SetState(kRowWaiting);
            rows.push_back(i);
        } else {
            row->SetCheckEnabled(false);
        }
    }
    if (CControlUI* button = m_pm.FindControl(kUpdateButton))
        button->SetEnabled(false);
    if (rows.empty())
        return;
    // The earlier thread cleared m_downloading, so it is at its end. Joining it first is needed
    // because assigning to a joinable std::thread calls std::terminate.
    if (m_downloadThread.joinable())
        m_downloadThread.join(); // an earlier pass, over already
    m_downloading = true;
    // Copies of the waiting rows are handed over, so the thread never reads m_infos.
    std::vector<UpdateInfo> infos;
    for (int i : rows)
        infos.push_back(m_infos[static_cast<std::size_t>(i)]);
    m_downloadThread = std::thread([this, infos] { DownloadWork(infos); });
}

// Download thread: the waiting rows in list order.
void CSetWnd::DownloadWork(std::vector<UpdateInfo> infos) {
    CHttpClient client;
    client.SetCancel(&m_cancel);
    for (const UpdateInfo& info : infos) {
        if (m_cancel.IsCancelled())
            break;
        const int index = info.rowIndex;
        Post([this, index] {
            m_infos[static_cast<std::size_t>(index)].state = kRowDownloading;
            if (CUpdateInfoListItemUI* row = Row(index))
                row->SetState(kRowDownloading);
            SetStatus(3);
        });
        int shown = -1;
        // shown is captured by reference, and only a changed whole percentage is posted. For
        // example, 1500 of 4000 bytes gives 37, posted once however many callbacks report it.
        auto progress = [this, index, &shown](double total, double done) {
            // Without a total the percentage stays 0; the bytes still count
            // against the size bound.
            int percent = total > 0 ? static_cast<int>(done * 100 / total) : 0;
            if (percent == shown)
                return;
            shown = percent;
            Post([this, index, percent] {
                if (CUpdateInfoListItemUI* row = Row(index))
                    row->SetProgress(percent);
            });
        };
        Trust trust = DownloadVerified(client, m_setup.config, info, progress);
        // A cancelled transfer ends the loop without posting a result for its row.
        if (client.GetHttpClientError() == HttpError::kCancelled)
            break;
        Post([this, index, trust] { OnDownloaded(index, trust == Trust::kTrusted); });
    }
    // m_downloading is cleared before the settle task is posted, so the Busy check in SettleStatus
    // sees the download as over.
    m_downloading = false;
    Post([this] { SettleStatus(); });
}

void CSetWnd::OnDownloaded(int index, bool ok) {
    if (!ok) {
        Fail(index);
        return;
    }
    m_infos[static_cast<std::size_t>(index)].state = kRowDownloaded;
    if (CUpdateInfoListItemUI* row = Row(index))
        row->SetState(kRowDownloaded);
    // A verified download goes straight to Install on the user-interface thread.
    Install(index);
}

// A failed row shows state 8 and can be ticked for another try; it is not
// retried by itself.
void CSetWnd::Fail(int index) {
    UpdateInfo& info = m_infos[static_cast<std::size_t>(index)];
    info.state = kRowFailed;
    if (CUpdateInfoListItemUI* row = Row(index))
        row->SetState(kRowFailed);
    // Clearing m_current drops any later installer reports for this row.
    if (m_current == index)
        m_current = -1;
}

// A verified download: the application's package goes to the desktop; a
// firmware updater starts once the user confirmed it.
void CSetWnd::Install(int index) {
    const UpdateTarget& target = m_setup.targets[static_cast<std::size_t>(index)];
    UpdateInfo& info = m_infos[static_cast<std::size_t>(index)];
    const std::vector<PublicKey>& keys = m_setup.config.keys;
    CUpdateInfoListItemUI* row = Row(index);
    // Targets of type code 0 and infos with device id 1 take the desktop path; all others take the
    // firmware path.
    if (target.typeCode == 0 || info.deviceId == 1) {
        if (OpenWithDesktop(info.localFile, info.sha256, info.signature, keys) !=
            StartResult::kStarted) {
            Fail(index);
            Tell("update_failed_text");
            return;
        }
        // The desktop's installer has it; the row keeps its done mark.
        if (row)
            row->SetChecked(false, false);
        return;
    }
    // A missing confirm hook counts as yes. The window may be gone once the question returns, so
    // the next line stops then.
    const bool yes = !m_setup.hooks.confirm || m_setup.hooks.confirm("update_install_confirm_text");
    if (!IsWindow())
        return;
    if (!yes) {
        // A declined row goes back to offered and unticked, so it can be ticked again.
        info.state = kRowOffered;
        if (row) {
            row->SetState(kRowOffered);
            row->SetChecked(false, false);
        }
        return;
    }
    info.state = kRowInstalling;
    if (row)
        row->SetState(kRowInstalling);
    SetStatus(3);
    m_current = index;
    // The flag is set before the updater starts and goes back to -1 if the start fails.
    g_installFlag = 1;
    if (StartFirmwareUpdater(info.localFile, info.sha256, info.signature, keys) !=
        StartResult::kStarted) {
        g_installFlag = -1;
        Fail(index);
        Tell("update_failed_text");
    }
}

void CSetWnd::OnInstallerReport(int code, int value) {
    // Reports apply only to m_current. After success or code 3 it is -1, and later reports are
    // dropped.
    if (m_current < 0 || m_current >= RowCount())
        return;
    const int index = m_current;
    UpdateInfo& info = m_infos[static_cast<std::size_t>(index)];
    CUpdateInfoListItemUI* row = Row(index);
    switch (code) {
    case 1:
        info.currentVersionText = info.newVersionText;
        info.newVersionText.clear();
        info.state = kRowCurrent;
        ShowRow(index);
        if (row)
            row->SetChecked(false, true);
        g_installFlag = 0;
        m_current = -1;
        SettleStatus();
        break;
    case 2:
        // Code 2 fails the row only when the flag is -1, the only other value this file sets.
        if (g_installFlag != 0 && g_installFlag != 1)
            Fail(index);
        break;
    case 3:
        g_installFlag = -1;
        Fail(index);
        SettleStatus();
        break;
    case 4:
        // Progress is clamped, so a value of 130 shows as 100.
        if (row)
            row->SetProgress(std::clamp(value, 0, 100));
        break;
    default:
        break;
    }
}

// The window's status once transfers or an installer ended: updating while
// something runs, else offers while a row can still be updated, else up to
// date.
void CSetWnd::SettleStatus() {
    // While anything runs the status stays 3. Otherwise each row's tick is enabled exactly when
    // the row can be updated again.
    if (Busy()) {
        SetStatus(3);
        return;
    }
    bool open = false;
    for (int i = 0; i < RowCount(); ++i) {
        const int state = m_infos[static_cast<std::size_t>(i)].state;
        const bool retry = state == kRowOffered || state == kRowOffered2 || state == kRowFailed;
        if (CUpdateInfoListItemUI* row = Row(i))
            row->SetCheckEnabled(retry);
        open = open || retry;
    }
    OnTicksChanged();
    SetStatus(open ? 1 : 4);
}

bool CSetWnd::RequestClose() {
    // A second request while closing is a no-op that returns true.
    if (!IsWindow() || m_closing)
        return true;
    if (Busy() && m_setup.hooks.confirm && !m_setup.hooks.confirm("setwnd_close_confirm_text"))
        return false;
    // The window may have closed while the question was open, so it is checked again.
    if (!IsWindow())
        return true;
    m_closing = true;
    StopWorkers();
    Close(0);
    return true;
}

void CSetWnd::CloseIfIdle() {
    if (!Busy())
        RequestClose();
}

void CSetWnd::CloseNow() {
    if (!IsWindow() || m_closing)
        return;
    m_closing = true;
    StopWorkers();
    Close(0);
}

// Cancel comes first, so the workers, whose clients watch m_cancel, stop early and the joins can
// return.
void CSetWnd::StopWorkers() {
    m_cancel.Cancel();
    if (m_checkThread.joinable())
        m_checkThread.join();
    if (m_downloadThread.joinable())
        m_downloadThread.join();
}

void CSetWnd::Notify(TNotifyUI& msg) {
    // A null sender gives an empty name, which matches no control.
    const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
    if (msg.sType == notify::kWindowInit) {
        OnWindowInit();
    } else if (msg.sType == notify::kClick) {
        if (name == "closebtn" || name == "laterbtn") {
            RequestClose();
        } else if (name == "minbtn" || name == "maxbtn" || name == "restorebtn") {
            HandleSystemButton(name);
        } else if (name == kUpdateButton) {
            // The update button only switches the tab; the downloads start from "update_OK_btn".
            if (auto* tabs = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(kTabs)))
                tabs->SelectItem(1);
        } else if (name == "update_OK_btn") {
            OnUpdateOk();
        }
    } else if (msg.sType == notify::kSelectChanged && name == "check_name_select") {
        OnTicksChanged();
    } else if (msg.sType == notify::kSelectChanged && name == kAutostartCheck) {
        if (auto* check = dynamic_cast<COptionUI*>(msg.pSender))
            OnAutostart(check->IsSelected());
    } else if (msg.sType == notify::kItemSelect && name == kLanguageCombo) {
        auto* combo = dynamic_cast<CComboUI*>(msg.pSender);
        // A negative selection is not passed on.
        if (combo && combo->GetCurSel() >= 0 && m_setup.hooks.languageSelected)
            m_setup.hooks.languageSelected(combo->GetCurSel());
    }
}

LRESULT CSetWnd::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // A close from the system (the window manager, Escape) goes through the
    // close rule as the buttons do.
    if ((message == WM_CLOSE || (message == WM_SYSCOMMAND && wParam == SC_CLOSE)) && !m_closing) {
        RequestClose();
        return 0;
    }
    if (message == msg::kLanguageChanged) {
        // Only status 4 is redrawn, since only its text is looked up and joined with the date.
        if (m_status == 4)
            SetStatus(4); // the date follows in the new language
        return 0;
    }
    return WindowImplBase::HandleMessage(message, wParam, lParam);
}

} // namespace zorvek::core
