#pragma once

class QEvent;
class QWidget;

namespace DuiLib {

class CControlUI;

// Turns a widget's mouse, key and focus events into the toolkit's input
// events for its control (window coordinates). Returns true when the event
// was one of those. The control may be deleted by what the event starts;
// callers must not touch it afterwards.
bool ForwardInput(CControlUI& control, QEvent* event);

// True for controls that only show something (the event goes on to the
// parent, so the window's caption area can be dragged through them).
bool IsPassive(const CControlUI& control);

} // namespace DuiLib
