/*
 * Keeps a label's text colours, padding and style flags, fills them from layout attributes and
 * draws the text inside the padded item rectangle. Each setter invalidates, so the change is
 * repainted.
 */
#include "ui/CLabelUI.h"

#include "ui/UiParse.h"

namespace DuiLib {

CDuiString CLabelUI::GetClass() const {
    return "Label";
}

void* CLabelUI::GetInterface(const CDuiString& name) {
    if (name == "Label")
        return this;
    return CControlUI::GetInterface(name);
}

void CLabelUI::SetTextColor(uint32_t argb) {
    m_dwTextColor = argb;
    Invalidate();
}

void CLabelUI::SetDisabledTextColor(uint32_t argb) {
    m_dwDisabledTextColor = argb;
    Invalidate();
}

DuiRect CLabelUI::GetTextPadding() const {
    // Padding is stored as given and scaled on every read.
    return {Scale(m_rcTextPadding.left), Scale(m_rcTextPadding.top), Scale(m_rcTextPadding.right),
            Scale(m_rcTextPadding.bottom)};
}

void CLabelUI::SetTextPadding(const DuiRect& rc) {
    m_rcTextPadding = rc;
    Invalidate();
}

void CLabelUI::SetTextStyle(unsigned style) {
    m_uTextStyle = style;
    Invalidate();
}

uint32_t CLabelUI::CurrentTextColor() const {
    // A disabled colour of 0 counts as unset, so a disabled label falls back to the normal colour.
    if (!IsEnabled() && m_dwDisabledTextColor != 0)
        return m_dwDisabledTextColor;
    return m_dwTextColor;
}

void CLabelUI::SetAttribute(const CDuiString& name, const CDuiString& value) {
    if (name == "textcolor") {
        SetTextColor(parse::Color(value));
    } else if (name == "disabledtextcolor") {
        SetDisabledTextColor(parse::Color(value));
    } else if (name == "textpadding") {
        SetTextPadding(parse::Rect(value));
    } else if (name == "align") {
        // Both horizontal flags are cleared first, so a later align replaces an earlier one; any
        // value other than center or right leaves left alignment.
        unsigned style = m_uTextStyle & ~(DT_CENTER | DT_RIGHT);
        if (value == "center")
            style |= DT_CENTER;
        else if (value == "right")
            style |= DT_RIGHT;
        SetTextStyle(style);
    } else if (name == "valign") {
        unsigned style = m_uTextStyle & ~DT_VCENTER;
        if (value == "center" || value == "vcenter")
            style |= DT_VCENTER;
        SetTextStyle(style);
    } else if (name == "wordbreak" || name == "multiline") {
        // Word break and single line exclude each other: true sets DT_WORDBREAK, false sets
        // DT_SINGLELINE.
        unsigned style = m_uTextStyle & ~(DT_WORDBREAK | DT_SINGLELINE);
        SetTextStyle(style | (parse::Bool(value) ? DT_WORDBREAK : DT_SINGLELINE));
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

void CLabelUI::PaintText(IRenderContext& ctx) {
    CDuiString text = GetText();
    if (text.empty())
        return;
    DuiRect pad = GetTextPadding();
    DuiRect rc{m_rcItem.left + pad.left, m_rcItem.top + pad.top, m_rcItem.right - pad.right,
               m_rcItem.bottom - pad.bottom};
    uint32_t color = CurrentTextColor();
    // A text colour of 0 means unset and draws with 0xFFE6E8EE.
    ctx.DrawText(rc, text, color ? color : 0xFFE6E8EE, m_iFont, m_uTextStyle);
}

} // namespace DuiLib
