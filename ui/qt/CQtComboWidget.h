#pragma once

#include "ui/qt/IQtControlWidget.h"

#include <QComboBox>

namespace DuiLib {

class CComboUI;

// Combo box of a combo control: its rows' texts; a choice by the user
// selects the row (with "itemselect").
class CQtComboWidget : public QComboBox, public IQtControlWidget {
public:
    CQtComboWidget(CComboUI* control, QWidget* parent);
    void Refresh(uint32_t changes) override;
    void Detach() override { m_control = nullptr; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CComboUI* m_control;
};

} // namespace DuiLib
