#pragma once

#include "ui/UiTypes.h"

namespace DuiLib {

// Receiver of control notifications (windows and controls that listen).
class INotifyUI {
public:
    virtual ~INotifyUI() = default;
    virtual void Notify(TNotifyUI& msg) = 0;
};

} // namespace DuiLib
