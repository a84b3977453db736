#pragma once

#include "ui/UiTypes.h"

namespace DuiLib {
class CControlUI;
}

namespace zorvek::lighting {

// The lighting panel for the layout tag "LightControl"; null for any other
// tag. For a window's builder callback.
DuiLib::CControlUI* CreateLightingControl(const DuiLib::CDuiString& tag);

// Registers "LightControl" with the layout builder, so layouts built without
// the main window's callback get the panel too. Idempotent.
void RegisterLightingControls();

} // namespace zorvek::lighting
