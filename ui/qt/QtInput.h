#pragma once

#include "ui/UiTypes.h"

#include <Qt>

class QEvent;
class QWidget;

namespace DuiLib {

class CControlUI;

// Turns a widget's mouse, key and focus events into the toolkit's input
// events for its control (window coordinates). Returns true when the event
// was one of those. The control may be deleted by what the event starts;
// callers must not touch it afterwards.
bool ForwardInput(CControlUI& control, QEvent* event);
// The same for a widget that shows several controls: origin is the window
// point of the widget's (0, 0).
bool ForwardInput(CControlUI& control, QEvent* event, DuiPoint origin);
// Sends a mouse event without a Qt event behind it (the pointer entering or
// leaving a control that has no widget of its own); at is a window point.
void SendMouseEvent(CControlUI& control, int type, DuiPoint at);

// The toolkit's code of a Qt key (kKeyReturn, kKeyLeft, ...); keys the
// toolkit has no code for keep Qt's.
int ToolkitKey(int qtKey);

// The Qt cursor of a toolkit cursor name ("hand", "ibeam", ...).
Qt::CursorShape CursorShapeFor(const CDuiString& name);

// True for controls that only show something (the event goes on to the
// parent, so the window's caption area can be dragged through them).
bool IsPassive(const CControlUI& control);

} // namespace DuiLib
