#pragma once

#include "ui/qt/IQtControlWidget.h"

#include <QProgressBar>

namespace DuiLib {

class CProgressUI;

// Progress bar of a plain progress control (one with pictures draws itself).
class CQtProgressWidget : public QProgressBar, public IQtControlWidget {
public:
    CQtProgressWidget(CProgressUI* control, QWidget* parent);
    void Refresh(uint32_t changes) override;
    void Detach() override { m_control = nullptr; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    CProgressUI* m_control;
};

} // namespace DuiLib
