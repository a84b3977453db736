#pragma once

#include "ui/qt/IQtControlWidget.h"

#include <QLineEdit>

namespace DuiLib {

class CEditUI;

// Line edit of an edit control: digits-only and length limits, typed text,
// Enter and focus changes go to the control.
class CQtEditWidget : public QLineEdit, public IQtControlWidget {
public:
    CQtEditWidget(CEditUI* control, QWidget* parent);
    void Refresh(uint32_t changes) override;
    void Detach() override { m_control = nullptr; }

protected:
    void showEvent(QShowEvent* event) override;
    // A key-capture field takes every key press (Tab and the program's
    // shortcuts included) as a key for its control, and types nothing.
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CEditUI* m_control;
};

} // namespace DuiLib
