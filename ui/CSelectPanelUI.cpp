/*
 * Rubber-band selection over the panel. Button-down records the anchor, and each move while
 * pressed rebuilds the normalised selection rectangle and repaints. Button-up sets every
 * CDeviceKeyButtonUI child the rectangle intersects as selected, clears the rest and raises
 * kSelectEnd. A click without movement never starts selecting, so it changes no selection.
 */
#include "ui/CSelectPanelUI.h"

#include "ui/CDeviceKeyButtonUI.h"

#include <algorithm>

namespace zorvek {

using namespace DuiLib;

void* CSelectPanelUI::GetInterface(const CDuiString& name) {
    if (name == kClassName)
        return this;
    return CVerticalLayoutUI::GetInterface(name);
}

void CSelectPanelUI::ApplySelection() {
    for (int i = 0; i < GetCount(); ++i) {
        CControlUI* child = GetItemAt(i);
        // A child needs both the matching class name and a successful dynamic_cast to be updated.
        if (child->GetClass() != CDeviceKeyButtonUI::kClassName)
            continue;
        if (auto* key = dynamic_cast<CDeviceKeyButtonUI*>(child))
            key->SetKeySelected(m_rcSelect.Intersects(child->GetPos()) ? 1 : 0);
    }
}

void CSelectPanelUI::DoEvent(TEventUI& event) {
    CVerticalLayoutUI::DoEvent(event);
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
        if (IsEnabled()) {
            m_bPressed = true;
            m_ptStart = event.ptMouse;
        }
        break;
    case UIEVENT_MOUSEMOVE:
        if (m_bPressed)
            m_bSelecting = true;
        if (m_bSelecting) {
            m_ptCurrent = event.ptMouse;
            // Normalised so left <= right and top <= bottom; for example, start (50,40) and
            // current (10,60) give {10,40,50,60}.
            m_rcSelect = {
                std::min(m_ptStart.x, m_ptCurrent.x), std::min(m_ptStart.y, m_ptCurrent.y),
                std::max(m_ptStart.x, m_ptCurrent.x), std::max(m_ptStart.y, m_ptCurrent.y)};
            Invalidate();
        }
        break;
    case UIEVENT_BUTTONUP:
        m_bPressed = false;
        if (m_bSelecting) {
            m_bSelecting = false;
            // m_rcSelect is left as it is, so GetSelectionRect still returns the last band after
            // release.
            m_ptStart = m_ptCurrent;
            ApplySelection();
            Invalidate();
            Notify(kSelectEnd);
        }
        break;
    default:
        break;
    }
}

} // namespace zorvek
