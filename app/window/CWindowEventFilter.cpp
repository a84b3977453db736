#include "app/window/CWindowEventFilter.h"

#include "common/Log.h"
#include "core/CMainWnd.h"
#include "core/MainMessages.h"

#include <QEvent>

namespace zorvek::window {

CWindowEventFilter::CWindowEventFilter(core::CMainWnd& wnd, const QElapsedTimer& start)
    : m_wnd(wnd), m_start(start) {}

bool CWindowEventFilter::eventFilter(QObject* object, QEvent* event) {
    using core::msg::kActivate;
    using core::msg::kMouseHover;
    switch (event->type()) {
    case QEvent::WindowActivate:
        m_wnd.HandleMessage(kActivate, 1, 0);
        break;
    case QEvent::WindowDeactivate:
        m_wnd.HandleMessage(kActivate, 0, 0);
        break;
    case QEvent::Enter:
        m_wnd.HandleMessage(kMouseHover, 1, 0);
        break;
    case QEvent::Leave:
        m_wnd.HandleMessage(kMouseHover, 0, 0);
        break;
    case QEvent::Paint:
        if (!m_painted) {
            m_painted = true;
            ZLOG_INFO("main", "first paint %lld ms after start",
                      static_cast<long long>(m_start.elapsed()));
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(object, event);
}

} // namespace zorvek::window
