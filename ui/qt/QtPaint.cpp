#include "ui/qt/QtPaint.h"

#include "ui/CPaintManagerUI.h"
#include "ui/qt/CQtImageCache.h"
#include "ui/qt/CQtRenderContext.h"
#include "ui/qt/CQtShownImages.h"

#include <QFont>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <algorithm>

namespace DuiLib {

namespace {

// The children of a control that paints them, those that meet dirty, each
// over what came before it.
void PaintParts(CControlUI& control, CQtRenderContext& ctx, const QRegion& dirty, QPoint origin) {
    ForEachShownPart(control, [&](CControlUI& part) {
        const DuiRect& rc = part.GetPos();
        if (dirty.intersects(
                QRect(rc.left - origin.x(), rc.top - origin.y(), rc.Width(), rc.Height())))
            part.DoPaint(ctx);
    });
}

// A plain layout without colour, picture or frame draws nothing; its
// widget is passed over on every repaint beneath a changing light.
bool DrawsNothing(const CControlUI& control) {
    static const char* const kPlain[] = {"Container", "HorizontalLayout", "VerticalLayout",
                                         "TabLayout"};
    if (control.GetBkColor() || !control.GetBkImage().empty() || !control.GetForeImage().empty() ||
        (control.GetBorderSize() > 0 && control.GetBorderColor()))
        return false;
    CDuiString cls = control.GetClass();
    return std::any_of(std::begin(kPlain), std::end(kPlain),
                       [&cls](const char* plain) { return cls == plain; });
}

// Whether Qt takes widget for opaque: it says it paints all its pixels, or
// Qt fills it with a solid colour first.
bool IsOpaque(const QWidget& widget) {
    if (widget.testAttribute(Qt::WA_OpaquePaintEvent) || widget.testAttribute(Qt::WA_PaintOnScreen))
        return true;
    if (!widget.autoFillBackground())
        return false;
    const QBrush& fill = widget.palette().brush(widget.backgroundRole());
    return fill.style() == Qt::SolidPattern && fill.isOpaque();
}

// Takes from left what the opaque widgets inside widget cover (at offset
// in the coordinates of left): Qt leaves them out of the widget's paint
// region.
void SubtractOpaqueChildren(const QWidget& widget, QPoint offset, QRegion& left) {
    for (QObject* object : widget.children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow() || !child->isVisible())
            continue;
        if (IsOpaque(*child))
            left -= child->geometry().translated(offset);
        else
            SubtractOpaqueChildren(*child, offset + child->pos(), left);
    }
}

// True when a paint of dirty covers all of widget that the widget itself
// paints.
bool PaintsWhole(const QWidget& widget, const QRegion& dirty) {
    if (dirty.rectCount() == 1 && dirty.boundingRect().contains(widget.rect()))
        return true;
    QRegion left = QRegion(widget.rect()) - dirty;
    SubtractOpaqueChildren(widget, QPoint(0, 0), left);
    return left.isEmpty();
}

} // namespace

int DpiOf(const CControlUI& control) {
    return control.GetManager() ? control.GetManager()->GetDPI().GetDPI() : 96;
}

QFont FontFor(int fontId, int dpi) {
    const TFontInfo& f = CPaintManagerUI::GetFont(fontId);
    QFont font(QString::fromStdString(f.family));
    font.setPixelSize(std::max(6, f.size * (dpi > 0 ? dpi : 96) / 96));
    font.setBold(f.bold);
    font.setUnderline(f.underline);
    font.setItalic(f.italic);
    return font;
}

void PaintControl(CControlUI& control, QWidget& widget, CQtShownImages& shown,
                  const QRegion& dirty) {
    if (DrawsNothing(control)) {
        shown.Release();
        return;
    }
    CQtImageCache::CheckSkinFolder();
    QPainter painter(&widget);
    QPoint origin(control.GetPos().left, control.GetPos().top);
    CQtRenderContext ctx(painter, origin, DpiOf(control), &shown, &dirty);
    // A paint of the whole widget says which pictures it shows now: those it
    // showed before its size or scale changed are let go.
    shown.BeginPaint(PaintsWhole(widget, dirty));
    control.DoPaint(ctx);
    if (control.PaintsChildren())
        PaintParts(control, ctx, dirty, origin);
    shown.EndPaint();
}

bool ShowsFocus(const QWidget& widget) {
    const QWidget* window = widget.window();
    return widget.hasFocus() && window && window->testAttribute(Qt::WA_KeyboardFocusChange);
}

void PaintFocusFrame(QWidget& widget) {
    PaintFocusFrame(widget, widget.rect());
}

void PaintFocusFrame(QWidget& widget, const QRect& rc) {
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    QPen accent(widget.palette().highlight().color());
    accent.setWidthF(2.0);
    painter.setPen(accent);
    painter.drawRoundedRect(QRectF(rc).adjusted(1, 1, -1, -1), 4, 4);
    QPen inner(widget.palette().window().color());
    inner.setWidthF(1.0);
    painter.setPen(inner);
    painter.drawRoundedRect(QRectF(rc).adjusted(2.5, 2.5, -2.5, -2.5), 3, 3);
}

} // namespace DuiLib
