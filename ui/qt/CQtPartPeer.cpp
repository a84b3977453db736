#include "ui/qt/CQtPartPeer.h"

#include "ui/CControlUI.h"
#include "ui/qt/CQtPictureWidget.h"

namespace DuiLib {

CQtPartPeer::CQtPartPeer(CControlUI& part, CQtPictureWidget* picture)
    : m_part(part), m_picture(picture), m_painted(part.GetPos()) {}

// Called while the control is being destroyed: the picture only compares
// its address and repaints where it was.
CQtPartPeer::~CQtPartPeer() {
    if (m_picture)
        m_picture->PartGone(m_part, m_painted);
}

void CQtPartPeer::Update(uint32_t changes) {
    if (!m_picture)
        return;
    if (changes & kPeerFocus)
        m_picture->FocusPart(m_part);
    if (changes & ~uint32_t{kPeerFocus}) {
        m_picture->PartChanged(m_part, m_painted);
        m_painted = m_part.GetPos();
    }
}

} // namespace DuiLib
