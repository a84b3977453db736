/*
 * Handles notifications from a device page's recoil panel (CShootControlUI). Option changes switch
 * pages, guns, bullets or the caption, and losing focus saves the selected bullet. Clicks step
 * through bullets, reset, import or export a gun, or write to a mouse. Problems are shown as a
 * key's text with the detail in its first "%s". An empty outcome means the notification was left
 * alone. A started write marks the outcome's write as kResultPending, and its result reaches the
 * mouse later through TellWritten.
 */
#include "core/CRecoilCommands.h"

#include "core/CProfileCommands.h"
#include "core/EventRoutes.h"
#include "devices/CVanterUSBDevice.h"
#include "devices/mouse/CVanterMouseDevice.h"
#include "devices/recoil/CShootControlUI.h"
#include "link/LinkResult.h"
#include "ui/CMsgWnd.h"
#include "ui/COptionUI.h"
#include "ui/CResourceManager.h"
#include "ui/CTabLayoutUI.h"
#include "ui/CUiBackend.h"

namespace zorvek::core {

using profiles::ListResult;
using recoil::CShootControlUI;
namespace names = recoil::controls;

namespace {

constexpr const char* kPageSwitch = "macro_page_switch";
constexpr const char* kRefusedKey = "recoil_refused_text";
constexpr const char* kResetFailedKey = "recoil_reset_failed_text";
constexpr const char* kWriteRefusedKey = "recoil_write_refused_text";

std::string Text(const std::string& key) {
    return DuiLib::CResourceManager::GetInstance().GetText(key);
}

} // namespace

CRecoilCommands::CRecoilCommands(DuiLib::WindowImplBase* owner)
    : m_owner(owner), m_hooks(DialogHooks::Defaults(owner, &m_scale)) {}

void CRecoilCommands::SetHooks(Hooks hooks) {
    m_hooks.TakeSet(hooks);
}

std::string CRecoilCommands::DialogFilter() {
    // Same "Name|pattern|" form as the profile dialogs, with the single pattern "*.shoot".
    return std::string(kFilterText) + "|*.shoot|";
}

void CRecoilCommands::ShowProblem(const char* key, const std::string& detail) {
    m_hooks.showText(CProfileCommands::FormatText(Text(key), detail));
}

ControlOutcome CRecoilCommands::HandleNotify(DuiLib::TNotifyUI& msg, CVanterUSBDevice* device) {
    ControlOutcome outcome{true, std::nullopt};
    CShootControlUI* panel = device ? CShootControlUI::Of(*device) : nullptr;
    // Without a device, a panel or a sender, the empty outcome lets other handlers take the
    // notification.
    if (!panel || !msg.pSender)
        return {};
    const std::string name = msg.pSender->GetName();
    // Page, gun and bullet options are matched by their name's prefix, and they act with its
    // index.
    const IndexedName indexed = SplitIndexedName(name);
    auto* option = dynamic_cast<DuiLib::COptionUI*>(msg.pSender);
    // Only a selected option acts, so deselection notices from the other options of a group are
    // ignored.
    bool selected = option && option->IsSelected();
    const std::string& type = msg.sType;
    if (type == DuiLib::notify::kSelectChanged) {
        if (indexed.prefix == kPageOption && selected) {
            if (auto* pages = dynamic_cast<DuiLib::CTabLayoutUI*>(device->FindControl(kPageSwitch)))
                pages->SelectItem(indexed.index);
        } else if (indexed.prefix == names::kGunOption && selected) {
            panel->SelectGun(indexed.index);
            // After a gun change, the bullet view is shown again for the new gun with the selected
            // bullet.
            panel->ShowBullet(panel->SelectedGun(), panel->SelectedBullet());
        } else if (indexed.prefix == names::kBulletOption && selected) {
            panel->SelectBullet(indexed.index);
        } else if (name == names::kXCheck || name == names::kYCheck) {
            panel->ShowCaption(name == names::kXCheck ? names::kXCheck : names::kYCheck);
        }
        return outcome;
    }
    if (type == DuiLib::notify::kKillFocus) {
        // Any control of the panel losing focus saves the selected gun's selected bullet.
        ListResult result = panel->SaveBullet(panel->SelectedGun(), panel->SelectedBullet());
        if (result != ListResult::kDone)
            ShowProblem(kRefusedKey, profiles::ListResultText(result));
        return outcome;
    }
    if (type != DuiLib::notify::kClick)
        return {};
    if (name == names::kPrev || name == names::kNext) {
        // Next steps the bullet by +1 and previous by -1 from the selected one.
        panel->SelectBullet(panel->SelectedBullet() + (name == names::kNext ? 1 : -1));
    } else if (name == names::kReset) {
        if (panel->ResetGun() != ListResult::kDone)
            ShowProblem(kResetFailedKey, panel->Guns().Problem());
    } else if (name == names::kImport) {
        std::string path = m_hooks.openFile(DialogFilter());
        ListResult result = panel->ImportGun(path);
        // The guns list's own problem text is preferred, with the result's text used when that is
        // empty.
        if (result != ListResult::kDone)
            ShowProblem(kRefusedKey, path + ": " +
                                         (panel->Guns().Problem().empty()
                                              ? std::string(profiles::ListResultText(result))
                                              : panel->Guns().Problem()));
    } else if (name == names::kExport) {
        // Suggested file names count guns from 1: the gun at index 0 gives "gun_1.shoot".
        std::string file = "gun_" + std::to_string(panel->SelectedGun() + 1) + ".shoot";
        std::string path = m_hooks.saveFile(DialogFilter(), file);
        ListResult result = panel->ExportGun(path);
        if (result != ListResult::kDone)
            ShowProblem(kRefusedKey, path + ": " + profiles::ListResultText(result));
    } else if (name == names::kSave) {
        auto* mouse = dynamic_cast<CVanterMouseDevice*>(device);
        // A save on a device that is not a mouse is still claimed, with nothing written.
        if (!mouse)
            return outcome;
        // The window learns the write's outcome when it is over.
        RecoilWrite w =
            mouse->WriteShoot([mouse, name](int result) { mouse->TellWritten(name, result); });
        // A refused write shows its reason at once. Otherwise the outcome reports the write as
        // pending.
        if (w.refused)
            ShowProblem(kWriteRefusedKey, w.why);
        else
            outcome.write = link::kResultPending;
    }
    return outcome;
}

} // namespace zorvek::core
