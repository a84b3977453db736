#pragma once

#include "ui/CListItemState.h"
#include "ui/UiTypes.h"

namespace DuiLib {

// What the label rows and the container rows share: the IListItemUI state,
// selection through the owner, activation ("itemactivate"), the row mouse
// handling and the row background. Base is the control class of the row.
template <typename Base>
class CListItemBase : public Base, public IListItemUI {
public:
    int GetIndex() const override { return m_state.index; }
    void SetIndex(int index) override { m_state.index = index; }
    IListOwnerUI* GetOwner() const override { return m_state.owner; }
    void SetOwner(IListOwnerUI* owner) override { m_state.owner = owner; }
    bool IsSelected() const override { return m_state.selected; }
    bool IsHot() const override { return m_state.hot; }
    void SetSelectedState(bool selected) override {
        if (m_state.selected == selected)
            return;
        m_state.selected = selected;
        this->UpdatePeer(kPeerValue | kPeerLook);
    }
    void SetHotState(bool hot) {
        if (m_state.hot == hot)
            return;
        m_state.hot = hot;
        this->Invalidate();
    }
    // Selects the row through its owner.
    bool Select(bool select = true, bool trigger = true) {
        if (!m_state.owner)
            return false;
        if (select)
            return m_state.owner->SelectItem(m_state.index, false, trigger);
        return m_state.owner->UnSelectItem(m_state.index);
    }
    bool Activate() override {
        if (!CControlUI::Activate())
            return false;
        this->Notify(notify::kItemActivate);
        return true;
    }
    void DoEvent(TEventUI& event) override {
        if (!m_state.HandleEvent(*this, event))
            Base::DoEvent(event);
    }
    void PaintBkColor(IRenderContext& ctx) override {
        Base::PaintBkColor(ctx);
        m_state.PaintRowBk(*this, ctx);
    }
    bool IsSelfDrawn() const override { return true; }

protected:
    CListItemState m_state;
};

} // namespace DuiLib
