/*
 * Turns a Qt widget's input into the toolkit's TEventUI events and hands each to its control's
 * Event. Make fills in the sender, the key state and a window point, which is the widget-local
 * position plus an origin. ForwardInput picks the toolkit event type for each Qt event and returns
 * false for events it does not handle, so the caller can pass those on. The small lookups map Qt
 * keys, cursor names and class names to what the toolkit and Qt expect. Input that matches nothing
 * falls back to the Qt key, the arrow cursor or false.
 */
#include "ui/qt/QtInput.h"

#include "ui/CControlUI.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace DuiLib {

namespace {

// Only Control and Shift reach the toolkit; Alt, Meta and the keypad flag are dropped.
uint16_t KeyState(Qt::KeyboardModifiers mods) {
    uint16_t state = 0;
    if (mods & Qt::ControlModifier)
        state |= kKeyStateControl;
    if (mods & Qt::ShiftModifier)
        state |= kKeyStateShift;
    return state;
}

TEventUI Make(CControlUI& control, int type, QPointF local, Qt::KeyboardModifiers mods,
              DuiPoint origin) {
    TEventUI e;
    e.Type = type;
    e.pSender = &control;
    // Fractions are cut toward zero: with origin (100, 40), a local position of (5.7, 3.2) becomes
    // the window point (105, 43).
    e.ptMouse = {origin.x + static_cast<int>(local.x()), origin.y + static_cast<int>(local.y())};
    e.wKeyState = KeyState(mods);
    return e;
}

} // namespace

int ToolkitKey(int qtKey) {
    static const struct {
        int qt;
        int toolkit;
    } kKeys[] = {{Qt::Key_Return, kKeyReturn},
                 {Qt::Key_Enter, kKeyReturn},
                 {Qt::Key_Escape, kKeyEscape},
                 {Qt::Key_PageUp, kKeyPageUp},
                 {Qt::Key_PageDown, kKeyPageDown},
                 {Qt::Key_End, kKeyEnd},
                 {Qt::Key_Home, kKeyHome},
                 {Qt::Key_Left, kKeyLeft},
                 {Qt::Key_Up, kKeyUp},
                 {Qt::Key_Right, kKeyRight},
                 {Qt::Key_Down, kKeyDown}};
    // Return and Enter both give kKeyReturn; a key not in the table comes back unchanged.
    for (const auto& key : kKeys)
        if (key.qt == qtKey)
            return key.toolkit;
    return qtKey;
}

Qt::CursorShape CursorShapeFor(const CDuiString& name) {
    static const struct {
        const char* name;
        Qt::CursorShape shape;
    } kCursors[] = {{"hand", Qt::PointingHandCursor}, {"ibeam", Qt::IBeamCursor},
                    {"cross", Qt::CrossCursor},       {"sizeall", Qt::SizeAllCursor},
                    {"sizewe", Qt::SizeHorCursor},    {"sizens", Qt::SizeVerCursor},
                    {"no", Qt::ForbiddenCursor},      {"wait", Qt::WaitCursor}};
    // Names must match exactly, case included; any other name gives the arrow.
    for (const auto& cursor : kCursors)
        if (name == cursor.name)
            return cursor.shape;
    return Qt::ArrowCursor;
}

void SendMouseEvent(CControlUI& control, int type, DuiPoint at) {
    TEventUI e;
    e.Type = type;
    e.pSender = &control;
    e.ptMouse = at;
    control.Event(e);
}

bool IsPassive(const CControlUI& control) {
    static const char* const kPassive[] = {
        "Control", "Container", "HorizontalLayout", "VerticalLayout", "TabLayout", "Label", "Text"};
    // Matched by exact class name, so a class that reports any other name counts as active.
    CDuiString cls = control.GetClass();
    for (const char* name : kPassive)
        if (cls == name)
            return true;
    return false;
}

bool ForwardInput(CControlUI& control, QEvent* event) {
    // The control's own top-left is the origin, for a widget placed exactly over its control.
    return ForwardInput(control, event, {control.GetPos().left, control.GetPos().top});
}

bool ForwardInput(CControlUI& control, QEvent* event, DuiPoint origin) {
    TEventUI e;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        // Any button but the right one, the middle button included, is a left press to the
        // toolkit.
        int type = me->button() == Qt::RightButton ? UIEVENT_RBUTTONDOWN : UIEVENT_BUTTONDOWN;
        e = Make(control, type, me->position(), me->modifiers(), origin);
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        // Releases of other buttons are swallowed: returning true keeps them from going on, though
        // the control sees nothing.
        if (me->button() != Qt::LeftButton)
            return true;
        e = Make(control, UIEVENT_BUTTONUP, me->position(), me->modifiers(), origin);
        break;
    }
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(event);
        e = Make(control, UIEVENT_DBLCLICK, me->position(), me->modifiers(), origin);
        break;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        e = Make(control, UIEVENT_MOUSEMOVE, me->position(), me->modifiers(), origin);
        break;
    }
    case QEvent::Enter:
        e = Make(control, UIEVENT_MOUSEENTER, static_cast<QEnterEvent*>(event)->position(), {},
                 origin);
        break;
    case QEvent::Leave:
        // Leave and context-menu events carry no position, so ptMouse is just the origin.
        e = Make(control, UIEVENT_MOUSELEAVE, {}, {}, origin);
        break;
    case QEvent::ContextMenu:
        e = Make(control, UIEVENT_CONTEXTMENU, {}, {}, origin);
        break;
    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(event);
        e = Make(control, UIEVENT_SCROLLWHEEL, we->position(), we->modifiers(), origin);
        // 0 for a roll away from the user; 1 for a roll toward the user, and also for a zero
        // vertical delta such as a purely sideways wheel.
        e.wParam = we->angleDelta().y() > 0 ? 0 : 1;
        break;
    }
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        e = Make(control, UIEVENT_KEYDOWN, {}, ke->modifiers(), origin);
        e.chKey = ToolkitKey(ke->key());
        break;
    }
    case QEvent::FocusIn:
        e = Make(control, UIEVENT_SETFOCUS, {}, {}, origin);
        break;
    case QEvent::FocusOut:
        e = Make(control, UIEVENT_KILLFOCUS, {}, {}, origin);
        break;
    default:
        return false;
    }
    // The control may be destroyed inside Event, so nothing after this touches it.
    control.Event(e);
    return true;
}

} // namespace DuiLib
