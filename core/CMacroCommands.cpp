#include "core/CMacroCommands.h"

#include "common/Log.h"
#include "core/CEvdevInputSource.h"
#include "core/CProfileCommands.h"
#include "devices/CDeviceProfileUI.h"
#include "devices/CVanterUSBDevice.h"
#include "devices/ProfileApply.h"
#include "devices/macro/CMacroControlUI.h"
#include "devices/macro/MacroControls.h"
#include "profiles/CMacroList.h"
#include "ui/CMenuWnd.h"
#include "ui/CMsgWnd.h"
#include "ui/CResourceManager.h"
#include "ui/CUiBackend.h"

namespace zorvek::core {

using macros::CMacroControlUI;
using profiles::DelayMode;
using profiles::ListResult;
using profiles::Placement;
namespace names = macros::controls;

namespace {

constexpr const char* kLog = "macros";
constexpr const char* kDeleteKey = "message_text_4";
constexpr const char* kDeleteUsedKey = "message_text_2";
constexpr const char* kFixedDelayKey = "message_text_31";
constexpr const char* kCaptureFailedKey = "macro_capture_failed_text";
constexpr const char* kRecordingEndedKey = "macro_recording_ended_text";
constexpr const char* kImportRefusedKey = "macro_import_refused_text";

// The menu's recording commands: delay mode (0: the record option decides
// between recorded and fixed delays) and placement.
struct MenuRecording {
    const char* name;
    int mode;
    Placement placement;
};
constexpr MenuRecording kMenuRecordings[] = {
    {"redio_previous_record_time", 0, Placement::Before},
    {"redio_previous_constant_time", 2, Placement::Before},
    {"redio_previous_ignore_time", 3, Placement::Before},
    {"redio_later_record_time", 0, Placement::After},
    {"redio_later_constant_time", 2, Placement::After},
    {"redio_later_ignore_time", 3, Placement::After},
    {"macro_action_edit", 3, Placement::Replace},
};

std::string ExportFileName(const std::string& name) {
    std::string file = name.empty() ? std::string("macro") : name;
    for (char& c : file)
        if (c == '/' || c == '\\')
            c = '_';
    return file + ".mac";
}

std::string Text(const std::string& key) {
    return DuiLib::CResourceManager::GetInstance().GetText(key);
}

} // namespace

CMacroCommands::CMacroCommands(DuiLib::WindowImplBase* owner, CKeyCapture& capture)
    : m_owner(owner), m_capture(capture) {
    SetDefaultHooks();
}

void CMacroCommands::SetDefaultHooks() {
    static_cast<DialogHooks&>(m_hooks) = DialogHooks::Defaults(m_owner, &m_scale);
    m_hooks.globalSource = [] { return std::make_unique<CEvdevInputSource>(); };
    m_hooks.showRowMenu = [this] {
        DuiLib::CMenuWnd::Show(m_owner, names::kRowMenu, DuiLib::CUiBackend::Get().CursorPos());
    };
}

void CMacroCommands::SetHooks(Hooks hooks) {
    m_hooks.TakeSet(hooks);
    TakeIfSet(m_hooks.showRowMenu, hooks.showRowMenu);
    TakeIfSet(m_hooks.globalSource, hooks.globalSource);
}

std::string CMacroCommands::DialogFilter() {
    return std::string(kFilterText) + "|*.mac|";
}

CMacroControlUI* CMacroCommands::PanelOf(CVanterUSBDevice& device) {
    return CMacroControlUI::Of(device);
}

void CMacroCommands::ShowResult(ListResult result, const std::string& path) {
    if (result == ListResult::kDone || result == ListResult::kBlankName ||
        result == ListResult::kNoSelection)
        return;
    ZLOG_WARN(kLog, "macro operation: %s %s", profiles::ListResultText(result), path.c_str());
    const char* key = profiles::ListResultKey(result);
    bool aboutFile = result == ListResult::kBadFile || result == ListResult::kUnreadable ||
                     result == ListResult::kNotRegular || result == ListResult::kTooLarge ||
                     result == ListResult::kWriteFailed;
    if (!aboutFile || path.empty())
        m_hooks.showKey(key);
    else
        m_hooks.showText(Text(key) + "\n" + path);
}

void CMacroCommands::RefreshNames(CVanterUSBDevice& device) {
    device.LoadNameLists();
    device.RefreshKeyList();
}

void CMacroCommands::HandleNotify(DuiLib::TNotifyUI& msg, CVanterUSBDevice* device) {
    CMacroControlUI* panel = device ? PanelOf(*device) : nullptr;
    if (!panel || !msg.pSender)
        return;
    const std::string name = msg.pSender->GetName();
    if (msg.sType == DuiLib::notify::kItemSelect && name == names::kNameList) {
        if (!panel->IsRecording())
            ShowResult(panel->SelectMacro(), panel->List().FailedPath());
        return;
    }
    if (msg.sType == DuiLib::notify::kItemClick && name == names::kRow) {
        if (!panel->IsRecording() && m_hooks.showRowMenu)
            m_hooks.showRowMenu();
        return;
    }
    if (panel->HandleEditorNotify(msg))
        return;
    if (msg.sType == DuiLib::notify::kClick)
        OnClick(name, *panel, *device);
}

void CMacroCommands::OnClick(const std::string& name, CMacroControlUI& panel,
                             CVanterUSBDevice& device) {
    if (name == names::kStopButton) {
        StopRecording();
        return;
    }
    if (panel.IsRecording())
        return;
    if (name == names::kStartButton) {
        StartRecording(device, panel.FixedDelayChosen() ? DelayMode::Constant : DelayMode::Record,
                       Placement::Append);
    } else if (name == names::kAddButton) {
        ListResult result = panel.AddMacro();
        ShowResult(result, panel.List().FailedPath());
        if (result == ListResult::kDone)
            RefreshNames(device);
    } else if (name == names::kDeleteButton) {
        Delete(panel, device);
    } else if (name == names::kRenameButton) {
        ListResult result = panel.RenameMacro();
        ShowResult(result, panel.List().FailedPath());
        if (result == ListResult::kDone)
            RefreshNames(device);
    } else if (name == names::kSaveButton) {
        ShowResult(panel.SaveMacro(), panel.List().FailedPath());
    } else if (name == names::kCancelButton) {
        ShowResult(panel.CancelMacroEdit(), panel.List().FailedPath());
    } else if (name == names::kImportButton) {
        Import(panel, device);
    } else if (name == names::kExportButton) {
        Export(panel);
    }
}

bool CMacroCommands::OnMenuCommand(const std::string& name, CVanterUSBDevice* device) {
    CMacroControlUI* panel = device ? PanelOf(*device) : nullptr;
    if (!panel)
        return false;
    for (const MenuRecording& r : kMenuRecordings) {
        if (name != r.name)
            continue;
        DelayMode mode = r.mode == 0
                             ? (panel->FixedDelayChosen() ? DelayMode::Constant : DelayMode::Record)
                             : static_cast<DelayMode>(r.mode);
        if (!panel->IsRecording())
            StartRecording(*device, mode, r.placement);
        return true;
    }
    return !panel->IsRecording() && panel->MenuInsert(name);
}

void CMacroCommands::StartRecording(CVanterUSBDevice& device, DelayMode mode, Placement placement) {
    CMacroControlUI* panel = PanelOf(device);
    if (!panel || panel->GetSelectedMacro() < 0 || !m_owner)
        return;
    StopRecording();
    if (mode == DelayMode::Constant && panel->ReadFixedDelay())
        m_hooks.showKey(kFixedDelayKey);
    m_capture.SetGlobalSource(panel->GlobalCaptureChosen() ? m_hooks.globalSource() : nullptr);
    panel->BeginRecording(mode, placement, CKeyCapture::NowMs());
    m_recordingPanel = panel;
    std::string why = m_capture.BeginRecording(
        *m_owner, panel->StopButton(),
        [this, panel](const profiles::CapturedInput& input) {
            // A replacement takes one key or button, then the recording ends.
            if (panel->RecordInput(input) &&
                panel->Editor().Where() == profiles::Placement::Replace)
                m_capture.EndRecording(CKeyCapture::EndReason::Stopped);
        },
        [this, panel](CKeyCapture::EndReason reason) {
            panel->EndRecording();
            if (m_recordingPanel == panel)
                m_recordingPanel = nullptr;
            if (reason == CKeyCapture::EndReason::TimeLimit ||
                reason == CKeyCapture::EndReason::SourceFailed)
                m_hooks.showKey(kRecordingEndedKey);
        });
    if (why.empty())
        return;
    // Nothing records: the panel is idle again and the user learns why.
    ZLOG_WARN(kLog, "recording could not start: %s", why.c_str());
    panel->EndRecording();
    m_recordingPanel = nullptr;
    m_hooks.showText(CProfileCommands::FormatText(Text(kCaptureFailedKey), why));
}

void CMacroCommands::StopRecording() {
    if (m_capture.IsRecording())
        m_capture.EndRecording(CKeyCapture::EndReason::Stopped);
    if (m_recordingPanel) {
        m_recordingPanel->EndRecording();
        m_recordingPanel = nullptr;
    }
}

// Deleting asks first; a macro that a key of the current profile plays asks
// again. Every other profile of the device is rewired in its file, the
// current one in the device, whose macros and key table are written again.
void CMacroCommands::Delete(CMacroControlUI& panel, CVanterUSBDevice& device) {
    int m = panel.GetSelectedMacro();
    profiles::CBasicProfiledata* data = device.ProfileData();
    if (m < 0 || !data)
        return;
    if (!m_hooks.confirm(kDeleteKey))
        return;
    if (profiles::CMacroList::UsesMacro(device.GetStoredKeys(), m) &&
        !m_hooks.confirm(kDeleteUsedKey))
        return;
    std::vector<std::string> others;
    if (CDeviceProfileUI* profiles = CProfileCommands::PanelOf(device)) {
        for (int i = 0; i < profiles->GetProfileCount(); ++i) {
            if (i != profiles->GetSelectedIndex())
                others.push_back(profiles->GetProfilePathAt(i));
        }
    }
    ListResult result = panel.List().DeleteMacro(m, others, *data);
    if (result != ListResult::kDone) {
        ShowResult(result, panel.List().FailedPath());
        return;
    }
    panel.AfterDelete();
    device.LoadProfile();
    RefreshNames(device);
    device.RefreshPage();
    WriteMacrosAndKeys(device, false, [this](const ApplyOutcome& outcome) {
        if (*outcome.messageKey)
            m_hooks.showText(
                CProfileCommands::FormatNumber(Text(outcome.messageKey), outcome.messageValue));
    });
}

void CMacroCommands::Import(CMacroControlUI& panel, CVanterUSBDevice& device) {
    if (static_cast<int>(panel.List().Entries().size()) >= profiles::CMacroList::kMaxMacros) {
        ShowResult(ListResult::kLimit);
        return;
    }
    std::string path = m_hooks.openFile(DialogFilter());
    if (path.empty())
        return;
    ListResult result = panel.ImportMacro(path);
    if (result == ListResult::kBadFile && !panel.List().ImportProblem().empty()) {
        // Nothing was added: the user learns what is wrong with the file.
        m_hooks.showText(CProfileCommands::FormatText(Text(kImportRefusedKey),
                                                      path + ": " + panel.List().ImportProblem()));
        return;
    }
    ShowResult(result, panel.List().FailedPath());
    if (result == ListResult::kDone)
        RefreshNames(device);
}

void CMacroCommands::Export(CMacroControlUI& panel) {
    int index = panel.GetSelectedMacro();
    if (index < 0)
        return;
    std::string path = m_hooks.saveFile(
        DialogFilter(), ExportFileName(panel.List().Entries()[static_cast<size_t>(index)].name));
    if (path.empty())
        return;
    ShowResult(panel.ExportMacro(path), panel.List().FailedPath());
}

} // namespace zorvek::core
