/*
 * Keeps the bar's three values ordered as m_nMin <= m_nValue <= m_nMax. Each setter pushes value
 * and look changes to the peer, and attribute parsing sends "min", "max", "value" and "hor"
 * through those same setters. Painting fills the share of the item rectangle that the value
 * covers. Attribute order matters: with the default maximum of 100, value="150" read before
 * max="200" is clamped to 100.
 */
#include "ui/CProgressUI.h"

#include "ui/UiParse.h"

#include <algorithm>

namespace DuiLib {

CDuiString CProgressUI::GetClass() const {
    return "Progress";
}

void* CProgressUI::GetInterface(const CDuiString& name) {
    if (name == "Progress")
        return this;
    return CLabelUI::GetInterface(name);
}

// If the new minimum is above the maximum, the maximum is raised to match so the range never
// inverts. The value is then clamped into the new range.
void CProgressUI::SetMinValue(int min) {
    m_nMin = min;
    if (m_nMax < m_nMin)
        m_nMax = m_nMin;
    m_nValue = std::clamp(m_nValue, m_nMin, m_nMax);
    UpdatePeer(kPeerValue | kPeerLook);
}

void CProgressUI::SetMaxValue(int max) {
    m_nMax = max;
    if (m_nMin > m_nMax)
        m_nMin = m_nMax;
    m_nValue = std::clamp(m_nValue, m_nMin, m_nMax);
    UpdatePeer(kPeerValue | kPeerLook);
}

void CProgressUI::SetValue(int value) {
    value = std::clamp(value, m_nMin, m_nMax);
    // An unchanged value skips the peer update.
    if (value == m_nValue)
        return;
    m_nValue = value;
    UpdatePeer(kPeerValue | kPeerLook);
}

void CProgressUI::PaintStatusImage(IRenderContext& ctx) {
    // An empty range paints nothing, which also keeps span from being zero in the divisions below.
    if (m_nMax <= m_nMin)
        return;
    DuiRect rc = m_rcItem;
    // span is a long long so the product (value - min) * width does not overflow int. For example,
    // min 0, max 100, value 25 and width 200 give right = left + 50. A vertical bar fills upward
    // from the bottom edge.
    long long span = m_nMax - m_nMin;
    if (m_bHorizontal)
        rc.right = rc.left + static_cast<int>((m_nValue - m_nMin) * rc.Width() / span);
    else
        rc.top = rc.bottom - static_cast<int>((m_nValue - m_nMin) * rc.Height() / span);
    if (rc.IsEmpty())
        return;
    // A fore image takes precedence over the fore colour; a colour of 0 draws nothing.
    if (!m_sForeImage.empty())
        ctx.DrawImage(rc, m_sForeImage);
    else if (m_dwForeColor)
        ctx.FillRect(rc, m_dwForeColor);
}

void CProgressUI::SetAttribute(const CDuiString& name, const CDuiString& value) {
    if (name == "min")
        SetMinValue(parse::Int(value));
    else if (name == "max")
        SetMaxValue(parse::Int(value));
    else if (name == "value")
        SetValue(parse::Int(value));
    else if (name == "hor")
        SetHorizontal(parse::Bool(value));
    else
        CLabelUI::SetAttribute(name, value);
}

} // namespace DuiLib
