/*
 * Acts as a vertical layout that is also the list owner of its rows. It numbers the rows, tracks
 * the current selection in m_iCurSel and keeps it on the same row across inserts and removals.
 * Selection calls set the rows' selected flags and raise itemselect with the new and old index.
 * Changes to the rows ask the peer to update its items.
 */
#include "ui/CListUI.h"

#include "ui/CListItemState.h"
#include "ui/ListOwnerAttributes.h"

namespace DuiLib {

namespace {

IListItemUI* AsItem(CControlUI* control) {
    return dynamic_cast<IListItemUI*>(control);
}

} // namespace

CListUI::CListUI() {
    m_bVScroll = true;
}

CDuiString CListUI::GetClass() const {
    return "List";
}

void* CListUI::GetInterface(const CDuiString& name) {
    if (name == "List")
        return this;
    if (name == "IListOwner")
        return static_cast<IListOwnerUI*>(this);
    return CVerticalLayoutUI::GetInterface(name);
}

void CListUI::Reindex() {
    CListItemState::Reindex(*this, this);
}

bool CListUI::AddAt(CControlUI* control, int index) {
    if (!CVerticalLayoutUI::AddAt(control, index))
        return false;
    Reindex();
    // A row inserted at or before the selection shifts it down; e.g. selection 2 and an insert at
    // 1 makes it 3.
    if (m_iCurSel >= index)
        ++m_iCurSel;
    UpdatePeer(kPeerItems);
    return true;
}

bool CListUI::Remove(CControlUI* control, bool doNotDestroy) {
    int index = GetItemIndex(control);
    if (index < 0)
        return false;
    // The owner is cleared before removal, so the removed row no longer reaches this list.
    if (IListItemUI* item = AsItem(control))
        item->SetOwner(nullptr);
    CVerticalLayoutUI::Remove(control, doNotDestroy);
    // Removing the selected row clears the selection; removing an earlier row moves it up by one.
    if (index == m_iCurSel)
        m_iCurSel = -1;
    else if (index < m_iCurSel)
        --m_iCurSel;
    Reindex();
    UpdatePeer(kPeerItems);
    return true;
}

void CListUI::RemoveAll() {
    m_iCurSel = -1;
    CVerticalLayoutUI::RemoveAll();
    UpdatePeer(kPeerItems);
}

bool CListUI::SelectItem(int index, bool takeFocus, bool trigger) {
    (void)takeFocus;
    IListItemUI* item = AsItem(GetItemAt(index));
    if (!item)
        return false;
    int old = m_iCurSel;
    // Single selection: every other row is deselected before this one is set.
    for (int i = 0; i < GetCount(); ++i)
        if (IListItemUI* other = AsItem(GetItemAt(i)); other && i != index)
            other->SetSelectedState(false);
    item->SetSelectedState(true);
    m_iCurSel = index;
    if (trigger && m_pManager)
        Notify(notify::kItemSelect, static_cast<uintptr_t>(index), old);
    return true;
}

bool CListUI::SelectMultiItem(int index, bool takeFocus) {
    if (!m_info.multiSelect)
        return SelectItem(index, takeFocus);
    IListItemUI* item = AsItem(GetItemAt(index));
    if (!item)
        return false;
    int old = m_iCurSel;
    item->SetSelectedState(true);
    m_iCurSel = index;
    Notify(notify::kItemSelect, static_cast<uintptr_t>(index), old);
    return true;
}

bool CListUI::UnSelectItem(int index, bool others) {
    for (int i = 0; i < GetCount(); ++i) {
        IListItemUI* item = AsItem(GetItemAt(i));
        // With others true, every row except index is cleared; with false, only index is cleared.
        if (!item || (others ? i == index : i != index))
            continue;
        item->SetSelectedState(false);
        if (i == m_iCurSel)
            m_iCurSel = -1;
    }
    return true;
}

std::vector<int> CListUI::GetSelectedItems() const {
    std::vector<int> selected;
    for (int i = 0; i < GetCount(); ++i)
        if (IListItemUI* item = AsItem(GetItemAt(i)); item && item->IsSelected())
            selected.push_back(i);
    return selected;
}

void CListUI::DoListEvent(TEventUI& event) {
    CVerticalLayoutUI::DoEvent(event);
}

void CListUI::EnsureVisible(int index) {
    if (index < 0 || index >= GetCount())
        return;
    // Only recorded here and passed on through a value update of the peer.
    m_iEnsureVisible = index;
    UpdatePeer(kPeerValue);
}

void CListUI::SetAttribute(const CDuiString& name, const CDuiString& value) {
    // Attributes that ApplyListItemAttribute accepts go into m_info; the rest go to the layout.
    if (!ApplyListItemAttribute(m_info, name, value))
        CVerticalLayoutUI::SetAttribute(name, value);
}

} // namespace DuiLib
