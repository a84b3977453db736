/*
 * A QPushButton that stands for a button, option or check box control. Each refresh copies the
 * control's text, selected state (for options) and pushed state onto it. Mouse, hover and focus
 * events go to the control first, and Space or Return activate the control directly. Each paint
 * chooses, through DrawsItself, between the control's own drawing and Qt's themed push button.
 */
#include "ui/qt/CQtButtonWidget.h"

#include "ui/CButtonUI.h"
#include "ui/COptionUI.h"
#include "ui/qt/CQtBackend.h"
#include "ui/qt/QtInput.h"
#include "ui/qt/QtPaint.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPointer>

namespace DuiLib {

CQtButtonWidget::CQtButtonWidget(CButtonUI* control, QWidget* parent)
    : QPushButton(parent), m_control(control) {
    // Tracking and hover let moves, Enter and Leave arrive without a button held; TabFocus makes
    // the button reachable by Tab but not by a click.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    SyncLook();
}

void CQtButtonWidget::SyncLook() {
    if (!m_control)
        return;
    setText(QString::fromStdString(m_control->GetText()));
    auto* option = dynamic_cast<COptionUI*>(m_control);
    setCheckable(option != nullptr);
    if (option)
        setChecked(option->IsSelected());
    setDown(m_control->IsPushed());
}

void CQtButtonWidget::Refresh(uint32_t) {
    SyncLook();
    update();
}

bool CQtButtonWidget::event(QEvent* e) {
    // After Detach the widget behaves as a plain push button.
    if (!m_control)
        return QPushButton::event(e);
    if (e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        // These keys never reach QPushButton, so Qt's own click never fires from the keyboard;
        // activation is the control's alone.
        if (ke->key() == Qt::Key_Space || ke->key() == Qt::Key_Return) {
            m_control->Activate();
            return true;
        }
    }
    // Forwarding may delete this widget; the QPointer is then null and nothing more touches it.
    QPointer<QWidget> alive(this);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    // Mouse events stop here, so QPushButton's own press and click handling never runs; the
    // pressed look comes from the control through Refresh.
    case QEvent::ContextMenu:
        ForwardInput(*m_control, e);
        if (alive)
            Refresh(0);
        return true;
    case QEvent::Enter:
    // These also reach QPushButton so that Qt's hover and focus state stay current.
    case QEvent::Leave:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        ForwardInput(*m_control, e);
        if (!alive)
            return true;
        Refresh(0);
        return QPushButton::event(e);
    default:
        return QPushButton::event(e);
    }
}

bool CQtButtonWidget::DrawsItself() const {
    // A colour of 0 counts as none, so only non-zero colours, pictures or a border make the
    // control draw itself.
    return m_control &&
           (m_control->HasImages() || m_control->GetBkColor() || m_control->GetBorderSize() > 0 ||
            m_control->GetHotBkColor() || m_control->GetTextColor());
}

void CQtButtonWidget::paintEvent(QPaintEvent* e) {
    if (DrawsItself())
        PaintControl(*m_control, *this, m_shown, e->region());
    else
        QPushButton::paintEvent(e);
    // The focus frame is drawn over both kinds of content.
    if (ShowsFocus(*this))
        PaintFocusFrame(*this);
}

// A plain button takes the themed look's rules when it first comes on
// screen.
void CQtButtonWidget::showEvent(QShowEvent* e) {
    CQtBackend::StyleWidget(*this);
    QPushButton::showEvent(e);
}

// A hidden widget shows no pictures: it lets them go.
void CQtButtonWidget::hideEvent(QHideEvent* e) {
    m_shown.Release();
    QPushButton::hideEvent(e);
}

} // namespace DuiLib
