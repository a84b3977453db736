#pragma once

#include "ui/qt/IQtControlWidget.h"

#include <QSlider>

namespace DuiLib {

class CSliderUI;

// Slider of a slider control: dragging raises "movevaluechanged", letting
// go (or a step by keyboard or click) "valuechanged".
class CQtSliderWidget : public QSlider, public IQtControlWidget {
public:
    CQtSliderWidget(CSliderUI* control, QWidget* parent);
    void Refresh(uint32_t changes) override;
    void Detach() override { m_control = nullptr; }

private:
    CSliderUI* m_control;
};

} // namespace DuiLib
