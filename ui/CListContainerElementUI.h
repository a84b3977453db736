#pragma once

#include "ui/CHorizontalLayoutUI.h"
#include "ui/CListItemState.h"

namespace DuiLib {

// List row holding other controls; behaves like a label row.
class CListContainerElementUI : public CHorizontalLayoutUI, public IListItemUI {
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
    void SetHotState(bool hot);
    bool Select(bool select = true, bool trigger = true);

    bool Activate() override;
    void DoEvent(TEventUI& event) override;
    void PaintBkColor(IRenderContext& ctx) override;
    bool IsSelfDrawn() const override { return true; }

protected:
    CListItemState m_state;
};

} // namespace DuiLib
