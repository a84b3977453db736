#pragma once

namespace DuiLib {

// Base kept for classes that route notifications themselves (the device
// objects list it among their bases). It adds no behaviour: notifications
// reach an object through INotifyUI once it is registered with a manager.
class CNotifyPump {
public:
    virtual ~CNotifyPump() = default;
};

} // namespace DuiLib
