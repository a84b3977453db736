#include "ui/qt/CQtCanvasWidget.h"

#include "ui/CControlUI.h"
#include "ui/IListItemUI.h"
#include "ui/qt/QtInput.h"
#include "ui/qt/QtPaint.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPointer>

namespace DuiLib {

CQtCanvasWidget::CQtCanvasWidget(CControlUI* control, QWidget* parent)
    : QWidget(parent), m_control(control) {
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    // List rows take the focus on a click so that Enter reaches them.
    if (dynamic_cast<IListItemUI*>(control))
        setFocusPolicy(Qt::ClickFocus);
    if (control && control->IsTabStop())
        setFocusPolicy(Qt::StrongFocus);
}

void CQtCanvasWidget::Refresh(uint32_t) {
    update();
}

// Keys go to the control of the focused widget; Escape and Tab always go
// on (to the window and the focus chain), and Enter too but on list rows,
// which it activates. A key that came up from a child goes on as well.
bool CQtCanvasWidget::TakesKey(const QKeyEvent& event) const {
    if (!hasFocus())
        return false;
    switch (event.key()) {
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return dynamic_cast<IListItemUI*>(m_control) != nullptr;
    default:
        return true;
    }
}

bool CQtCanvasWidget::event(QEvent* e) {
    if (!m_control)
        return QWidget::event(e);
    if (e->type() == QEvent::KeyPress && !TakesKey(*static_cast<QKeyEvent*>(e)))
        return QWidget::event(e);
    bool passive = IsPassive(*m_control);
    bool mouse = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
                 e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonDblClick;
    QPointer<QWidget> alive(this);
    if (ForwardInput(*m_control, e)) {
        if (!alive)
            return true;
        if (passive && mouse) {
            e->ignore(); // let the window see presses on plain areas (caption drag)
            return false;
        }
        if (e->type() == QEvent::Enter || e->type() == QEvent::Leave ||
            e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
            return QWidget::event(e);
        e->accept();
        return true;
    }
    return QWidget::event(e);
}

void CQtCanvasWidget::paintEvent(QPaintEvent* e) {
    if (!m_control)
        return;
    PaintControl(*m_control, *this, m_shown, e->region());
    if (ShowsFocus(*this))
        PaintFocusFrame(*this);
}

// A hidden widget shows no pictures: it lets them go.
void CQtCanvasWidget::hideEvent(QHideEvent* e) {
    m_shown.Release();
    QWidget::hideEvent(e);
}

} // namespace DuiLib
