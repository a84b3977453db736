#include "ui/qt/CQtProgressWidget.h"

#include "ui/CProgressUI.h"
#include "ui/qt/CQtBackend.h"

namespace DuiLib {

CQtProgressWidget::CQtProgressWidget(CProgressUI* control, QWidget* parent)
    : QProgressBar(parent), m_control(control) {
    setTextVisible(false);
    Refresh(0);
}

void CQtProgressWidget::Refresh(uint32_t) {
    if (!m_control)
        return;
    setOrientation(m_control->IsHorizontal() ? Qt::Horizontal : Qt::Vertical);
    setRange(m_control->GetMinValue(), m_control->GetMaxValue());
    setValue(m_control->GetValue());
}

// The themed look's rules are set when the widget first comes on screen: a
// page nobody opens costs nothing for them.
void CQtProgressWidget::showEvent(QShowEvent* e) {
    CQtBackend::StyleWidget(*this);
    QProgressBar::showEvent(e);
}

} // namespace DuiLib
