/*
 * Implements the recoil panel, a layout control that shows and edits one bullet of one gun held in
 * a RecoilGuns store. Selecting a gun or bullet marks the matching option controls and loads the
 * bullet's stored values into the checks and edits. Saving reads those controls back, stores them
 * and re-shows what was kept. Each child control is looked up by name and may be missing, and is
 * then skipped or read as 0 or unchecked.
 */
#include "devices/recoil/CShootControlUI.h"

#include "profiles/MacroEvents.h"
#include "ui/CDialogBuilder.h"
#include "ui/COptionUI.h"
#include "ui/CTabLayoutUI.h"

#include <algorithm>

namespace zorvek::recoil {

using namespace DuiLib;
using profiles::ListResult;
using profiles::RecoilGuns;
namespace names = controls;

namespace {

CControlUI* MakePanel() {
    return new CShootControlUI;
}

} // namespace

// Lets the dialog builder create this panel wherever a layout names kXmlTag.
void CShootControlUI::Register() {
    CDialogBuilder::RegisterControl(kXmlTag, &MakePanel);
}

// Gives null when the page has no panel control or it does not answer kInterface.
CShootControlUI* CShootControlUI::Of(CControlUI& page) {
    CControlUI* panel = page.FindControl(names::kPanel);
    return panel ? static_cast<CShootControlUI*>(panel->GetInterface(kInterface)) : nullptr;
}

void* CShootControlUI::GetInterface(const CDuiString& name) {
    if (name == kInterface)
        return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

// Must run before InitShootPanel and every other method that reaches m_guns, which is used without
// a null check. Calling it again replaces the store.
void CShootControlUI::SetFolders(const std::string& dataFolder, const std::string& defaultFolder) {
    m_guns = std::make_unique<RecoilGuns>(dataFolder, defaultFolder);
}

// The gun is set first because SelectBullet shows the bullet of the current gun. A negative
// m_bullet starts at bullet 0.
void CShootControlUI::InitShootPanel() {
    m_guns->EnsureFiles();
    SelectGun(0);
    SelectBullet(m_bullet < 0 ? 0 : m_bullet);
}

bool CShootControlUI::Checked(const char* check) {
    auto* option = dynamic_cast<COptionUI*>(Child(check));
    return option && option->IsSelected();
}

// A missing edit reads as 0. Every edit, not only the delay, is clamped to 0..kMaxDelay.
int CShootControlUI::EditNumber(const char* edit) {
    CControlUI* field = Child(edit);
    long value = field ? profiles::ParseDelayText(field->GetText()) : 0;
    return static_cast<int>(std::clamp<long>(value, 0, RecoilGuns::kMaxDelay));
}

void CShootControlUI::SelectGun(int gun) {
    m_gun = std::clamp(gun, 0, RecoilGuns::kGuns - 1);
    for (int g = 0; g < RecoilGuns::kGuns; ++g) {
        if (auto* option = dynamic_cast<COptionUI*>(Child(names::kGunOption + std::to_string(g))))
            option->Selected(g == m_gun, false);
    }
    if (auto* images = dynamic_cast<CTabLayoutUI*>(Child(names::kImages)))
        images->SelectItem(m_gun);
}

// The index text is 1-based, so bullet 0 shows "1".
void CShootControlUI::SelectBullet(int bullet) {
    m_bullet = std::clamp(bullet, 0, RecoilGuns::kBullets - 1);
    for (int b = 0; b < RecoilGuns::kBullets; ++b) {
        auto* option = dynamic_cast<COptionUI*>(Child(names::kBulletOption + std::to_string(b)));
        if (option)
            option->Selected(b == m_bullet, false);
    }
    if (CControlUI* index = Child(names::kIndex))
        index->SetText(std::to_string(m_bullet + 1));
    ShowBullet(m_gun, m_bullet);
}

// Only the x check reads left or right. Any other check reads up or down, by its current state.
void CShootControlUI::ShowCaption(const char* check) {
    auto* option = dynamic_cast<COptionUI*>(Child(check));
    if (!option)
        return;
    bool x = std::string(check) == names::kXCheck;
    bool on = option->IsSelected();
    option->SetText(x ? (on ? "mouse_move_to_left_text" : "mouse_move_to_right_text")
                      : (on ? "mouse_move_to_up_text" : "mouse_move_to_down_text"));
}

// The checks are set before ShowCaption because the captions are chosen from their state.
void CShootControlUI::ShowBullet(int gun, int bullet) {
    profiles::Bullet value = m_guns->ReadBullet(gun, bullet);
    if (auto* x = dynamic_cast<COptionUI*>(Child(names::kXCheck)))
        x->Selected(value.left, false);
    if (auto* y = dynamic_cast<COptionUI*>(Child(names::kYCheck)))
        y->Selected(value.up, false);
    ShowCaption(names::kXCheck);
    ShowCaption(names::kYCheck);
    if (CControlUI* edit = Child(names::kXEdit))
        edit->SetText(std::to_string(value.x));
    if (CControlUI* edit = Child(names::kYEdit))
        edit->SetText(std::to_string(value.y));
    if (CControlUI* edit = Child(names::kDelayEdit))
        edit->SetText(std::to_string(value.delay));
}

ListResult CShootControlUI::SaveBullet(int gun, int bullet) {
    profiles::Bullet value;
    value.x = EditNumber(names::kXEdit);
    value.y = EditNumber(names::kYEdit);
    value.delay = EditNumber(names::kDelayEdit);
    value.left = Checked(names::kXCheck);
    value.up = Checked(names::kYCheck);
    ListResult result = m_guns->SaveBullet(gun, bullet, value);
    ShowBullet(gun, bullet); // the values as kept (clamped)
    return result;
}

// An empty path returns kDone and leaves the store untouched. Otherwise the current bullet is
// re-shown, since the import may have changed it.
ListResult CShootControlUI::ImportGun(const std::string& path) {
    if (path.empty())
        return ListResult::kDone;
    ListResult result = m_guns->ImportGun(m_gun, path);
    SelectBullet(m_bullet);
    return result;
}

ListResult CShootControlUI::ExportGun(const std::string& path) {
    return path.empty() ? ListResult::kDone : m_guns->ExportGun(m_gun, path);
}

// Re-shows the current bullet as the reset left it.
ListResult CShootControlUI::ResetGun() {
    ListResult result = m_guns->ResetGun(m_gun);
    SelectBullet(m_bullet);
    return result;
}

} // namespace zorvek::recoil
