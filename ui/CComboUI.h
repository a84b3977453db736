#pragma once

#include "ui/CContainerUI.h"
#include "ui/IListOwnerUI.h"

namespace DuiLib {

// Drop-down choice among rows (usually CListLabelElementUI). The rows are
// children but are not laid out in the window; GetText answers the text of
// the selected row.
class CComboUI : public CContainerUI, public IListOwnerUI {
public:
    CDuiString GetClass() const override;
    void* GetInterface(const CDuiString& name) override;

    bool AddAt(CControlUI* control, int index) override;
    bool Add(CControlUI* control) override { return AddAt(control, GetCount()); }
    bool Remove(CControlUI* control, bool doNotDestroy = false) override;
    void RemoveAll() override;

    TListInfoUI* GetListInfo() override { return &m_info; }
    int GetCurSel() const override { return m_iCurSel; }
    // From code pass trigger = false to change the choice without "itemselect".
    bool SelectItem(int index, bool takeFocus = false, bool trigger = true) override;
    bool SelectMultiItem(int index, bool takeFocus = false) override {
        return SelectItem(index, takeFocus);
    }
    bool UnSelectItem(int index, bool others = false) override;
    void DoListEvent(TEventUI&) override {}

    CDuiString GetText() const override;
    // Resolved text of a row; empty when out of range.
    CDuiString GetItemText(int index) const;
    uint32_t GetTextColor() const { return m_dwTextColor; }

    void SetPos(const DuiRect& rc) override;
    void SetAttribute(const CDuiString& name, const CDuiString& value) override;

private:
    void Reindex();

    TListInfoUI m_info;
    int m_iCurSel = -1;
    uint32_t m_dwTextColor = 0;
};

} // namespace DuiLib
