#pragma once

#include "ui/CContainerUI.h"

namespace DuiLib {

// Pages on top of each other; only the selected one is visible.
class CTabLayoutUI : public CContainerUI {
public:
    CDuiString GetClass() const override;
    void* GetInterface(const CDuiString& name) override;

    bool Add(CControlUI* control) override;
    bool AddAt(CControlUI* control, int index) override;
    bool Remove(CControlUI* control, bool doNotDestroy = false) override;
    void RemoveAll() override;
    int GetCurSel() const { return m_iCurSel; }
    // Shows page index; false when out of range.
    virtual bool SelectItem(int index);
    bool SelectItem(CControlUI* control);
    void SetAttribute(const CDuiString& name, const CDuiString& value) override;

private:
    void ShowOnly(int index);
    int m_iCurSel = -1;
    int m_iInitSel = -1; // "selectedid" given before the pages exist
};

} // namespace DuiLib
