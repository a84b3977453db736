/*
 * Forwards window operations to one frameless CQtWindowWidget that it creates and later destroys.
 * The widget is held through a guarded pointer, so every method first checks it and does nothing
 * once it is gone.
 */
#include "ui/qt/CQtWindowPeer.h"

#include "ui/CResourceManager.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

namespace DuiLib {

CQtWindowPeer::CQtWindowPeer(WindowImplBase& window, QWidget* parent)
    : m_widget(new CQtWindowWidget(&window, parent)) {}

CQtWindowPeer::~CQtWindowPeer() {
    Destroy();
}

void CQtWindowPeer::SetTitle(const CDuiString& title) {
    if (m_widget)
        m_widget->setWindowTitle(QString::fromStdString(title));
}

void CQtWindowPeer::SetGeometry(const DuiRect& rc) {
    if (!m_widget)
        return;
    m_widget->resize(rc.Width(), rc.Height());
    // A rectangle at (0,0) only resizes the window and leaves its position alone.
    if (rc.left != 0 || rc.top != 0)
        m_widget->move(rc.left, rc.top);
}

DuiRect CQtWindowPeer::GetGeometry() const {
    if (!m_widget)
        return {};
    QRect g = m_widget->geometry();
    // Qt's geometry holds a width and height, which are turned into exclusive right and bottom
    // edges.
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void CQtWindowPeer::Show(bool show) {
    if (m_widget)
        m_widget->setVisible(show);
}

void CQtWindowPeer::Center() {
    if (!m_widget)
        return;
    QRect area;
    // A visible parent centres the window over itself; otherwise the primary screen's work area is
    // used, and when neither gives an area the window is not moved.
    if (QWidget* parent = m_widget->parentWidget(); parent && parent->isVisible())
        area = parent->geometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    QSize size = m_widget->size();
    m_widget->move(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2);
}

void CQtWindowPeer::Minimize() {
    if (m_widget)
        m_widget->showMinimized();
}

void CQtWindowPeer::Maximize() {
    if (m_widget)
        m_widget->showMaximized();
}

void CQtWindowPeer::Restore() {
    if (!m_widget)
        return;
    // Minimised and then hidden, a window would come back minimised: the
    // state is cleared before it is shown.
    m_widget->setWindowState(m_widget->windowState() &
                             ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    m_widget->show();
    m_widget->raise();
    m_widget->activateWindow();
}

bool CQtWindowPeer::IsMaximized() const {
    return m_widget && m_widget->isMaximized();
}

bool CQtWindowPeer::IsMinimized() const {
    return m_widget && m_widget->isMinimized();
}

void CQtWindowPeer::SetMinimumSize(DuiSize size) {
    if (!m_widget)
        return;
    // Never larger than the screen's work area: the window must fit there.
    if (QScreen* screen =
            m_widget->screen() ? m_widget->screen() : QGuiApplication::primaryScreen()) {
        const QSize area = screen->availableSize();
        size.cx = std::min(size.cx, area.width());
        size.cy = std::min(size.cy, area.height());
    }
    m_widget->setMinimumSize(size.cx, size.cy);
}

void CQtWindowPeer::SetModal(bool modal) {
    if (m_widget)
        m_widget->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
}

void CQtWindowPeer::SetIcon(const CDuiString& image) {
    if (m_widget)
        m_widget->setWindowIcon(
            QIcon(QString::fromStdString(CResourceManager::ResolvePath(image))));
}

void CQtWindowPeer::Destroy() {
    if (!m_widget)
        return;
    // Detaching first stops the widget from calling back into the window; deleteLater defers the
    // deletion to the event loop, and clearing the pointer makes a second Destroy, such as the
    // destructor's, return at once.
    m_widget->Detach();
    m_widget->hide();
    m_widget->deleteLater();
    m_widget = nullptr;
}

} // namespace DuiLib
