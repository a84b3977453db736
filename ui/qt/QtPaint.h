#pragma once

#include "ui/CContainerUI.h"

class QFont;
class QRect;
class QRegion;
class QWidget;

namespace DuiLib {

class CQtShownImages;

// Calls visit for every shown child of a control that paints its children,
// and theirs, in painting order (a child before the children it holds).
template <typename Visit>
void ForEachShownPart(CControlUI& control, Visit&& visit) {
    auto* container = dynamic_cast<CContainerUI*>(&control);
    if (!container)
        return;
    for (int i = 0; i < container->GetCount(); ++i) {
        CControlUI* part = container->GetItemAt(i);
        if (!part || !part->IsVisible())
            continue;
        visit(*part);
        ForEachShownPart(*part, visit);
    }
}

// Paints the dirty part of a control's widget through the toolkit's drawing
// calls; shown holds the pictures the widget shows. A control that paints
// its children (a device picture) paints those that meet dirty as well.
void PaintControl(CControlUI& control, QWidget& widget, CQtShownImages& shown,
                  const QRegion& dirty);

// True when the widget has the focus and its window has been worked with
// the keyboard (Tab): then the focus shows, as Qt's own styles show it.
bool ShowsFocus(const QWidget& widget);
// The mark of the keyboard focus: a frame in the accent colour with a dark
// line inside it (it shows on accent-coloured buttons too), just inside rc
// of the widget (its whole rectangle by default), over what is painted.
void PaintFocusFrame(QWidget& widget);
void PaintFocusFrame(QWidget& widget, const QRect& rc);

// The scale (dots per inch) of the window a control is in.
int DpiOf(const CControlUI& control);

// The toolkit font id at a display scale (dots per inch).
QFont FontFor(int fontId, int dpi);

} // namespace DuiLib
