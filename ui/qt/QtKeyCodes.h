#pragma once

class QKeyEvent;

namespace DuiLib {

// The Linux input key code (evdev KEY_*) of a key event: on X11 and Wayland
// the event's native scan code is that code + 8 (the XKB key code), which
// names the physical key whatever the layout; elsewhere (or without a scan
// code) the code of the event's Qt key, where one key has it. 0 when the key
// is not known.
int LinuxKeyCode(const QKeyEvent& event);
// The code a Qt key stands for on a US layout (keypad: the key was on the
// keypad); 0 when none.
int LinuxKeyCodeOfQtKey(int key, bool keypad);

} // namespace DuiLib
