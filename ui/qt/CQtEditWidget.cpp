#include "ui/qt/CQtEditWidget.h"

#include "ui/CEditUI.h"
#include "ui/qt/QtInput.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>

namespace DuiLib {

CQtEditWidget::CQtEditWidget(CEditUI* control, QWidget* parent)
    : QLineEdit(parent), m_control(control) {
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
        setMaxLength(m_control->GetMaxChar() > 0 ? m_control->GetMaxChar() : 32767);
        setReadOnly(m_control->IsReadOnly());
        setEchoMode(m_control->IsPasswordMode() ? QLineEdit::Password : QLineEdit::Normal);
        if (m_control->IsNumberOnly())
            setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this));
        else
            setValidator(nullptr);
    }
    QString text = QString::fromStdString(m_control->GetText());
    if (text != this->text()) {
        int cursor = cursorPosition();
        setText(text);
        setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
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

} // namespace DuiLib
