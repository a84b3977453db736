#pragma once

#include "ui/UiTypes.h"

namespace DuiLib {

class CControlUI;

// Lets the program create its own control classes from layout tag names.
class IDialogBuilderCallback {
public:
    virtual ~IDialogBuilderCallback() = default;
    // A new control for the tag, or null when the tag is not the program's.
    virtual CControlUI* CreateControl(const CDuiString& className) = 0;
};

} // namespace DuiLib
