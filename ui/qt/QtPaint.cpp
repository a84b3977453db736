#include "ui/qt/QtPaint.h"

#include "ui/CControlUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/qt/CQtRenderContext.h"

#include <QFont>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace DuiLib {

QFont FontFor(int fontId, int dpi) {
    const TFontInfo& f = CPaintManagerUI::GetFont(fontId);
    QFont font(QString::fromStdString(f.family));
    font.setPixelSize(std::max(6, f.size * (dpi > 0 ? dpi : 96) / 96));
    font.setBold(f.bold);
    font.setUnderline(f.underline);
    font.setItalic(f.italic);
    return font;
}

void PaintControl(CControlUI& control, QWidget& widget) {
    QPainter painter(&widget);
    int dpi = control.GetManager() ? control.GetManager()->GetDPI().GetDPI() : 96;
    CQtRenderContext ctx(painter, QPoint(control.GetPos().left, control.GetPos().top), dpi);
    control.DoPaint(ctx);
}

} // namespace DuiLib
