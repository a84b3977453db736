#include "ui/qt/CQtSliderWidget.h"

#include "ui/CSliderUI.h"
#include "ui/qt/CQtBackend.h"
#include "ui/qt/QtPaint.h"

#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

namespace DuiLib {

namespace {

// Angle of one wheel notch, in eighths of a degree.
constexpr int kNotch = 120;

} // namespace

CQtSliderWidget::CQtSliderWidget(CSliderUI* control, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), m_control(control) {
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QSlider::sliderMoved, this, [this](int value) {
        if (m_control)
            m_control->UserMove(value);
    });
    connect(this, &QSlider::sliderReleased, this, [this] { Release(); });
    connect(this, &QSlider::actionTriggered, this, [this](int action) {
        // Keyboard steps end at once; the value is set after this signal.
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            QMetaObject::invokeMethod(
                this, [this] { Release(); }, Qt::QueuedConnection);
    });
    Refresh(kPeerAll);
}

void CQtSliderWidget::Release() {
    if (m_control)
        m_control->UserRelease(value());
}

// Only a change of the value (or range) puts the control's value into the
// widget: a key's step waits for its queued release, and another update in
// between (the focus, the look) must not take it back.
void CQtSliderWidget::Refresh(uint32_t changes) {
    if (!m_control)
        return;
    QSignalBlocker block(this);
    setOrientation(m_control->IsHorizontal() ? Qt::Horizontal : Qt::Vertical);
    if (!(changes & kPeerValue))
        return;
    setRange(m_control->GetMinValue(), m_control->GetMaxValue());
    setSingleStep(m_control->GetChangeStep());
    setPageStep(m_control->GetChangeStep() * 10);
    if (!isSliderDown())
        setValue(m_control->GetValue());
}

int CQtSliderWidget::ValueAt(QPoint pos) const {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    const bool across = orientation() == Qt::Horizontal;
    const int length = across ? handle.width() : handle.height();
    const int start = across ? groove.x() : groove.y();
    const int span = (across ? groove.right() : groove.bottom()) - length + 1 - start;
    const int at = (across ? pos.x() : pos.y()) - length / 2 - start;
    int value = QStyle::sliderValueFromPosition(minimum(), maximum(), at, std::max(span, 1),
                                                opt.upsideDown);
    // On the step grid from the minimum, the nearest step.
    const int step = std::max(singleStep(), 1);
    value = minimum() + (value - minimum() + step / 2) / step * step;
    return std::min(value, maximum());
}

void CQtSliderWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_control) {
        QSlider::mousePressEvent(event);
        return;
    }
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    const QPoint pos = event->position().toPoint();
    if (handle.contains(pos)) {
        QSlider::mousePressEvent(event);
        return;
    }
    // The handle jumps under the pointer, then the press goes on as a press
    // on the handle, so that a drag follows from there.
    {
        QSignalBlocker block(this);
        setValue(ValueAt(pos));
    }
    QPointer<CQtSliderWidget> alive(this);
    m_control->UserMove(value());
    if (!alive || !m_control)
        return;
    initStyleOption(&opt);
    const QPointF centre =
        style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this).center();
    QMouseEvent onHandle(event->type(), centre, mapToGlobal(centre), event->button(),
                         event->buttons(), event->modifiers());
    QSlider::mousePressEvent(&onHandle);
    event->setAccepted(onHandle.isAccepted());
}

void CQtSliderWidget::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    int angle = std::abs(delta.y()) >= std::abs(delta.x()) ? delta.y() : delta.x();
    if (event->inverted())
        angle = -angle;
    m_wheelRest += angle;
    const int notches = m_wheelRest / kNotch;
    m_wheelRest -= notches * kNotch;
    const int target = std::clamp(value() + notches * singleStep(), minimum(), maximum());
    if (notches == 0 || target == value() || !m_control) {
        // At an end the wheel goes on to what holds the slider (a scroll area).
        event->setAccepted(notches == 0 && angle != 0);
        return;
    }
    {
        QSignalBlocker block(this);
        setValue(target);
    }
    event->accept();
    Release();
}

void CQtSliderWidget::paintEvent(QPaintEvent* event) {
    QSlider::paintEvent(event);
    if (ShowsFocus(*this))
        PaintFocusFrame(*this);
}

// The themed look's rules are set when the widget first comes on screen: a
// page nobody opens costs nothing for them.
void CQtSliderWidget::showEvent(QShowEvent* e) {
    CQtBackend::StyleWidget(*this);
    QSlider::showEvent(e);
}

} // namespace DuiLib
