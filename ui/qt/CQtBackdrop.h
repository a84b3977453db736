#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <functional>

class QPainter;
class QRect;
class QWidget;

namespace DuiLib {

// What lies beneath the changing parts of a widget, composed once: the
// widgets beneath it as Qt paints them (the window, each parent, and the
// parents' earlier children that it overlaps), then what the widget itself
// draws under its parts. A changed part then repaints as one copy of these
// pixels and the part over them, and the widget may be opaque to Qt, which
// then leaves its parents unpainted. It is kept for one size, place in the
// window, pixel ratio and scale; Invalidate says that something beneath
// changed. Held in the format of the window's pixels, so that a copy is a
// plain copy. User-interface thread only.
class CQtBackdrop {
public:
    // True when the backdrop shows what lies beneath widget at dpi now.
    bool Matches(const QWidget& widget, int dpi) const;
    // Composes it for widget at dpi; drawOwn draws the widget's own
    // background over what lies beneath (widget coordinates).
    void Compose(const QWidget& widget, int dpi, const std::function<void(QPainter&)>& drawOwn);
    void Invalidate() { m_valid = false; }
    bool IsValid() const { return m_valid; }
    // Lets the pixels go (the widget is hidden).
    void Release();
    // Copies the backdrop's pixels under rect (widget coordinates) to
    // painter, replacing what is there.
    void Paint(QPainter& painter, const QRect& rect) const;
    const QImage& Image() const { return m_image; }

private:
    QImage m_image;
    QPoint m_inWindow;
    QSize m_size;
    QSize m_windowSize;
    qreal m_dpr = 0;
    int m_dpi = 0;
    bool m_valid = false;
};

} // namespace DuiLib
