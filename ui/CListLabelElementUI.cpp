#include "ui/CListLabelElementUI.h"

namespace DuiLib {

CDuiString CListLabelElementUI::GetClass() const {
    return "ListLabelElement";
}

void* CListLabelElementUI::GetInterface(const CDuiString& name) {
    if (name == "ListLabelElement" || name == "ListItem")
        return this;
    return CControlUI::GetInterface(name);
}

void CListLabelElementUI::SetSelectedState(bool selected) {
    if (m_state.selected == selected)
        return;
    m_state.selected = selected;
    UpdatePeer(kPeerValue | kPeerLook);
}

bool CListLabelElementUI::Select(bool select, bool trigger) {
    if (!m_state.owner)
        return false;
    if (select)
        return m_state.owner->SelectItem(m_state.index, false, trigger);
    return m_state.owner->UnSelectItem(m_state.index);
}

bool CListLabelElementUI::Activate() {
    if (!CControlUI::Activate())
        return false;
    Notify(notify::kItemActivate);
    return true;
}

void CListLabelElementUI::DoEvent(TEventUI& event) {
    if (!m_state.HandleEvent(*this, event))
        CControlUI::DoEvent(event);
}

void CListLabelElementUI::PaintBkColor(IRenderContext& ctx) {
    CControlUI::PaintBkColor(ctx);
    m_state.PaintRowBk(*this, ctx);
}

void CListLabelElementUI::PaintText(IRenderContext& ctx) {
    CDuiString text = GetText();
    if (text.empty())
        return;
    uint32_t color = m_state.TextColor(*this);
    int font = m_state.owner ? m_state.owner->GetListInfo()->font : -1;
    DuiRect rc = m_rcItem;
    rc.left += 8;
    ctx.DrawText(rc, text, color ? color : 0xFFE6E8EE, font, DT_VCENTER | DT_SINGLELINE);
}

} // namespace DuiLib
