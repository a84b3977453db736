#pragma once

class QFont;
class QRegion;
class QWidget;

namespace DuiLib {

class CControlUI;
class CQtShownImages;

// Paints the dirty part of a control's widget through the toolkit's drawing
// calls; shown holds the pictures the widget shows. A control that paints
// its children (a device picture) paints those that meet dirty as well.
void PaintControl(CControlUI& control, QWidget& widget, CQtShownImages& shown,
                  const QRegion& dirty);

// The scale (dots per inch) of the window a control is in.
int DpiOf(const CControlUI& control);

// The toolkit font id at a display scale (dots per inch).
QFont FontFor(int fontId, int dpi);

} // namespace DuiLib
