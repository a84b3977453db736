/*
 * Caches an image of what lies beneath a widget in its window, with the widget's own drawing on
 * top, and paints it back. Compose renders the widget's ancestors and the siblings beneath it into
 * m_image, then calls drawOwn and records the geometry the image was made for. Matches compares
 * that record with the widget's current position, size, window size, pixel ratio and dpi, so a
 * caller can reuse the image or compose again. Paint copies part of the image, and Release drops
 * it.
 */
#include "ui/qt/CQtBackdrop.h"

#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <vector>

namespace DuiLib {

namespace {

// Where widget lies in its window.
QRect InWindow(const QWidget& widget) {
    return QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
}

// Renders what of source lies under widget (and, with children, what its
// children draw there) into image, whose pixels are widget's.
void RenderUnder(QImage& image, const QWidget& widget, QWidget& source,
                 QWidget::RenderFlags flags) {
    const QPoint at = widget.mapTo(widget.window(), QPoint(0, 0));
    const QPoint sourceAt = source.mapTo(source.window(), QPoint(0, 0));
    // The widget's area in the source's coordinates, clipped to the source. Example: a 80x20
    // widget at (50,40) over a 100x100 source at (30,10) gives the area (20,30) 80x20.
    const QRect area = QRect(at - sourceAt, widget.size()) & source.rect();
    if (area.isEmpty())
        return;
    // The target offset maps the area back into the widget's pixels: (20,30) + (30,10) - (50,40) =
    // (0,0).
    source.render(&image, area.topLeft() + sourceAt - at, QRegion(area), flags);
}

} // namespace

bool CQtBackdrop::Matches(const QWidget& widget, int dpi) const {
    // Any change of dpi or pixel ratio makes the cache stale.
    if (!m_valid || m_dpi != dpi || m_dpr != widget.devicePixelRatioF())
        return false;
    const QRect at = InWindow(widget);
    return at.topLeft() == m_inWindow && at.size() == m_size &&
           widget.window()->size() == m_windowSize;
}

void CQtBackdrop::Compose(const QWidget& widget, int dpi,
                          const std::function<void(QPainter&)>& drawOwn) {
    const qreal dpr = widget.devicePixelRatioF();
    const QSize device = (QSizeF(widget.size()) * dpr).toSize();
    // A translucent window keeps alpha in the image.
    const QImage::Format format = widget.window()->testAttribute(Qt::WA_TranslucentBackground)
                                      ? QImage::Format_ARGB32_Premultiplied
                                      : QImage::Format_RGB32;
    // The image is reallocated only when its size or format changes.
    if (m_image.size() != device || m_image.format() != format)
        m_image = QImage(device, format);
    m_image.setDevicePixelRatio(dpr);
    m_image.fill(Qt::transparent);

    // The widgets from the window down to the widget's parent, each alone,
    // with the children that come before the next one on the way (those lie
    // beneath it) whole.
    std::vector<QWidget*> way;
    // Walks up to the top-level window and stops there; inserting at the front puts the window
    // first.
    for (QWidget* w = widget.parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        way.insert(way.begin(), w);
    for (size_t i = 0; i < way.size(); ++i) {
        QWidget* level = way[i];
        const QObject* next = i + 1 < way.size() ? static_cast<const QObject*>(way[i + 1])
                                                 : static_cast<const QObject*>(&widget);
        // Only the window level draws its background.
        RenderUnder(m_image, widget, *level,
                    i == 0 ? QWidget::RenderFlags(QWidget::DrawWindowBackground)
                           : QWidget::RenderFlags());
        for (QObject* child : level->children()) {
            // Children listed before the next widget on the way lie beneath it; the rest are not
            // drawn.
            if (child == next)
                break;
            auto* sibling = qobject_cast<QWidget*>(child);
            // Hidden children and separate windows are skipped.
            if (sibling && !sibling->isWindow() && sibling->isVisible())
                RenderUnder(m_image, widget, *sibling, QWidget::DrawChildren);
        }
    }
    {
        QPainter painter(&m_image);
        drawOwn(painter);
    }
    // The geometry is recorded after drawing, so Matches compares against what the image shows.
    const QRect at = InWindow(widget);
    m_inWindow = at.topLeft();
    m_size = at.size();
    m_windowSize = widget.window()->size();
    m_dpr = dpr;
    m_dpi = dpi;
    m_valid = true;
}

void CQtBackdrop::Release() {
    m_image = QImage();
    m_valid = false;
}

void CQtBackdrop::Paint(QPainter& painter, const QRect& rect) const {
    const QPainter::CompositionMode mode = painter.compositionMode();
    // Source mode replaces the target pixels, alpha included, instead of blending; the previous
    // mode is restored afterwards.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The source rectangle is scaled by m_dpr because the image is in device pixels: a 20x5 rect
    // at (10,0) with a ratio of 2 reads a 40x10 area at (20,0).
    painter.drawImage(QRectF(rect), m_image,
                      QRectF(QPointF(rect.topLeft()) * m_dpr, QSizeF(rect.size()) * m_dpr));
    painter.setCompositionMode(mode);
}

} // namespace DuiLib
