/*
 * Draws the toolkit's drawing calls with a QPainter: each call turns window coordinates into
 * widget coordinates by subtracting the origin, then fills, strokes, copies pixels or lays out
 * text. Pictures are looked up in CQtImageCache by name and fetched at the drawn size, device
 * pixel ratio and DPI, then handed to the optional CQtShownImages. When a dirty region is given,
 * rectangle fills and picture drawing are cut to its rectangles, and a picture wholly outside it
 * is never fetched. Painter state changed by a call is saved and restored within that call.
 */
#include "ui/qt/CQtRenderContext.h"

#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/TDrawInfo.h"
#include "ui/qt/CQtImageCache.h"
#include "ui/qt/CQtShownImages.h"
#include "ui/qt/QtPaint.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QMargins>
#include <QPainter>
#include <QRegion>

namespace DuiLib {

namespace {

// The packed value is 0xAARRGGBB, the same layout as QRgb, so the bits pass unchanged; 0x80FF0000
// is half-transparent red.
QColor ToColor(uint32_t argb) {
    return QColor::fromRgba(static_cast<QRgb>(argb));
}

} // namespace

// A DPI of zero or less falls back to 96, the base that DrawImage divides by, so the scale factor
// stays 1 there.
CQtRenderContext::CQtRenderContext(QPainter& painter, QPoint origin, int dpi, CQtShownImages* shown,
                                   const QRegion* dirty)
    : m_painter(painter), m_origin(origin), m_dpi(dpi > 0 ? dpi : 96), m_shown(shown),
      m_dirty(dirty) {}

// Example: rc (110,50)-(210,80) with origin (100,40) gives QRect(10,10,100,30) in widget
// coordinates.
static QRect ToRect(const DuiRect& rc, QPoint origin) {
    return QRect(rc.left - origin.x(), rc.top - origin.y(), rc.Width(), rc.Height());
}

// Without a dirty region every target counts as met.
bool CQtRenderContext::Meets(const QRect& target) const {
    return !m_dirty || m_dirty->intersects(target);
}

void CQtRenderContext::FillRect(const DuiRect& rc, uint32_t argb) {
    QRect target = ToRect(rc, m_origin);
    if (!m_dirty) {
        m_painter.fillRect(target, ToColor(argb));
        return;
    }
    // Each dirty rectangle fills only its overlap with the target, so pixels outside the region
    // are left untouched.
    for (const QRect& r : *m_dirty)
        if (QRect part = r & target; !part.isEmpty())
            m_painter.fillRect(part, ToColor(argb));
}

void CQtRenderContext::FillGradient(const DuiRect& rc, uint32_t from, uint32_t to, bool vertical) {
    QRect r = ToRect(rc, m_origin);
    // The gradient runs from the top-left to the bottom-left when vertical, otherwise to the
    // top-right; colours are set at stops 0 and 1.
    QLinearGradient g(r.topLeft(), vertical ? r.bottomLeft() : r.topRight());
    g.setColorAt(0, ToColor(from));
    g.setColorAt(1, ToColor(to));
    m_painter.fillRect(r, g);
}

void CQtRenderContext::DrawFrame(const DuiRect& rc, int width, uint32_t argb, int round) {
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, round > 0);
    QPen pen(ToColor(argb));
    pen.setWidth(width);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the rectangle is inset by half the width to keep the whole
    // stroke inside rc; width 2 insets by 1 on each side.
    QRectF r =
        QRectF(ToRect(rc, m_origin)).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0);
    if (round > 0)
        m_painter.drawRoundedRect(r, round, round);
    else
        m_painter.drawRect(r);
    m_painter.restore();
}

void CQtRenderContext::FillEllipse(const DuiRect& rc, uint32_t argb) {
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(ToColor(argb));
    m_painter.drawEllipse(ToRect(rc, m_origin));
    m_painter.restore();
}

void CQtRenderContext::FillPie(const DuiRect& rc, int startAngle, int sweepAngle, uint32_t argb) {
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(ToColor(argb));
    // Qt counts angles counter-clockwise in 1/16 degree; ours run clockwise.
    m_painter.drawPie(ToRect(rc, m_origin), -startAngle * 16, -sweepAngle * 16);
    m_painter.restore();
}

void CQtRenderContext::DrawLine(DuiPoint from, DuiPoint to, int width, uint32_t argb) {
    m_painter.save();
    QPen pen(ToColor(argb));
    pen.setWidth(width);
    m_painter.setPen(pen);
    m_painter.drawLine(from.x - m_origin.x(), from.y - m_origin.y(), to.x - m_origin.x(),
                       to.y - m_origin.y());
    m_painter.restore();
}

bool CQtRenderContext::DrawImage(const DuiRect& rc, const CDuiString& image, uint32_t tint,
                                 int alpha) {
    // An image unknown to the cache returns false; every later early return reports instead
    // whether the cached entry still exists.
    const CQtImageCache::Image* found = CQtImageCache::Find(image);
    if (!found)
        return false;
    const TDrawInfo& info = found->info;
    QRect target = ToRect(rc, m_origin);
    if (info.hasDest) {
        int s = m_dpi;
        // Dest offsets and size are scaled by dpi/96; at 144 DPI a dest left of 10 moves the
        // target 15 pixels right.
        target =
            QRect(target.left() + info.dest.left * s / 96, target.top() + info.dest.top * s / 96,
                  info.dest.Width() * s / 96, info.dest.Height() * s / 96);
    }
    // An empty target or one outside the dirty region is neither fetched nor decoded.
    if (target.isEmpty() || !Meets(target))
        return CQtImageCache::Exists(*found);
    qreal dpr = m_painter.device() ? m_painter.device()->devicePixelRatio() : 1.0;
    std::shared_ptr<const CQtPicture> picture =
        CQtImageCache::Picture(*found, target.size(), dpr, m_dpi);
    if (!picture)
        return CQtImageCache::Exists(*found);
    // Handing the picture to the shown set keeps it held for as long as the widget shows it.
    if (m_shown)
        m_shown->Keep(picture);

    const qreal opacity = m_painter.opacity();
    // Fade and alpha run from 0 to 255 and multiply the current opacity; fade 255 and alpha 128 at
    // opacity 1 give about 0.5. The earlier opacity is put back afterwards.
    m_painter.setOpacity(opacity * (info.fade / 255.0) * (alpha / 255.0));
    // A tint of 0 means no tint: the picture's own pixels are drawn.
    const QImage& pixels = tint != 0 ? CQtImageCache::Tinted(*picture, tint) : picture->image;
    if (picture->stretch.isNull())
        CopyPixels(pixels, target, dpr);
    else
        DrawStretched(pixels, picture->stretch, target, dpr);
    m_painter.setOpacity(opacity);
    return true;
}

// The picture's pixels match the target's one to one (times the pixel
// ratio): each dirty rectangle copies its own piece.
void CQtRenderContext::CopyPixels(const QImage& image, const QRect& target, qreal dpr) {
    auto copy = [&](const QRect& part) {
        // The source is the part's offset within the target, scaled to image pixels; with dpr 2,
        // target at (10,10) and part (30,20,40x10), the source is (40,20,80x20).
        QRectF source(QPointF(part.topLeft() - target.topLeft()) * dpr, QSizeF(part.size()) * dpr);
        m_painter.drawImage(QRectF(part), image, source);
    };
    if (!m_dirty) {
        copy(target);
        return;
    }
    for (const QRect& r : *m_dirty)
        if (QRect part = r & target; !part.isEmpty())
            copy(part);
}

// Corners one to one, edges and middle stretched from their single pixel
// (they are the same all along, so no smoothing is wanted); corners of a
// target smaller than them shrink in proportion.
void CQtRenderContext::DrawStretched(const QImage& image, const QMargins& stretch,
                                     const QRect& target, qreal dpr) {
    // The stretch margins are in image pixels and are divided by dpr to get widget units.
    const QRectF t(target);
    auto fit = [](qreal a, qreal b, qreal room) {
        qreal sum = a + b;
        // When the two corners together are wider than the room, both shrink by room/sum; corners
        // of 8 and 8 in a width of 10 each become 5.
        return sum > room && sum > 0 ? room / sum : 1.0;
    };
    qreal kx = fit(stretch.left() / dpr, stretch.right() / dpr, t.width());
    qreal ky = fit(stretch.top() / dpr, stretch.bottom() / dpr, t.height());
    const qreal tx[4] = {t.left(), t.left() + stretch.left() / dpr * kx,
                         t.right() - stretch.right() / dpr * kx, t.right()};
    const qreal ty[4] = {t.top(), t.top() + stretch.top() / dpr * ky,
                         t.bottom() - stretch.bottom() / dpr * ky, t.bottom()};
    // Source columns are the left corner, the single stretched pixel after it, and the rest up to
    // the image's right edge; the rows follow the same pattern.
    const qreal sx[4] = {0, qreal(stretch.left()), qreal(stretch.left() + 1), qreal(image.width())};
    const qreal sy[4] = {0, qreal(stretch.top()), qreal(stretch.top() + 1), qreal(image.height())};
    auto draw = [&] {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (tx[i + 1] > tx[i] && ty[j + 1] > ty[j])
                    m_painter.drawImage(QRectF(tx[i], ty[j], tx[i + 1] - tx[i], ty[j + 1] - ty[j]),
                                        image,
                                        QRectF(sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]));
    };
    // Smoothing is turned off and the clip is changed here, so both are saved and restored around
    // the drawing.
    m_painter.save();
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (!m_dirty) {
        draw();
    } else {
        for (const QRect& r : *m_dirty) {
            if (QRect part = r & target; !part.isEmpty()) {
                // The whole nine-piece grid is drawn once per dirty rectangle, clipped to that
                // rectangle.
                m_painter.setClipRect(part);
                draw();
            }
        }
    }
    m_painter.restore();
}

void CQtRenderContext::DrawText(const DuiRect& rc, const CDuiString& text, uint32_t argb, int font,
                                unsigned align) {
    QFont qfont = FontFor(font, m_dpi);
    m_painter.save();
    m_painter.setFont(qfont);
    m_painter.setPen(ToColor(argb));
    int flags = 0;
    // Horizontal centring wins over right alignment; with neither flag the text is left-aligned,
    // and without vertical centring it is top-aligned.
    flags |= (align & DT_CENTER)  ? Qt::AlignHCenter
             : (align & DT_RIGHT) ? Qt::AlignRight
                                  : Qt::AlignLeft;
    flags |= (align & DT_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop;
    QRect r = ToRect(rc, m_origin);
    QString s = QString::fromStdString(text);
    if (align & DT_WORDBREAK) {
        flags |= Qt::TextWordWrap;
    } else {
        // Without word wrap the text stays on one line and is cut with an ellipsis to the
        // rectangle's width.
        s = QFontMetrics(qfont).elidedText(s, Qt::ElideRight, r.width());
    }
    m_painter.drawText(r, flags, s);
    m_painter.restore();
}

} // namespace DuiLib
