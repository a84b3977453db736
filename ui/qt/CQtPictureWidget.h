#pragma once

#include "ui/UiTypes.h"
#include "ui/qt/CQtBackdrop.h"
#include "ui/qt/CQtShownImages.h"
#include "ui/qt/IQtControlWidget.h"

#include <QAccessible>
#include <QRect>
#include <QWidget>
#include <map>
#include <utility>
#include <vector>

namespace DuiLib {

class CControlUI;

// Widget of a control that paints its children (a device picture with its
// key and light buttons). The children ("parts") have no widgets: a part
// that changes repaints only its own rectangle here, and the widget hands
// each part its own input (press, release, double click, hover with enter
// and leave, context menu), cursor and tooltip, and shows it to assistive
// technology as a named button. Presses outside every part, and drags that
// start there, go to the picture itself. What lies beneath the parts (the
// widgets under the picture and the picture's own background) is composed
// once into a backdrop: the widget is opaque to Qt, and a changed part
// repaints as a copy of the backdrop under it and the part over that.
class CQtPictureWidget : public QWidget, public IQtControlWidget {
public:
    CQtPictureWidget(CControlUI* control, QWidget* parent);
    ~CQtPictureWidget() override;
    void Refresh(uint32_t changes) override;
    void Detach() override;

    // A part changed: repaints where it was and where it is.
    void PartChanged(const CControlUI& part, const DuiRect& was);
    // A part asks for the keyboard focus.
    void FocusPart(CControlUI& part);
    // A part is going away: repaints where it was and forgets it.
    void PartGone(CControlUI& part, const DuiRect& was);

    // The shown parts in painting order, and a part's rectangle here.
    std::vector<CControlUI*> Parts() const;
    QRect PartRect(const CControlUI& part) const;
    // The topmost shown part under a point that takes the mouse, or null.
    CControlUI* PartAt(QPoint pos) const;
    CControlUI* FocusedPart() const { return m_focus; }
    // The accessible object of a part (registered with Qt's accessibility
    // on first use, dropped with the part).
    QAccessibleInterface* AccessibleOf(CControlUI* part);
    // Activates a part as a click would.
    void Press(CControlUI& part);
    // Something shown in changed was repainted: each picture that changed
    // lies under (or over) composes its backdrop again before its next paint.
    static void SomethingChanged(const QWidget& changed);
    // Whether the backdrop is composed (tests).
    bool HasBackdrop() const { return m_backdrop.IsValid(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    DuiPoint Origin() const;
    QRect ToWidget(const DuiRect& rc) const;
    bool MouseEvent(QEvent* event);
    bool KeyEvent(QEvent* event);
    bool ToolTipEvent(QEvent* event);
    // Sends event to target (a part or the picture); false when the widget
    // went away meanwhile.
    bool Forward(CControlUI* target, QEvent* event);
    // Moves the hover to part, with leave and enter.
    bool SetHot(CControlUI* part, QPoint pos);
    CControlUI* StepPart(int step) const;
    void MoveFocus(int step);
    void UpdateCursor();
    void ComposeBackdrop(int dpi);
    // The shown parts with their rectangles here, in painting order.
    void CollectParts();

    CControlUI* m_control;
    CControlUI* m_hot = nullptr;
    CControlUI* m_captured = nullptr; // the part a press started on
    bool m_pictureCaptured = false;   // a press started outside the parts
    CControlUI* m_focus = nullptr;
    CQtShownImages m_shown;
    CQtBackdrop m_backdrop;
    CQtShownImages m_backdropShown;                     // what the backdrop was composed from
    std::vector<std::pair<CControlUI*, QRect>> m_parts; // kept between paints
    QRect m_changed; // around the parts changed since the last paint
    std::map<const CControlUI*, QAccessible::Id> m_accessible;
};

} // namespace DuiLib
