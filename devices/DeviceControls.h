#pragma once

namespace zorvek {

// Registers the device classes with the layout builder under their layout
// tags ("VanterKeyboardDevice", "VanterMouseDevice", "VanterMousePadDevice",
// "VanterHS6533Device"), so a device page's root element builds its device
// object, and the key-setting panel ("KeySetControl"). Safe to call more
// than once.
void RegisterDeviceControls();

} // namespace zorvek
