#pragma once

#include <QWidget>

namespace DuiLib {

class WindowImplBase;

// Top-level widget of a toolkit window: frameless (the layouts draw their
// own title bar), dragged by its caption area, reporting size changes and
// close requests to the window.
class CQtWindowWidget : public QWidget {
public:
    CQtWindowWidget(WindowImplBase* window, QWidget* parent);
    void Detach() { m_window = nullptr; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool InCaption(QPointF pos) const;
    WindowImplBase* m_window;
};

} // namespace DuiLib
