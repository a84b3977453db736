/*
 * A Qt line edit bound to an edit control. The constructor wires the user's typing and Enter to
 * the control, then pulls the control's state through Refresh. Refresh copies the control's length
 * limit, read-only and key-capture mode, password echo, digits-only validation and text into the
 * widget. The event overrides send key presses in key-capture mode and focus changes back to the
 * control. Detach clears the control pointer, after which the control-facing handlers do nothing.
 */
#include "ui/qt/CQtEditWidget.h"

#include "ui/CEditUI.h"
#include "ui/qt/CQtBackend.h"
#include "ui/qt/QtInput.h"
#include "ui/qt/QtKeyCodes.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace DuiLib {

CQtEditWidget::CQtEditWidget(CEditUI* control, QWidget* parent)
    : QLineEdit(parent), m_control(control) {
    // textEdited fires only for the user's edits, not for setText, so Refresh writing the
    // control's text never echoes back into UserInput.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_control)
            m_control->UserInput(text.toStdString());
    });
    connect(this, &QLineEdit::returnPressed, this, [this] {
        if (m_control)
            m_control->UserReturn();
    });
    Refresh(kPeerAll);
}

void CQtEditWidget::Refresh(uint32_t changes) {
    if (!m_control)
        return;
    if (changes & kPeerValue) {
        // A maximum of zero or less means no limit of the control's own, so the widget falls back
        // to Qt's default of 32767 characters.
        setMaxLength(m_control->GetMaxChar() > 0 ? m_control->GetMaxChar() : 32767);
        setReadOnly(m_control->IsReadOnly() || m_control->IsKeyCapture());
        setContextMenuPolicy(m_control->IsKeyCapture() ? Qt::NoContextMenu
                                                       : Qt::DefaultContextMenu);
        setEchoMode(m_control->IsPasswordMode() ? QLineEdit::Password : QLineEdit::Normal);
        if (m_control->IsNumberOnly())
            setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this));
        else
            setValidator(nullptr);
    }
    QString text = QString::fromStdString(m_control->GetText());
    // Setting only a changed text keeps the cursor and selection when the control's text already
    // matches the widget.
    if (text != this->text()) {
        int cursor = cursorPosition();
        setText(text);
        // The old cursor is clamped to the new text: for example, cursor 10 with a new text of 4
        // characters lands at 4.
        setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
    }
}

bool CQtEditWidget::event(QEvent* event) {
    if (!m_control || !m_control->IsKeyCapture())
        return QLineEdit::event(event);
    switch (event->type()) {
    // Accepting ShortcutOverride stops the program's shortcuts from taking the key, so it arrives
    // here as a KeyPress.
    case QEvent::ShortcutOverride:
    case QEvent::KeyRelease:
        event->accept();
        return true;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        event->accept();
        // Auto-repeats are skipped, so a held key reaches the control once.
        if (!key->isAutoRepeat())
            m_control->UserKey(LinuxKeyCode(*key), key->key());
        return true;
    }
    default:
        return QLineEdit::event(event);
    }
}

void CQtEditWidget::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (m_control)
        ForwardInput(*m_control, event);
}

void CQtEditWidget::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (m_control)
        ForwardInput(*m_control, event);
}

// The themed look's rules are set when the widget first comes on screen: a
// page nobody opens costs nothing for them.
void CQtEditWidget::showEvent(QShowEvent* e) {
    CQtBackend::StyleWidget(*this);
    QLineEdit::showEvent(e);
}

} // namespace DuiLib
