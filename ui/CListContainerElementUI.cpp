#include "ui/CListContainerElementUI.h"

namespace DuiLib {

CDuiString CListContainerElementUI::GetClass() const {
    return "ListContainerElement";
}

void* CListContainerElementUI::GetInterface(const CDuiString& name) {
    if (name == "ListContainerElement" || name == "ListItem")
        return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

void CListContainerElementUI::SetSelectedState(bool selected) {
    if (m_state.selected == selected)
        return;
    m_state.selected = selected;
    Invalidate();
}

void CListContainerElementUI::SetHotState(bool hot) {
    if (m_state.hot == hot)
        return;
    m_state.hot = hot;
    Invalidate();
}

bool CListContainerElementUI::Select(bool select, bool trigger) {
    if (!m_state.owner)
        return false;
    if (select)
        return m_state.owner->SelectItem(m_state.index, false, trigger);
    return m_state.owner->UnSelectItem(m_state.index);
}

bool CListContainerElementUI::Activate() {
    if (!CControlUI::Activate())
        return false;
    Notify(notify::kItemActivate);
    return true;
}

void CListContainerElementUI::DoEvent(TEventUI& event) {
    if (!m_state.HandleEvent(*this, event))
        CHorizontalLayoutUI::DoEvent(event);
}

void CListContainerElementUI::PaintBkColor(IRenderContext& ctx) {
    CHorizontalLayoutUI::PaintBkColor(ctx);
    m_state.PaintRowBk(*this, ctx);
}

} // namespace DuiLib
