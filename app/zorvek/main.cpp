// zorvek: the windowed application. Without options it looks for the
// devices on hidraw (or on the virtual HID bus named by ZORVEK_HID_BUS);
// "--demo" runs the four emulated devices in-process ("--demo-devices LIST"
// chooses the attachments, as zorvek-sim's --devices does). "--gallery" shows
// every control instead ("--layout FILE" any layout of the skin).
// "--screenshot FILE" saves a picture of the window and exits;
// "--print-udev-rules" prints the udev rule that opens the devices to the
// user at the seat; "--tray" starts in the tray (for a start with the
// session); "--scale DPI" (96, 144, 192, ...) fixes the window's scale instead
// of the rule that picks it from the screen.
#include "app/window/CWindowProgram.h"

int main(int argc, char** argv) {
    return zorvek::window::CWindowProgram::Main(argc, argv);
}
