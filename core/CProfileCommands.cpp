/*
 * Turns notifications from a device page's profile controls into list operations on its
 * CDeviceProfileUI panel, asking for confirmation and showing refusals through m_hooks.
 * HandleNotify sends combo selections to OnComboChanged and clicks to OnClick. OnClick finds the
 * panel, applies any pending selection first and then runs the matching command. A combo change
 * records the device in m_pending and restarts the apply timer. When the timer fires, OnApplyTimer
 * calls ApplySelection, which flushes the shared profile store, selects the profile, sets the
 * device's profile id and applies it, showing the outcome once the writes are over.
 */
#include "core/CProfileCommands.h"

#include "common/JsonFile.h"
#include "common/Log.h"
#include "common/Paths.h"
#include "core/CDeviceNotices.h"
#include "core/MainMessages.h"
#include "core/MessageFormat.h"
#include "devices/CDeviceProfileUI.h"
#include "devices/CVanterUSBDevice.h"
#include "link/LinkResult.h"
#include "profiles/ProfileStore.h"
#include "ui/CMsgWnd.h"
#include "ui/CResourceManager.h"
#include "ui/CUiBackend.h"
#include "ui/WindowImplBase.h"

namespace zorvek::core {

using profiles::ListResult;

namespace {

constexpr const char* kLog = "profiles";
constexpr const char* kPanelName = "DeviceProfileItem";
constexpr const char* kCombo = "device_profile_combo";
constexpr const char* kNameInUseKey = "message_text_5";
constexpr const char* kBlankNameKey = "message_text_25";
constexpr const char* kMacrosTooLongKey = "message_text_16";
constexpr const char* kLastProfileKey = "data_last_profile_text";
constexpr const char* kNotAProfileKey = "message_profile_bad_file";
constexpr const char* kNameEdit = "device_profile_name_edit";
constexpr const char* kSaveName = "device_profile_edit_save_btn";

// A file name for the export dialog from a profile name: no folder parts.
std::string ExportFileName(const std::string& name) {
    // An empty name becomes "profile", and slashes of either kind become '_' so the name cannot
    // point into a folder: "a/b" gives "a_b.json".
    std::string file = name.empty() ? std::string("profile") : name;
    for (char& c : file)
        if (c == '/' || c == '\\')
            c = '_';
    return file + ".json";
}

// The names OnClick accepts. Any other name makes it return false, and HandleNotify without a
// device still claims clicks of these names.
constexpr const char* kButtons[] = {
    "device_add_btn",
    "device_sub_btn",
    "device_copy_btn",
    "device_import_btn",
    "device_export_btn",
    "device_reset_btn",
    "device_profile_edit_save_btn",
    "profile_fun_spread_btn",
};

bool IsProfileButton(const std::string& name) {
    for (const char* button : kButtons)
        if (name == button)
            return true;
    return false;
}

} // namespace

CProfileCommands::CProfileCommands(DuiLib::WindowImplBase* owner) : m_owner(owner) {
    SetDefaultHooks();
}

void CProfileCommands::SetDefaultHooks() {
    // Assigns only the DialogHooks base of m_hooks, so the two timer hooks are set separately
    // below. The defaults receive the address of m_scale rather than its current value.
    static_cast<DialogHooks&>(m_hooks) = DialogHooks::Defaults(m_owner, &m_scale);
    m_hooks.startApplyTimer = [this](int ms) {
        // Without an owner window the default timer hooks do nothing, so a pending selection is
        // applied only when OnApplyTimer or FlushApply is called some other way.
        if (m_owner)
            m_owner->GetPaintManager().SetTimer(m_owner->GetPaintManager().GetRoot(),
                                                msg::kTimerProfile, ms);
    };
    m_hooks.stopApplyTimer = [this] {
        if (m_owner)
            m_owner->GetPaintManager().KillTimer(m_owner->GetPaintManager().GetRoot(),
                                                 msg::kTimerProfile);
    };
}

void CProfileCommands::SetHooks(Hooks hooks) {
    // Per the header, empty members of hooks leave the current ones in place. That includes the
    // timer hooks, through TakeIfSet.
    m_hooks.TakeSet(hooks);
    TakeIfSet(m_hooks.startApplyTimer, hooks.startApplyTimer);
    TakeIfSet(m_hooks.stopApplyTimer, hooks.stopApplyTimer);
}

// ------------------------------------------------------------- helpers

CDeviceProfileUI* CProfileCommands::PanelOf(CVanterUSBDevice& device) {
    // Null both when the page has no such control and when the control is not a CDeviceProfileUI.
    return dynamic_cast<CDeviceProfileUI*>(device.FindControl(kPanelName));
}

std::string CProfileCommands::SelectedName(CDeviceProfileUI& panel) {
    // A selection of -1, or one past the list's end, yields an empty name. Export then turns that
    // into "profile.json".
    int index = panel.GetSelectedIndex();
    const auto& entries = panel.List().Entries();
    return index >= 0 && index < static_cast<int>(entries.size())
               ? entries[static_cast<size_t>(index)].name
               : std::string();
}

std::string CProfileCommands::FormatNumber(const std::string& text, int value) {
    return FormatWith(text, 'd', {std::to_string(value)});
}

std::string CProfileCommands::FormatText(const std::string& text, const std::string& value) {
    return FormatWith(text, 's', {value});
}

std::string CProfileCommands::DialogFilter() {
    // The pattern is a ';'-separated list; the toolkit separates by spaces.
    std::string patterns;
    std::string piece;
    // Splits kFilterPattern at ';' and drops empty pieces. "*.json;" gives the piece "*.json" at
    // the ';', and nothing more at the terminator, so the result is "Profile
    // Files(*.json)|*.json|". A pattern "*.a;*.b" would give "*.a *.b".
    for (const char* p = kFilterPattern;; ++p) {
        if (*p == ';' || *p == '\0') {
            if (!piece.empty())
                patterns += (patterns.empty() ? "" : " ") + piece;
            piece.clear();
            if (*p == '\0')
                break;
        } else {
            piece += *p;
        }
    }
    return std::string(kFilterText) + "|" + patterns + "|";
}

void CProfileCommands::ShowListRefusal(ListResult result, const std::string& path) {
    // kDone shows and logs nothing, so callers pass every result here unchecked.
    if (result == ListResult::kDone)
        return;
    ZLOG_WARN(kLog, "profile operation: %s %s", profiles::ListResultText(result), path.c_str());
    // Only these file-related refusals add the path, on a second line, to the key's text. Other
    // refusals, or an empty path, show the key's text alone.
    bool aboutFile = result == ListResult::kBadFile || result == ListResult::kUnreadable ||
                     result == ListResult::kNotRegular || result == ListResult::kTooLarge ||
                     result == ListResult::kWriteFailed;
    const char* key = profiles::ListResultKey(result);
    if (!aboutFile || path.empty()) {
        m_hooks.showKey(key);
        return;
    }
    m_hooks.showText(DuiLib::CResourceManager::GetInstance().GetText(key) + "\n" + path);
}

void CProfileCommands::ShowLoadReport(CVanterUSBDevice& device) {
    CDeviceProfileUI* panel = PanelOf(device);
    if (!panel)
        return;
    // The notices are shown first, each with its subject substituted into the first "%s" of its
    // text. The list's own result comes last.
    CDeviceProfileUI::LoadReport report = panel->TakeLoadReport();
    auto& texts = DuiLib::CResourceManager::GetInstance();
    for (const profiles::ListNotice& notice : report.notices)
        m_hooks.showText(
            FormatText(texts.GetText(profiles::NoticeKey(notice.kind)), notice.subject));
    ShowListRefusal(report.result, report.path);
}

// One message per apply, the first of: the profile's file cannot be read
// (nothing written), the settings not written, the key table not written,
// the macros' message (as zorvekctl apply reports it).
void CProfileCommands::ShowOutcome(const ApplyOutcome& outcome, CDeviceProfileUI& panel) {
    if (outcome.refusal != ListResult::kDone) {
        ShowListRefusal(outcome.refusal, outcome.refusedPath);
        return;
    }
    // The key table's result counts only when the key table was written at all.
    bool keysFailed = outcome.keysWritten && outcome.keysResult != link::kResultOk;
    if (outcome.paramsResult != link::kResultOk || keysFailed) {
        // If the settings were written, the failure must be the key table's, so its result is
        // reported with keys true. Otherwise the settings' result is reported, even when the keys
        // also failed.
        bool keys = outcome.paramsResult == link::kResultOk;
        m_hooks.showText(CDeviceNotices::ApplyFailureText(
            keys ? outcome.keysResult : outcome.paramsResult, keys, SelectedName(panel)));
        return;
    }
    std::string key = outcome.messageKey;
    if (key.empty())
        return;
    // This text carries a "%d" that gets messageValue. Every other key is shown as its text
    // unchanged.
    if (key == kMacrosTooLongKey) {
        std::string text = DuiLib::CResourceManager::GetInstance().GetText(key);
        m_hooks.showText(FormatNumber(text, outcome.messageValue));
        return;
    }
    m_hooks.showKey(key);
}

// ------------------------------------------------------------- dispatch

bool CProfileCommands::HandleNotify(const DuiLib::TNotifyUI& msg, CVanterUSBDevice* device) {
    if (!msg.pSender)
        return false;
    const std::string& name = msg.pSender->GetName();
    // A combo selection is claimed even without a device, and is then dropped.
    if (msg.sType == DuiLib::notify::kItemSelect) {
        if (name != kCombo)
            return false;
        if (device)
            OnComboChanged(*device);
        return true;
    }
    // Enter in the name edit renames, as the save button does.
    if (msg.sType == DuiLib::notify::kReturn && name == kNameEdit)
        return !device || OnClick(kSaveName, *device);
    if (msg.sType != DuiLib::notify::kClick)
        return false;
    // Without a device only profile-button clicks are claimed, and nothing is done for them.
    if (!device)
        return IsProfileButton(name);
    return OnClick(name, *device);
}

bool CProfileCommands::OnClick(const std::string& name, CVanterUSBDevice& device) {
    struct Action {
        const char* name;
        void (CProfileCommands::*run)(CDeviceProfileUI&);
    };
    static const Action kActions[] = {
        {"device_copy_btn", &CProfileCommands::Copy},
        {"device_import_btn", &CProfileCommands::Import},
        {"device_export_btn", &CProfileCommands::Export},
        {kSaveName, &CProfileCommands::SaveName},
    };
    // Other names return false, so the window can route them elsewhere.
    if (!IsProfileButton(name))
        return false;
    const Action* action = nullptr;
    // Four commands need only the panel. Add, delete and reset also take the device.
    for (const Action& a : kActions)
        if (name == a.name)
            action = &a;
    CDeviceProfileUI* panel = PanelOf(device);
    // A profile button on a page without a panel is still claimed, with nothing done.
    if (!panel)
        return true;
    // The menu toggle comes before FlushApply, so opening the menu does not apply a waiting
    // selection.
    if (name == "profile_fun_spread_btn") {
        panel->SetProfileMenuVisible(!panel->IsProfileMenuVisible());
        return true;
    }
    // A selection still waiting for its timer is the one the user sees:
    // apply it first, so the command acts on the profile the device holds.
    FlushApply();
    // Of the kButtons names left over here, only "device_reset_btn" reaches the final else.
    if (action)
        (this->*action->run)(*panel);
    else if (name == "device_add_btn")
        Add(*panel, device);
    else if (name == "device_sub_btn")
        Delete(*panel, device);
    else
        Reset(*panel, device);
    return true;
}

// ------------------------------------------------------------- commands

// The new profile is the one the combo shows and the device works on (the
// list file already names it the selected one).
void CProfileCommands::Add(CDeviceProfileUI& panel, CVanterUSBDevice& device) {
    if (!ConfirmAndRun(
            "message_text_27", [&panel] { return panel.AddProfile(); }, panel))
        return;
    // Selects the last entry without applying it (false). ApplySelection then selects it again and
    // writes it to the device.
    panel.SelectProfile(static_cast<int>(panel.List().Entries().size()) - 1, false);
    ApplySelection(device);
}

bool CProfileCommands::ConfirmAndRun(const char* key, const std::function<ListResult()>& run,
                                     CDeviceProfileUI& panel) {
    // A declined confirmation runs nothing and returns false.
    if (!m_hooks.confirm(key))
        return false;
    ListResult result = run();
    // The path is read from the list after the operation, so it names the file that operation
    // failed on.
    ShowListRefusal(result, panel.List().FailedPath());
    return result == ListResult::kDone;
}

void CProfileCommands::Copy(CDeviceProfileUI& panel) {
    // A copy leaves the device's current profile unchanged, so nothing is applied afterwards.
    if (m_hooks.confirm("message_text_26"))
        ShowListRefusal(panel.CopyProfile(), panel.List().FailedPath());
}

void CProfileCommands::Delete(CDeviceProfileUI& panel, CVanterUSBDevice& device) {
    // The last profile stays: say so rather than ask to delete it.
    if (panel.List().Entries().size() <= 1) {
        m_hooks.showKey(kLastProfileKey);
        return;
    }
    if (!m_hooks.confirm("message_text_29"))
        return;
    // kLastEntry and kNoSelection are dropped without a message, because the size check above
    // already covers the usual last-profile case. Every other refusal is shown.
    ListResult result = panel.DeleteProfile();
    if (result == ListResult::kDone) {
        // The device leaves the deleted profile for the one now selected.
        ApplySelection(device);
    } else if (result != ListResult::kLastEntry && result != ListResult::kNoSelection) {
        ShowListRefusal(result, panel.List().FailedPath());
    }
}

void CProfileCommands::Import(CDeviceProfileUI& panel) {
    // Import works on the selected profile, so without a selection no dialog opens.
    if (panel.GetSelectedIndex() < 0)
        return;
    std::string path = m_hooks.openFile(DialogFilter());
    // An empty path means the dialog was cancelled.
    if (path.empty())
        return;
    ListResult result = panel.ImportProfile(path);
    if (result == ListResult::kBadFile) {
        // A file without a profile's name and identifier adds nothing.
        ZLOG_INFO(kLog, "not a profile file: %s", path.c_str());
        m_hooks.showKey(kNotAProfileKey);
        return;
    }
    ShowListRefusal(result, panel.List().FailedPath());
}

void CProfileCommands::Export(CDeviceProfileUI& panel) {
    int index = panel.GetSelectedIndex();
    if (index < 0)
        return;
    // The suggested file name comes from the selected profile's name, passed through
    // ExportFileName.
    std::string path = m_hooks.saveFile(DialogFilter(), ExportFileName(SelectedName(panel)));
    if (path.empty())
        return;
    ShowListRefusal(panel.ExportProfile(path), panel.List().FailedPath());
}

void CProfileCommands::Reset(CDeviceProfileUI& panel, CVanterUSBDevice& device) {
    // Without a default profile nothing is replaced, and nothing else goes.
    if (!ConfirmAndRun(
            "message_text_22", [&panel] { return panel.ResetProfile(); }, panel))
        return;
    // Only this device's profile goes back to its default: the colour
    // favourites and the music styles are everybody's and stay.
    device.SetProfileId(panel.GetCurrentProfileId());
    ApplyAndShow(device);
}

void CProfileCommands::ApplyAndShow(CVanterUSBDevice& device, ApplyDone then) {
    // The callback runs once the writes are over. ShowOutcome shows the message first, and then
    // the caller's continuation gets the same outcome.
    ApplyProfile(device, [this, &device, then = std::move(then)](const ApplyOutcome& outcome) {
        // The panel is looked up again: the page may have changed meanwhile.
        if (CDeviceProfileUI* panel = PanelOf(device))
            ShowOutcome(outcome, *panel);
        if (then)
            then(outcome);
    });
}

void CProfileCommands::SaveName(CDeviceProfileUI& panel) {
    // An empty edit does nothing. Names that RenameProfile judges blank get their own message
    // instead.
    std::string name = panel.GetNameEditText();
    if (name.empty())
        return;
    ListResult refusal = ListResult::kDone;
    // refusal matters only for kRenameFailed, where it picks the message and the file.
    int result = panel.RenameProfile(name, &refusal);
    if (result == CDeviceProfileUI::kRenameInUse)
        m_hooks.showKey(kNameInUseKey);
    else if (result == CDeviceProfileUI::kRenameBlank)
        m_hooks.showKey(kBlankNameKey);
    else if (result == CDeviceProfileUI::kRenameFailed)
        ShowListRefusal(refusal, panel.List().FailedPath());
}

// ------------------------------------------------------------- applying

void CProfileCommands::OnComboChanged(CVanterUSBDevice& device) {
    // Only one device waits at a time. If a change on device A is followed by one on device B, A's
    // selection is applied at once. Changes on the same device only restart the timer: changes at
    // 0 and 300 ms give one apply at 700 ms.
    if (m_pending && m_pending != &device)
        FlushApply();
    m_pending = &device;
    m_hooks.startApplyTimer(kApplyDelayMs);
}

void CProfileCommands::OnApplyTimer() {
    // The timer is stopped here, so it fires once per start.
    m_hooks.stopApplyTimer();
    CVanterUSBDevice* device = m_pending;
    // Cleared before applying, so a FlushApply reached during the apply finds nothing pending.
    m_pending = nullptr;
    if (device)
        ApplySelection(*device);
}

void CProfileCommands::FlushApply() {
    if (m_pending)
        OnApplyTimer();
}

void CProfileCommands::CancelApply(const CVanterUSBDevice* device) {
    // A null device cancels whatever is pending. Another device's pending apply is left running.
    if (!m_pending || (device && device != m_pending))
        return;
    m_hooks.stopApplyTimer();
    m_pending = nullptr;
}

void CProfileCommands::ApplySelection(CVanterUSBDevice& device, ApplyDone then) {
    CDeviceProfileUI* panel = PanelOf(device);
    if (!panel)
        return;
    int index = panel->GetSelectedIndex();
    if (index < 0)
        return;
    // The profile left behind is on disk before the switch.
    profiles::ProfileStore::Shared().FlushAll();
    // If the selection is refused, the device keeps its old profile id and nothing is written.
    ListResult result = panel->SelectProfile(index, false);
    if (result != ListResult::kDone) {
        ZLOG_WARN(kLog, "selecting profile %d: %s", index, profiles::ListResultText(result));
        ShowListRefusal(result, panel->List().FailedPath());
        return;
    }
    device.SetProfileId(panel->GetCurrentProfileId());
    ApplyAndShow(device, std::move(then));
}

ListResult CProfileCommands::ChangeLanguage(CVanterUSBDevice& device, int from, int to) {
    CDeviceProfileUI* panel = PanelOf(device);
    // Without a panel there is no list to change, and the result is reported as kNoSelection.
    if (!panel)
        return ListResult::kNoSelection;
    return panel->ChangeLanguage(from, to);
}

} // namespace zorvek::core
