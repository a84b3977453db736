/*
 * Draws a black bar for each stored value on a white background, each bar's height scaled to the
 * control's height. SetValue stores a value and repaints, and indexes outside 0..kCount-1 are
 * ignored on write and read back as 0.
 */
#include "ui/CAudioRecordUI.h"

#include <algorithm>

namespace zorvek {

using namespace DuiLib;

CAudioRecordUI::CAudioRecordUI() {
    // Starts with the ramp 0, 1, ..., 255 in the first 256 slots; the rest stay 0 from the
    // member's initializer.
    for (int i = 0; i < 256; ++i)
        m_values[static_cast<size_t>(i)] = i;
}

void* CAudioRecordUI::GetInterface(const CDuiString& name) {
    if (name == kClassName)
        return this;
    return CLabelUI::GetInterface(name);
}

int32_t CAudioRecordUI::GetValue(int index) const {
    return index >= 0 && index < kCount ? m_values[static_cast<size_t>(index)] : 0;
}

void CAudioRecordUI::SetValue(int index, int32_t value) {
    if (index < 0 || index >= kCount)
        return;
    m_values[static_cast<size_t>(index)] = value;
    Invalidate();
}

void CAudioRecordUI::PaintBkColor(IRenderContext& ctx) {
    ctx.FillRect(m_rcItem, 0xFFFFFFFFu);
    int width = m_rcItem.Width();
    int height = m_rcItem.Height();
    // Bars are 2 pixels apart, so a control 300 pixels wide shows only the first 150 values.
    for (int i = 0; i < kCount && 2 * i < width; ++i) {
        // Values outside the scale are held at its ends so a bar stays inside.
        int64_t v = std::clamp<int64_t>(m_values[static_cast<size_t>(i)], 0, kScale);
        // Computed in 64 bits. For example, v = 4096 and height = 100 give top = m_rcItem.top +
        // 50, so the bar covers the lower half.
        int top = m_rcItem.top + static_cast<int>(height - v * height / kScale);
        int x = m_rcItem.left + 2 * i;
        ctx.DrawLine({x, top}, {x, m_rcItem.bottom - 1}, 1, 0xFF000000u);
    }
}

} // namespace zorvek
