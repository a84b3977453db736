#pragma once

class QWidget;

namespace DuiLib {

class CControlUI;

// Paints a control into its widget through the toolkit's drawing calls.
void PaintControl(CControlUI& control, QWidget& widget);

} // namespace DuiLib
