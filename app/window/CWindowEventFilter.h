#pragma once

#include <QElapsedTimer>
#include <QObject>

namespace zorvek::core {
class CMainWnd;
}

namespace zorvek::window {

// Installed on the main window's widget: passes activation and hover on to
// the main window (they show and hide its preview), and notes in the trace
// how long after the start the first paint came.
class CWindowEventFilter : public QObject {
public:
    CWindowEventFilter(core::CMainWnd& wnd, const QElapsedTimer& start);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    core::CMainWnd& m_wnd;
    QElapsedTimer m_start;
    bool m_painted = false;
};

} // namespace zorvek::window
