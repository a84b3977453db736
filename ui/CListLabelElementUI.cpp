/*
 * Draws a label row's text in its state colour with the owner's font, 8 pixels in from the left
 * edge; with no owner the font is -1 and the colour falls back to 0xFFE6E8EE.
 */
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
