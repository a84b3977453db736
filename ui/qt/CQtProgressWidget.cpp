#include "ui/qt/CQtProgressWidget.h"

#include "ui/CProgressUI.h"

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

} // namespace DuiLib
