#pragma once

namespace zorvek {

// Registers the program's own control classes with the layout builder by
// their tag names ("DeviceKeyButton", "SelectPanel", ...). Idempotent.
void RegisterCustomControls();

} // namespace zorvek
