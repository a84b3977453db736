/*
 * Keeps a combo's rows as children that are never placed in the window, with m_iCurSel as the
 * selected row index (-1 for none). Each add, remove and selection change moves that index so that
 * it still points at the same row. It also pushes the changed items, value or text to the peer.
 */
#include "ui/CComboUI.h"

#include "ui/CListItemState.h"
#include "ui/ListOwnerAttributes.h"
#include "ui/UiParse.h"

namespace DuiLib {

namespace {

IListItemUI* AsItem(CControlUI* control) {
    return dynamic_cast<IListItemUI*>(control);
}

} // namespace

CDuiString CComboUI::GetClass() const {
    return "Combo";
}

void* CComboUI::GetInterface(const CDuiString& name) {
    if (name == "Combo")
        return this;
    if (name == "IListOwner")
        return static_cast<IListOwnerUI*>(this);
    return CContainerUI::GetInterface(name);
}

void CComboUI::Reindex() {
    CListItemState::Reindex(*this, this);
}

bool CComboUI::AddAt(CControlUI* control, int index) {
    if (!CContainerUI::AddAt(control, index))
        return false;
    control->SetInternVisible(false); // rows live in the drop-down
    Reindex();
    // An insert at or before the selection shifts it. With row 2 selected, adding at index 1 moves
    // the selection to 3, while adding at 3 leaves it at 2.
    if (m_iCurSel >= index)
        ++m_iCurSel;
    UpdatePeer(kPeerItems | kPeerValue);
    return true;
}

bool CComboUI::Remove(CControlUI* control, bool doNotDestroy) {
    // The index is read before the base class erases the row.
    int index = GetItemIndex(control);
    if (index < 0)
        return false;
    CContainerUI::Remove(control, doNotDestroy);
    // Removing the selected row clears the selection. Removing a row above it, for example index 1
    // while 3 is selected, keeps the same row selected, now at 2.
    if (index == m_iCurSel)
        m_iCurSel = -1;
    else if (index < m_iCurSel)
        --m_iCurSel;
    Reindex();
    UpdatePeer(kPeerItems | kPeerValue);
    return true;
}

void CComboUI::RemoveAll() {
    m_iCurSel = -1;
    CContainerUI::RemoveAll();
    UpdatePeer(kPeerItems | kPeerValue);
}

bool CComboUI::SelectItem(int index, bool takeFocus, bool trigger) {
    (void)takeFocus;
    IListItemUI* item = AsItem(GetItemAt(index));
    if (!item)
        return false;
    // Reselecting the current row succeeds without a notification.
    if (index == m_iCurSel)
        return true;
    int old = m_iCurSel;
    // With no previous selection, old is -1 and GetItemAt gives null, so no row is deselected.
    if (IListItemUI* previous = AsItem(GetItemAt(old)))
        previous->SetSelectedState(false);
    item->SetSelectedState(true);
    m_iCurSel = index;
    UpdatePeer(kPeerValue | kPeerText);
    if (trigger)
        Notify(notify::kItemSelect, static_cast<uintptr_t>(index), old);
    return true;
}

bool CComboUI::UnSelectItem(int index, bool others) {
    (void)others;
    if (index != m_iCurSel)
        return false;
    if (IListItemUI* item = AsItem(GetItemAt(index)))
        item->SetSelectedState(false);
    m_iCurSel = -1;
    UpdatePeer(kPeerValue | kPeerText);
    return true;
}

CDuiString CComboUI::GetItemText(int index) const {
    CControlUI* item = GetItemAt(index);
    return item ? item->GetText() : CDuiString();
}

CDuiString CComboUI::GetText() const {
    if (m_iCurSel < 0)
        return CContainerUI::GetText();
    return GetItemText(m_iCurSel);
}

void CComboUI::SetPos(const DuiRect& rc) {
    CControlUI::SetPos(rc); // rows are not placed in the window
}

void CComboUI::SetAttribute(const CDuiString& name, const CDuiString& value) {
    // List-item attributes go into m_info first, and the rest fall through.
    if (ApplyListItemAttribute(m_info, name, value))
        return;
    if (name == "textcolor")
        m_dwTextColor = parse::Color(value);
    else
        CContainerUI::SetAttribute(name, value);
}

} // namespace DuiLib
