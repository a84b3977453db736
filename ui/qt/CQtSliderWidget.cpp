#include "ui/qt/CQtSliderWidget.h"

#include "ui/CSliderUI.h"

#include <QSignalBlocker>

namespace DuiLib {

CQtSliderWidget::CQtSliderWidget(CSliderUI* control, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), m_control(control) {
    connect(this, &QSlider::sliderMoved, this, [this](int value) {
        if (m_control)
            m_control->UserMove(value);
    });
    connect(this, &QSlider::sliderReleased, this, [this] {
        if (m_control)
            m_control->UserRelease(value());
    });
    connect(this, &QSlider::actionTriggered, this, [this](int action) {
        // Page and single steps (keyboard, clicks on the groove) end at once.
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_control)
                        m_control->UserRelease(value());
                },
                Qt::QueuedConnection);
    });
    Refresh(kPeerAll);
}

void CQtSliderWidget::Refresh(uint32_t) {
    if (!m_control)
        return;
    QSignalBlocker block(this);
    setOrientation(m_control->IsHorizontal() ? Qt::Horizontal : Qt::Vertical);
    setRange(m_control->GetMinValue(), m_control->GetMaxValue());
    setSingleStep(m_control->GetChangeStep());
    setPageStep(m_control->GetChangeStep() * 10);
    if (!isSliderDown())
        setValue(m_control->GetValue());
}

} // namespace DuiLib
