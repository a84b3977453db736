#pragma once

#include "ui/qt/CQtShownImages.h"
#include "ui/qt/IQtControlWidget.h"

#include <QWidget>

class QKeyEvent;

namespace DuiLib {

class CControlUI;

// Widget of the controls that draw themselves (labels, containers, custom
// controls): paints through the control and hands it the input events.
class CQtCanvasWidget : public QWidget, public IQtControlWidget {
public:
    CQtCanvasWidget(CControlUI* control, QWidget* parent);
    void Refresh(uint32_t changes) override;
    void Detach() override { m_control = nullptr; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool TakesKey(const QKeyEvent& event) const;

    CControlUI* m_control;
    CQtShownImages m_shown;
};

} // namespace DuiLib
