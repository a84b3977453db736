#include "devices/headset/audio/EnableTree.h"

#include "ui/CComboUI.h"
#include "ui/CContainerUI.h"

namespace zorvek::headset::audio {

void EnableTree(DuiLib::CControlUI* control, bool on) {
    if (!control)
        return;
    control->SetEnabled(on);
    auto* container = dynamic_cast<DuiLib::CContainerUI*>(control);
    // A combo's rows live in its drop-down and follow the combo.
    if (!container || dynamic_cast<DuiLib::CComboUI*>(control))
        return;
    for (int i = 0; i < container->GetCount(); ++i)
        EnableTree(container->GetItemAt(i), on);
}

} // namespace zorvek::headset::audio
