/*
 * A DuiLib horizontal-layout panel that shows a profile list on screen: a combo box of profile
 * names, a name edit, a profile menu with its spread button, and function tabs chosen by device
 * kind. Every operation goes to m_list first. The panel copies the change into the combo and the
 * edit only when the list reports kDone, which keeps combo item i matched to list entry i. The
 * setters pass the kind, folders and language to the list, so they belong before InitProfileList.
 * InitProfileList fills the combo, restores the saved selection and stores a load report that
 * TakeLoadReport hands out once.
 */
#include "devices/CDeviceProfileUI.h"

#include "common/Log.h"
#include "profiles/CLanguageList.h"
#include "profiles/DefaultNames.h"
#include "ui/CButtonUI.h"
#include "ui/CComboUI.h"
#include "ui/CDialogBuilder.h"
#include "ui/CListLabelElementUI.h"

#include <utility>

namespace zorvek {

using DuiLib::CComboUI;
using DuiLib::CControlUI;
using profiles::ListResult;

namespace {

constexpr const char* kLog = "profiles";
constexpr const char* kCombo = "device_profile_combo";
constexpr const char* kNameEdit = "device_profile_name_edit";
constexpr const char* kMenu = "profile_menu_layout";
constexpr const char* kSpread = "profile_fun_spread_btn";

// Function tabs hidden and shown per device kind; kinds without a row leave
// the tabs as the layout has them.
struct KindTabs {
    int kind;
    // Unused slots are null and skipped; rows are matched by kind, not by position.
    const char* hidden[4];
    const char* shown[3];
};

// Kind 2 hides and shows nothing; kind 7 hides four tabs and shows three others.
constexpr KindTabs kKindTabs[] = {
    {1, {"cursor_Op_tab"}, {}},
    {2, {}, {}},
    {3, {"cursor_Op_tab", "macro_Op_tab", "system_Op_tab", "key_Op_tab"}, {}},
    {5, {"cursor_Op_tab", "macro_Op_tab", "system_Op_tab", "key_Op_tab"}, {}},
    {4, {"cursor_Op_tab", "macro_Op_tab", "key_Op_tab"}, {}},
    {7,
     {"cursor_Op_tab", "macro_Op_tab", "system_Op_tab", "key_Op_tab"},
     {"6533_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab"}},
};

// The factory given to CDialogBuilder, so any layout naming kXmlTag gets a new panel.
DuiLib::CControlUI* MakePanel() {
    return new CDeviceProfileUI;
}

} // namespace

void CDeviceProfileUI::Register() {
    DuiLib::CDialogBuilder::RegisterControl(kXmlTag, &MakePanel);
}

void* CDeviceProfileUI::GetInterface(const DuiLib::CDuiString& name) {
    // Answers to both its class name and its XML tag; any other name goes to the base layout.
    if (name == kClassName || name == kXmlTag)
        return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

void CDeviceProfileUI::SetDeviceKind(int kind) {
    m_kind = kind;
    m_list.SetDeviceKind(kind);
}

void CDeviceProfileUI::SetProfileFolders(const std::string& dataFolder,
                                         const std::string& defaultProfilePath) {
    m_list.SetProfileFolders(dataFolder, defaultProfilePath);
}

void CDeviceProfileUI::SetLanguage(int language) {
    m_language = language;
    m_list.SetLanguage(language);
}

// ------------------------------------------------------------- controls

CControlUI* CDeviceProfileUI::Find(const char* name) const {
    // FindControl is not const, hence the cast; it searches this panel's own controls by name.
    return const_cast<CDeviceProfileUI*>(this)->CContainerUI::FindControl(name);
}

CComboUI* CDeviceProfileUI::Combo() const {
    // Null when the layout has no control by that name or when that control is not a combo.
    return dynamic_cast<CComboUI*>(Find(kCombo));
}

CControlUI* CDeviceProfileUI::FindTab(const char* name) const {
    if (CControlUI* tab = Find(name))
        return tab;
    // Pages may keep the tabs outside the panel: look in this page only.
    for (CControlUI* up = GetParent(); up != nullptr; up = up->GetParent()) {
        // The search stops at the first such ancestor, so only that page is searched; with no such
        // ancestor the result is null.
        if (up->GetInterface("VanterUSBDevice") != nullptr)
            return up->FindControl(name);
    }
    return nullptr;
}

void CDeviceProfileUI::AppendItem(const std::string& name) {
    CComboUI* combo = Combo();
    if (!combo)
        return;
    auto* item = new DuiLib::CListLabelElementUI;
    item->SetResourceText(false); // a profile name is never a language key
    item->SetFixedHeight(kItemHeight);
    item->SetText(name);
    item->SetToolTip(name);
    // The item is freed here only when the combo refuses it.
    if (!combo->Add(item))
        delete item;
}

void CDeviceProfileUI::SetItemText(int index, const std::string& name) {
    CComboUI* combo = Combo();
    // An index outside the combo gives no item, and the call then does nothing.
    CControlUI* item = combo ? combo->GetItemAt(index) : nullptr;
    if (!item)
        return;
    item->SetText(name);
    item->SetToolTip(name);
    // The rows live in the drop-down: the combo shows the new text only
    // when told that its items changed.
    combo->UpdatePeer(DuiLib::kPeerItems | DuiLib::kPeerText);
}

void CDeviceProfileUI::FillCombo() {
    CComboUI* combo = Combo();
    if (!combo)
        return;
    // The combo is rebuilt in list order, so combo index i and entry i name the same profile.
    combo->RemoveAll();
    for (const profiles::ProfileEntry& entry : m_list.Entries())
        AppendItem(entry.name);
}

void CDeviceProfileUI::ShowSelection() {
    int index = m_list.GetSelectedIndex();
    if (CComboUI* combo = Combo()) {
        // With no list selection (a negative index) the combo's selection is cleared, and the name
        // edit keeps its old text.
        if (index >= 0)
            combo->SelectItem(index, false, false);
        else if (combo->GetCurSel() >= 0)
            combo->UnSelectItem(combo->GetCurSel());
    }
    const auto& entries = m_list.Entries();
    if (index >= 0 && index < static_cast<int>(entries.size()))
        SetNameEditText(entries[static_cast<size_t>(index)].name);
}

// ------------------------------------------------------------- start-up

void CDeviceProfileUI::InitProfileList() {
    if (m_language < 0)
        m_list.SetLanguage(profiles::CLanguageList::StoredIndex());
    ListResult result = m_list.InitProfileList();
    // A failed load is only logged; the combo is still filled with whatever entries the list
    // holds.
    if (result != ListResult::kDone)
        ZLOG_WARN(kLog, "profile list: %s", profiles::ListResultText(result));
    m_loadReport = {result, m_list.FailedPath(), m_list.Notices()};
    FillCombo();
    int saved = m_list.GetSelectedIndex();
    if (saved >= 0)
        SelectProfile(saved, false);
    ShowFunctionTabs();
}

CDeviceProfileUI::LoadReport CDeviceProfileUI::TakeLoadReport() {
    // std::exchange resets the stored report, so a second call returns an empty LoadReport.
    return std::exchange(m_loadReport, LoadReport{});
}

std::string CDeviceProfileUI::GetCurrentProfileId() const {
    return m_list.GetCurrentProfileId();
}

void CDeviceProfileUI::ShowFunctionTabs() {
    // With no row for m_kind every tab stays as it is; tabs the page lacks are skipped.
    for (const KindTabs& row : kKindTabs) {
        if (row.kind != m_kind)
            continue;
        for (const char* name : row.hidden)
            if (name)
                if (CControlUI* tab = FindTab(name))
                    tab->SetVisible(false);
        for (const char* name : row.shown)
            if (name)
                if (CControlUI* tab = FindTab(name))
                    tab->SetVisible(true);
    }
}

// ------------------------------------------------------------- selection

int CDeviceProfileUI::GetSelectedIndex() const {
    // The combo's current selection wins when the panel has a combo; the list answers only when
    // there is none.
    if (CComboUI* combo = Combo())
        return combo->GetCurSel();
    return m_list.GetSelectedIndex();
}

ListResult CDeviceProfileUI::SelectProfile(int index, bool notify) {
    // An out-of-range index is refused before the list is touched.
    if (index < 0 || index >= static_cast<int>(m_list.Entries().size()))
        return ListResult::kNoSelection;
    ListResult result = m_list.SelectProfile(index);
    if (result != ListResult::kDone) {
        // The list keeps its selection; so does what the panel shows.
        ShowSelection();
        return result;
    }
    if (CComboUI* combo = Combo()) {
        // Only a selection the list accepted reaches the combo, with notify passed on.
        combo->SelectItem(index, true, notify);
    }
    SetNameEditText(m_list.Entries()[static_cast<size_t>(index)].name);
    return result;
}

// ------------------------------------------------------------- operations

ListResult CDeviceProfileUI::Appended(ListResult result) {
    // Add, copy and import append at the end of the list, so the last entry is the new one.
    if (result == ListResult::kDone && !m_list.Entries().empty())
        AppendItem(m_list.Entries().back().name);
    return result;
}

ListResult CDeviceProfileUI::AddProfile() {
    return Appended(m_list.AddProfile());
}

ListResult CDeviceProfileUI::CopyProfile() {
    return Appended(m_list.CopyProfile());
}

ListResult CDeviceProfileUI::ImportProfile(const std::string& path) {
    return Appended(m_list.ImportProfile(path));
}

ListResult CDeviceProfileUI::ExportProfile(const std::string& path) const {
    return m_list.ExportProfile(path);
}

ListResult CDeviceProfileUI::DeleteProfile() {
    // The index is read before deleting, because after the delete the list may select another
    // entry, and this index is the combo row to remove.
    int index = m_list.GetSelectedIndex();
    ListResult result = m_list.DeleteProfile();
    if (result != ListResult::kDone)
        return result;
    if (CComboUI* combo = Combo())
        combo->Remove(combo->GetItemAt(index));
    ShowSelection();
    return result;
}

int CDeviceProfileUI::RenameProfile(const std::string& name, ListResult* result) {
    ListResult renamed = m_list.RenameProfile(name);
    if (result != nullptr)
        *result = renamed;
    // Maps the list result to the int codes: kNameInUse gives kRenameInUse, and any result without
    // its own case gives kRenameFailed.
    switch (renamed) {
    case ListResult::kDone: {
        int index = m_list.GetSelectedIndex();
        SetItemText(index, name);
        SetNameEditText(name);
        return kRenameDone;
    }
    case ListResult::kBlankName:
        return kRenameBlank;
    case ListResult::kNameInUse:
        return kRenameInUse;
    default:
        return kRenameFailed;
    }
}

ListResult CDeviceProfileUI::ResetProfile() {
    return m_list.ResetProfile();
}

int CDeviceProfileUI::GetProfileCount() const {
    return m_list.GetProfileCount();
}

std::string CDeviceProfileUI::GetProfilePathAt(int index) const {
    return m_list.GetProfilePathAt(index);
}

// ------------------------------------------------------------- name edit

std::string CDeviceProfileUI::GetNameEditText() const {
    CControlUI* edit = Find(kNameEdit);
    return edit ? edit->GetText() : std::string();
}

void CDeviceProfileUI::SetNameEditText(const std::string& text) {
    if (CControlUI* edit = Find(kNameEdit))
        edit->SetText(text);
}

// ------------------------------------------------------------- language

ListResult CDeviceProfileUI::ChangeLanguage(int from, int to) {
    ListResult result = m_list.ChangeLanguage(from, to);
    // The language and the default names are switched even when the list reports a failure.
    m_language = to;
    RelabelDefaultNames(from, to);
    return result;
}

void CDeviceProfileUI::RelabelDefaultNames(int from, int to) {
    CComboUI* combo = Combo();
    if (!combo)
        return;
    for (int i = 0; i < combo->GetCount(); ++i) {
        // A positive k means the item holds default name number k in language from; the item
        // becomes number k in language to, and all other names stay as they are.
        int k = profiles::MatchDefaultName(combo->GetItemText(i), from);
        if (k > 0)
            SetItemText(i, profiles::DefaultProfileName(to, k));
    }
    // The edit follows the selected item, which may just have been relabelled.
    if (combo->GetCurSel() >= 0)
        SetNameEditText(combo->GetItemText(combo->GetCurSel()));
}

// ------------------------------------------------------------- menu

void CDeviceProfileUI::SetProfileMenuVisible(bool on) {
    if (CControlUI* menu = Find(kMenu))
        menu->SetVisible(on);
    ShowSpreadButton(on);
}

void CDeviceProfileUI::ShowSpreadButton(bool open) {
    auto* button = dynamic_cast<DuiLib::CButtonUI*>(Find(kSpread));
    // Only a button whose layout sets openforeimage switches images.
    if (!button || button->GetAttribute("openforeimage").empty())
        return;
    // The first call saves the button's current images as the closed pair, unless the layout
    // already gave closedforeimage.
    if (button->GetAttribute("closedforeimage").empty()) {
        button->SetAttribute("closedforeimage", button->GetForeImage());
        button->SetAttribute("closedhotforeimage", button->GetHotForeImage());
    }
    std::string state = open ? "open" : "closed";
    // open true reads openforeimage and openhotforeimage; false reads the closed pair.
    button->SetAttribute("foreimage", button->GetAttribute(state + "foreimage"));
    button->SetAttribute("hotforeimage", button->GetAttribute(state + "hotforeimage"));
}

bool CDeviceProfileUI::IsProfileMenuVisible() const {
    CControlUI* menu = Find(kMenu);
    // A panel with no menu counts as hidden.
    return menu != nullptr && menu->IsOwnVisible();
}

} // namespace zorvek
