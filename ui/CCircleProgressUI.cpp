/*
 * Paints progress as a ring: a background disc, a pie in the foreground colour whose sweep is
 * taken from the value, then a white inner disc that leaves only a border.
 */
#include "ui/CCircleProgressUI.h"

namespace zorvek {

using namespace DuiLib;

void* CCircleProgressUI::GetInterface(const CDuiString& name) {
    if (name == kClassName)
        return this;
    return CProgressUI::GetInterface(name);
}

int CCircleProgressUI::SweepAngle() const {
    if (m_nMax == m_nMin)
        return 0;
    // For example, value 25 with min 0 and max 100 gives 25 / 100 * 360 = 90 degrees. The value
    // itself is divided, not its offset from min.
    return static_cast<int>(m_nValue * 1.0 / (m_nMax - m_nMin) * 360);
}

void CCircleProgressUI::PaintBkColor(IRenderContext& ctx) {
    ctx.FillEllipse(m_rcItem, m_dwBackColor);
}

void CCircleProgressUI::PaintStatusImage(IRenderContext& ctx) {
    ctx.FillPie(m_rcItem, kStartAngle, SweepAngle(), m_dwForeColor);
    // Shrinks the rectangle by kRingWidth on every side, so only a ring of the pie stays visible.
    DuiRect inner{m_rcItem.left + kRingWidth, m_rcItem.top + kRingWidth,
                  m_rcItem.right - kRingWidth, m_rcItem.bottom - kRingWidth};
    ctx.FillEllipse(inner, 0xFFFFFFFFu);
}

} // namespace zorvek
