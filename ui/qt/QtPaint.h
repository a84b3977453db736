#pragma once

class QFont;
class QWidget;

namespace DuiLib {

class CControlUI;

// Paints a control into its widget through the toolkit's drawing calls.
void PaintControl(CControlUI& control, QWidget& widget);

// The toolkit font id at a display scale (dots per inch).
QFont FontFor(int fontId, int dpi);

} // namespace DuiLib
