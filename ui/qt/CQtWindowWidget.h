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
    // Widgets came or went: Tab follows the layout's order again (the
    // reading order) once the loop is idle. Widgets are made in that order,
    // but those of a page built later would otherwise come last.
    void TabOrderChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Enter and Escape that no control used: the window's accept and cancel.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool InCaption(QPointF pos) const;
    void SortTabOrder();

    WindowImplBase* m_window;
    bool m_tabOrderPending = false;
};

} // namespace DuiLib
