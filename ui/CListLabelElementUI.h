#pragma once

#include "ui/CControlUI.h"
#include "ui/CListItemState.h"

namespace DuiLib {

// List or combo row showing one text. Button down selects it ("itemselect"
// from the owner), button up raises "itemclick", a double click "itemactivate".
class CListLabelElementUI : public CControlUI, public IListItemUI {
public:
    CDuiString GetClass() const override;
    void* GetInterface(const CDuiString& name) override;

    int GetIndex() const override { return m_state.index; }
    void SetIndex(int index) override { m_state.index = index; }
    IListOwnerUI* GetOwner() const override { return m_state.owner; }
    void SetOwner(IListOwnerUI* owner) override { m_state.owner = owner; }
    bool IsSelected() const override { return m_state.selected; }
    void SetSelectedState(bool selected) override;
    bool IsHot() const override { return m_state.hot; }
    // Selects the row through its owner.
    bool Select(bool select = true, bool trigger = true);

    bool Activate() override;
    void DoEvent(TEventUI& event) override;
    void PaintBkColor(IRenderContext& ctx) override;
    void PaintText(IRenderContext& ctx) override;
    bool IsSelfDrawn() const override { return true; }

protected:
    CListItemState m_state;
};

} // namespace DuiLib
