#include "ui/qt/CQtWindowWidget.h"

#include "ui/WindowImplBase.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QWindow>

namespace DuiLib {

CQtWindowWidget::CQtWindowWidget(WindowImplBase* window, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_window(window) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setObjectName(QStringLiteral("zorvekWindow"));
}

void CQtWindowWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_window)
        m_window->OnPeerResized(width(), height());
}

void CQtWindowWidget::closeEvent(QCloseEvent* event) {
    // The window decides (a system close may end a modal run or be refused).
    event->ignore();
    if (m_window)
        m_window->OnPeerCloseRequest();
}

bool CQtWindowWidget::InCaption(QPointF pos) const {
    if (!m_window)
        return false;
    CPaintManagerUI& pm = m_window->GetPaintManager();
    const DuiRect& c = pm.GetCaptionRect();
    const CDPI& dpi = pm.GetDPI();
    int right = c.right > 0 ? width() - dpi.Scale(c.right) : width();
    return pos.y() >= dpi.Scale(c.top) && pos.y() < dpi.Scale(c.bottom) &&
           pos.x() >= dpi.Scale(c.left) && pos.x() < right;
}

void CQtWindowWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && InCaption(event->position()) && windowHandle()) {
        windowHandle()->startSystemMove();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CQtWindowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);
}

} // namespace DuiLib
