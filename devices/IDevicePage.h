#pragma once

#include "ui/UiTypes.h"

#include <cstdint>
#include <string>

namespace zorvek {

// What the main window asks of the current device's page: it hands the page
// the notifications of the page's own controls and the function tabs the
// user chooses. A device object answers GetInterface(kDevicePageInterface)
// with it. User-interface thread only.
class IDevicePage {
public:
    virtual ~IDevicePage() = default;

    // A notification the routing gives the device (its settings controls);
    // true when the page had such a control and handled it.
    virtual bool HandlePageNotify(DuiLib::TNotifyUI& msg) = 0;
    // The function tab chosen on the profile panel ("deng_Op_tab", ...).
    virtual void ShowFunctionTab(const std::string& tab) = 0;
    // Controls whose colour the user picks with the colour palette: false
    // when control is not one of them, else its colour now (0xAARRGGBB).
    virtual bool PickableColour(const std::string& control, uint32_t& current) = 0;
    // The palette's choice for such a control.
    virtual void ApplyPickedColour(const std::string& control, uint32_t argb) = 0;
};

constexpr const char* kDevicePageInterface = "DevicePage";

} // namespace zorvek
