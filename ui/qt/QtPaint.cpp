#include "ui/qt/QtPaint.h"

#include "ui/CControlUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/qt/CQtRenderContext.h"

#include <QPainter>
#include <QWidget>

namespace DuiLib {

void PaintControl(CControlUI& control, QWidget& widget) {
    QPainter painter(&widget);
    int dpi = control.GetManager() ? control.GetManager()->GetDPI().GetDPI() : 96;
    CQtRenderContext ctx(painter, QPoint(control.GetPos().left, control.GetPos().top), dpi);
    control.DoPaint(ctx);
}

} // namespace DuiLib
