/*
 * Stores one text per column and draws them side by side across the row. Column 0 doubles as the
 * row's plain text, and with resource text on, stored values are looked up through
 * CResourceManager before they are returned.
 */
#include "ui/CListTextElementUI.h"

#include "ui/CResourceManager.h"

namespace DuiLib {

CDuiString CListTextElementUI::GetClass() const {
    return "ListTextElement";
}

void* CListTextElementUI::GetInterface(const CDuiString& name) {
    if (name == "ListTextElement")
        return this;
    return CListLabelElementUI::GetInterface(name);
}

CDuiString CListTextElementUI::GetText(int column) const {
    // A row never given column texts still answers column 0 with its plain text.
    if (column == 0 && m_columns.empty())
        return GetText();
    if (column < 0 || column >= GetColumnCount())
        return {};
    const CDuiString& raw = m_columns[static_cast<size_t>(column)];
    return m_bResourceText ? CResourceManager::GetInstance().GetText(raw) : raw;
}

void CListTextElementUI::SetText(int column, const CDuiString& text) {
    // Columns above 255 are ignored, which bounds how far one call can grow the vector.
    if (column < 0 || column > 255)
        return;
    if (column >= GetColumnCount())
        m_columns.resize(static_cast<size_t>(column) + 1);
    m_columns[static_cast<size_t>(column)] = text;
    if (column == 0)
        m_sText = text;
    UpdatePeer(kPeerText | kPeerLook);
}

void CListTextElementUI::PaintText(IRenderContext& ctx) {
    int count = GetColumnCount();
    if (count == 0) {
        CListLabelElementUI::PaintText(ctx);
        return;
    }
    uint32_t color = m_state.TextColor(*this);
    const TListInfoUI* info = m_state.owner ? m_state.owner->GetListInfo() : nullptr;
    int left = m_rcItem.left;
    for (int i = 0; i < count; ++i) {
        // Without owner widths the row is split evenly, e.g. width 300 and 3 columns gives 100
        // each; owner widths, scaled, override the first columns.
        int width = m_rcItem.Width() / count;
        if (info && i < static_cast<int>(info->columnWidths.size()))
            width = Scale(info->columnWidths[static_cast<size_t>(i)]);
        DuiRect rc{left + 8, m_rcItem.top, left + width, m_rcItem.bottom};
        ctx.DrawText(rc, GetText(i), color ? color : 0xFFE6E8EE, info ? info->font : -1,
                     DT_VCENTER | DT_SINGLELINE);
        left += width;
    }
}

} // namespace DuiLib
