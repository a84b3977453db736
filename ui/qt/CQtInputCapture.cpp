/*
 * Captures all input of the application for a sink while it is active. The constructor installs an
 * application-wide event filter and, for a visible window, grabs keyboard and mouse. The filter
 * reports key and mouse-button events to the sink as Linux codes and swallows them, along with
 * wheel events and shortcut overrides. Deactivation of the application, or deactivation or hiding
 * of the window, reports the loss once; input is still swallowed afterwards but no longer
 * reported. Stop removes the filter and the grabs once, and the destructor calls it.
 */
#include "ui/qt/CQtInputCapture.h"

#include "ui/qt/QtKeyCodes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace DuiLib {

namespace {

// Linux BTN_* codes of the mouse buttons; 0 for others.
int LinuxButtonCode(Qt::MouseButton button) {
    // For example, the left button gives 0x110; any other button gives 0, which the filter
    // swallows without reporting.
    switch (button) {
    case Qt::LeftButton:
        return 0x110;
    case Qt::RightButton:
        return 0x111;
    case Qt::MiddleButton:
        return 0x112;
    case Qt::BackButton:
        return 0x113;
    case Qt::ForwardButton:
        return 0x114;
    default:
        return 0;
    }
}

} // namespace

CQtInputCapture::CQtInputCapture(QWidget& window, IInputCaptureSink& sink)
    : m_window(&window), m_sink(sink) {
    qApp->installEventFilter(this);
    // A hidden window is not grabbed; m_grabbed records whether the keyboard grab took effect.
    if (window.isVisible()) {
        window.grabKeyboard();
        window.grabMouse();
        m_grabbed = QWidget::keyboardGrabber() == &window;
    }
}

CQtInputCapture::~CQtInputCapture() {
    Stop();
}

void CQtInputCapture::Stop() {
    if (m_stopped)
        return;
    m_stopped = true;
    qApp->removeEventFilter(this);
    if (m_window) {
        // Releasing only while this window is still the grabber leaves a grab that another widget
        // has taken since untouched.
        if (QWidget::keyboardGrabber() == m_window)
            m_window->releaseKeyboard();
        if (QWidget::mouseGrabber() == m_window)
            m_window->releaseMouse();
    }
}

void CQtInputCapture::Lost() {
    if (m_lost)
        return;
    m_lost = true;
    m_sink.OnCaptureLost();
}

bool CQtInputCapture::eventFilter(QObject* watched, QEvent* event) {
    if (m_stopped)
        return false;
    switch (event->type()) {
    // Accepting the override keeps the program's shortcuts from acting on a captured key.
    case QEvent::ShortcutOverride:
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        CapturedInputEvent captured;
        captured.pressed = event->type() == QEvent::KeyPress;
        captured.code = LinuxKeyCode(*key);
        captured.autoRepeat = key->isAutoRepeat();
        if (!m_lost)
            m_sink.OnCapturedInput(captured);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        CapturedInputEvent captured;
        captured.key = false;
        // A double click counts as a press, so each button press is reported even when it
        // completes a double click.
        captured.pressed = event->type() != QEvent::MouseButtonRelease;
        captured.code = LinuxButtonCode(mouse->button());
        QPoint at = mouse->globalPosition().toPoint();
        captured.screen = {at.x(), at.y()};
        if (!m_lost && captured.code)
            m_sink.OnCapturedInput(captured);
        return true;
    }
    case QEvent::Wheel:
        return true;
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        // Only the captured window's own deactivation or hiding counts as a loss, and returning
        // false lets the event still reach its target.
        if (watched == m_window)
            Lost();
        return false;
    case QEvent::ApplicationDeactivate:
        Lost();
        return false;
    default:
        return false;
    }
}

} // namespace DuiLib
