#pragma once

#include "ui/qt/IQtControlWidget.h"

#include <QSlider>

namespace DuiLib {

class CSliderUI;

// Slider of a slider control: dragging raises "movevaluechanged", letting
// go (or a step by keyboard, wheel or click) "valuechanged". A click on the
// groove moves the handle to the clicked place and goes on as a drag; one
// wheel notch moves one step.
class CQtSliderWidget : public QSlider, public IQtControlWidget {
public:
    CQtSliderWidget(CSliderUI* control, QWidget* parent);
    void Refresh(uint32_t changes) override;
    void Detach() override { m_control = nullptr; }

    // The value at a point of the widget, on the control's step grid.
    int ValueAt(QPoint pos) const;

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Release();

    CSliderUI* m_control;
    int m_wheelRest = 0; // eighths of a degree short of a whole notch
};

} // namespace DuiLib
