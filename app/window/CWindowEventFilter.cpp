/*
 * Forwards window activation and mouse enter and leave to the main window as messages with value 1
 * or 0, and logs the elapsed time at the first paint only. No event is swallowed: each one goes on
 * to the base filter afterwards.
 */
#include "app/window/CWindowEventFilter.h"

#include "common/Log.h"
#include "core/CMainWnd.h"
#include "core/MainMessages.h"

#include <QEvent>

namespace zorvek::window {

CWindowEventFilter::CWindowEventFilter(core::CMainWnd& wnd, const QElapsedTimer& start)
    : m_wnd(wnd), m_start(start) {}

bool CWindowEventFilter::eventFilter(QObject* object, QEvent* event) {
    // The window's events the main window hears of, with the message's value.
    struct Forwarded {
        QEvent::Type type;
        uint32_t message;
        uintptr_t value;
    };
    static constexpr Forwarded kForwarded[] = {
        {QEvent::WindowActivate, core::msg::kActivate, 1},
        {QEvent::WindowDeactivate, core::msg::kActivate, 0},
        {QEvent::Enter, core::msg::kMouseHover, 1},
        {QEvent::Leave, core::msg::kMouseHover, 0},
    };
    for (const Forwarded& f : kForwarded) {
        if (event->type() == f.type)
            m_wnd.HandleMessage(f.message, f.value, 0);
    }
    // m_painted makes this a one-time log; m_start is a copy of the program's timer, so elapsed
    // counts from the program's start.
    if (event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        ZLOG_INFO("main", "first paint %lld ms after start",
                  static_cast<long long>(m_start.elapsed()));
    }
    return QObject::eventFilter(object, event);
}

} // namespace zorvek::window
