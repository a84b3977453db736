/*
 * Tab container that keeps m_iCurSel on the same page as pages are added or removed and makes only
 * that page visible. A "selectedid" read before its pages exist is held in m_iInitSel and applied
 * once enough pages have been added.
 */
#include "ui/CTabLayoutUI.h"

#include "ui/UiParse.h"

namespace DuiLib {

CDuiString CTabLayoutUI::GetClass() const {
    return "TabLayout";
}

void* CTabLayoutUI::GetInterface(const CDuiString& name) {
    if (name == "TabLayout")
        return this;
    return CContainerUI::GetInterface(name);
}

void CTabLayoutUI::ShowOnly(int index) {
    for (int i = 0; i < GetCount(); ++i)
        GetItemAt(i)->SetVisible(i == index);
}

bool CTabLayoutUI::Add(CControlUI* control) {
    return AddAt(control, GetCount());
}

bool CTabLayoutUI::AddAt(CControlUI* control, int index) {
    if (!CContainerUI::AddAt(control, index))
        return false;
    // The first page added becomes the selection. Inserting at or before the selected index shifts
    // it, so the same page stays selected; for example, selection 1 with an insert at 0 becomes 2.
    if (m_iCurSel < 0) {
        m_iCurSel = 0;
    } else if (index <= m_iCurSel) {
        ++m_iCurSel;
    }
    // A pending "selectedid" overrides the selection as soon as it is in range. It is cleared when
    // the page count first reaches it; for example, selectedid=2 takes effect and clears on the
    // third page.
    if (m_iInitSel >= 0 && m_iInitSel < GetCount()) {
        m_iCurSel = m_iInitSel;
        if (m_iInitSel == GetCount() - 1)
            m_iInitSel = -1;
    }
    ShowOnly(m_iCurSel);
    return true;
}

bool CTabLayoutUI::Remove(CControlUI* control, bool doNotDestroy) {
    int index = GetItemIndex(control);
    if (!CContainerUI::Remove(control, doNotDestroy))
        return false;
    // Removing a page before the selection, or leaving the selection past the end, moves it back
    // one. For example, selection 2 of 3 with index 2 removed becomes 1 of 2.
    if (index < m_iCurSel || m_iCurSel >= GetCount())
        --m_iCurSel;
    // The index drops to -1 only when no pages remain.
    if (m_iCurSel < 0 && GetCount() > 0)
        m_iCurSel = 0;
    ShowOnly(m_iCurSel);
    return true;
}

void CTabLayoutUI::RemoveAll() {
    m_iCurSel = -1;
    CContainerUI::RemoveAll();
}

bool CTabLayoutUI::SelectItem(int index) {
    if (index < 0 || index >= GetCount())
        return false;
    if (index == m_iCurSel)
        return true;
    m_iCurSel = index;
    ShowOnly(index);
    NeedUpdate();
    return true;
}

bool CTabLayoutUI::SelectItem(CControlUI* control) {
    return SelectItem(GetItemIndex(control));
}

void CTabLayoutUI::SetAttribute(const CDuiString& name, const CDuiString& value) {
    if (name == "selectedid") {
        // This applies at once if the page already exists. Otherwise SelectItem fails and AddAt
        // applies the pending value later.
        m_iInitSel = parse::Int(value, -1);
        SelectItem(m_iInitSel);
    } else
        CContainerUI::SetAttribute(name, value);
}

} // namespace DuiLib
