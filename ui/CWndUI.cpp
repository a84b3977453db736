/*
 * Each override lets the base control update its state first, then hands the current rectangle and
 * visibility to the placement callback.
 */
#include "ui/CWndUI.h"

namespace zorvek {

using namespace DuiLib;

void CWndUI::Attach(Placement placement) {
    m_placement = std::move(placement);
    // Places at once, without waiting for the next layout pass.
    Place();
}

void CWndUI::Place() {
    if (m_placement)
        m_placement(m_rcItem, IsVisible());
}

void CWndUI::SetPos(const DuiRect& rc) {
    CControlUI::SetPos(rc);
    Place();
}

void CWndUI::SetVisible(bool visible) {
    CControlUI::SetVisible(visible);
    Place();
}

void CWndUI::SetInternVisible(bool visible) {
    CControlUI::SetInternVisible(visible);
    Place();
}

} // namespace zorvek
