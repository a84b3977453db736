#pragma once

#include "ui/qt/CQtShownImages.h"
#include "ui/qt/IQtControlWidget.h"

#include <QPushButton>

namespace DuiLib {

class CButtonUI;

// Push button of a button, option or check box control. A control with
// status images draws itself; a plain one looks like a themed push button.
// Input goes to the control, which decides on activation.
class CQtButtonWidget : public QPushButton, public IQtControlWidget {
public:
    CQtButtonWidget(CButtonUI* control, QWidget* parent);
    void Refresh(uint32_t changes) override;
    void Detach() override { m_control = nullptr; }
    // A button the layout gave pictures, colours or a frame draws itself;
    // a plain one looks like a themed push button.
    bool DrawsItself() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void SyncLook();
    CButtonUI* m_control;
    CQtShownImages m_shown;
};

} // namespace DuiLib
