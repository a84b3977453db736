#pragma once

#include "ui/IRenderContext.h"

#include <QPoint>

class QImage;
class QMargins;
class QPainter;
class QRect;
class QRegion;

namespace DuiLib {

class CQtShownImages;

// Draws the toolkit's drawing calls with a QPainter. Window coordinates are
// moved by origin (the widget's position in the window); scale is the
// window's DPI factor for fonts and image corners. Pictures come from the
// image cache at the size they are drawn; shown (when given) holds them for
// the widget. With a dirty region (widget coordinates) pictures and fills
// touch only its rectangles: a picture outside it is neither drawn nor
// decoded, and a large one under a few small changed rectangles is copied
// only there (Qt would otherwise hand the whole picture to its threads).
class CQtRenderContext : public IRenderContext {
public:
    CQtRenderContext(QPainter& painter, QPoint origin, int dpi, CQtShownImages* shown = nullptr,
                     const QRegion* dirty = nullptr);
    void FillRect(const DuiRect& rc, uint32_t argb) override;
    void FillGradient(const DuiRect& rc, uint32_t from, uint32_t to, bool vertical) override;
    void DrawFrame(const DuiRect& rc, int width, uint32_t argb, int round) override;
    void FillEllipse(const DuiRect& rc, uint32_t argb) override;
    void FillPie(const DuiRect& rc, int startAngle, int sweepAngle, uint32_t argb) override;
    void DrawLine(DuiPoint from, DuiPoint to, int width, uint32_t argb) override;
    bool DrawImage(const DuiRect& rc, const CDuiString& image, uint32_t tint, int alpha) override;
    void DrawText(const DuiRect& rc, const CDuiString& text, uint32_t argb, int font,
                  unsigned align) override;

private:
    // Whether target meets the dirty region.
    bool Meets(const QRect& target) const;
    // Copies the pixels of an image made for target to where target meets
    // the dirty region.
    void CopyPixels(const QImage& image, const QRect& target, qreal dpr);
    // Draws a picture whose one-pixel middles stretch over target.
    void DrawStretched(const QImage& image, const QMargins& stretch, const QRect& target,
                       qreal dpr);

    QPainter& m_painter;
    QPoint m_origin;
    int m_dpi;
    CQtShownImages* m_shown;
    const QRegion* m_dirty;
};

} // namespace DuiLib
