/*
 * Declares a list that lays its rows out vertically and also serves as its own list owner, so the
 * rows and the owner interface are one object. Every insertion goes through AddAt. Selection is
 * kept in m_iCurSel together with the list info that GetListInfo exposes, and EnsureVisible stores
 * a target row in m_iEnsureVisible.
 */
#pragma once

#include "ui/CVerticalLayoutUI.h"
#include "ui/IListOwnerUI.h"

namespace DuiLib {

// Scrolling list of rows (label, text or container rows).
class CListUI : public CVerticalLayoutUI, public IListOwnerUI {
public:
    CListUI();
    CDuiString GetClass() const override;
    void* GetInterface(const CDuiString& name) override;

    bool AddAt(CControlUI* control, int index) override;
    // Appends by inserting at index GetCount(), so whatever AddAt does on insertion also happens
    // on Add.
    bool Add(CControlUI* control) override { return AddAt(control, GetCount()); }
    bool Remove(CControlUI* control, bool doNotDestroy = false) override;
    void RemoveAll() override;

    TListInfoUI* GetListInfo() override { return &m_info; }
    int GetCurSel() const override { return m_iCurSel; }
    bool SelectItem(int index, bool takeFocus = false, bool trigger = true) override;
    bool SelectMultiItem(int index, bool takeFocus = false) override;
    bool UnSelectItem(int index, bool others = false) override;
    void DoListEvent(TEventUI& event) override;
    std::vector<int> GetSelectedItems() const;
    void SetMultiSelect(bool on) { m_info.multiSelect = on; }

    // Scrolls so that the row is shown (the backend follows).
    void EnsureVisible(int index);
    int GetEnsureVisible() const { return m_iEnsureVisible; }

    void SetAttribute(const CDuiString& name, const CDuiString& value) override;
    bool IsSelfDrawn() const override { return true; }

private:
    void Reindex();

    TListInfoUI m_info;
    // Starts at -1, which GetCurSel reports while no row is selected.
    int m_iCurSel = -1;
    int m_iEnsureVisible = -1;
};

} // namespace DuiLib
