#pragma once

#include "ui/IUiBackend.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace DuiLib {

// Keyboard and pointer taken for a recording: the window's widget grabs
// both (under X11 real grabs, so other programs get nothing; the server
// keeps the lock keys working), and an event filter on the application
// hands every key and mouse button event to the sink instead of the
// program's widgets. It reports the grab lost when the window is
// deactivated or hidden. User-interface thread only.
class CQtInputCapture : public QObject {
public:
    CQtInputCapture(QWidget& window, IInputCaptureSink& sink);
    ~CQtInputCapture() override;
    bool Grabbed() const { return m_grabbed; }
    // Lets keyboard and pointer go; nothing more reaches the sink.
    void Stop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Lost();

    QPointer<QWidget> m_window;
    IInputCaptureSink& m_sink;
    bool m_grabbed = false;
    bool m_lost = false;
    bool m_stopped = false;
};

} // namespace DuiLib
