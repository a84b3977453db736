/*
 * A frameless top-level widget that passes resize, close and key events on to its WindowImplBase
 * and turns a left press in the caption into a system move. Once the window pointer is null, those
 * events are no longer passed on. Tab order is rebuilt from the control tree, deferred to the
 * event loop.
 */
#include "ui/qt/CQtWindowWidget.h"

#include "ui/CContainerUI.h"
#include "ui/WindowImplBase.h"
#include "ui/qt/CQtControlPeer.h"
#include "ui/qt/QtInput.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <vector>

namespace DuiLib {

CQtWindowWidget::CQtWindowWidget(WindowImplBase* window, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_window(window) {
    // The widget is not deleted when it closes; deleting it is left to the peer's Destroy.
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

void CQtWindowWidget::TabOrderChanged() {
    // Several changes within one event-loop turn schedule a single sort; the timer is tied to this
    // widget, so it does not fire after deletion.
    if (m_tabOrderPending)
        return;
    m_tabOrderPending = true;
    QTimer::singleShot(0, this, [this] {
        m_tabOrderPending = false;
        SortTabOrder();
    });
}

namespace {

// The widgets Tab may reach, in the order of the control tree.
void CollectTabStops(CControlUI* control, std::vector<QWidget*>& out) {
    if (!control)
        return;
    if (auto* peer = dynamic_cast<CQtControlPeer*>(control->GetPeer()))
        if (QWidget* widget = peer->Widget(); widget && (widget->focusPolicy() & Qt::TabFocus))
            out.push_back(widget);
    if (auto* container = dynamic_cast<CContainerUI*>(control))
        for (int i = 0; i < container->GetCount(); ++i)
            CollectTabStops(container->GetItemAt(i), out);
}

} // namespace

void CQtWindowWidget::SortTabOrder() {
    if (!m_window)
        return;
    std::vector<QWidget*> stops;
    CollectTabStops(m_window->GetPaintManager().GetRoot(), stops);
    // Each adjacent pair is chained, so stops a, b, c give the Tab order a to b to c.
    for (size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

bool CQtWindowWidget::InCaption(QPointF pos) const {
    if (!m_window)
        return false;
    CPaintManagerUI& pm = m_window->GetPaintManager();
    const DuiRect& c = pm.GetCaptionRect();
    const CDPI& dpi = pm.GetDPI();
    // A positive right margin is counted from the right edge: at width 800 with a scaled margin of
    // 120 the caption ends at x 680, while 0 lets it run to the full width.
    int right = c.right > 0 ? width() - dpi.Scale(c.right) : width();
    return pos.y() >= dpi.Scale(c.top) && pos.y() < dpi.Scale(c.bottom) &&
           pos.x() >= dpi.Scale(c.left) && pos.x() < right;
}

void CQtWindowWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && InCaption(event->position()) && windowHandle()) {
        // The platform takes over the drag, so the press is not passed to the base class.
        windowHandle()->startSystemMove();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CQtWindowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);
}

void CQtWindowWidget::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is removed so keypad keys count as unmodified; only keys without modifiers
    // are offered to the window, and a handled key is accepted.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (m_window && mods == Qt::NoModifier && m_window->OnPeerKey(ToolkitKey(event->key()))) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace DuiLib
