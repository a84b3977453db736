#pragma once

#include "devices/ControlOutcome.h"
#include "ui/UiTypes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorvek {

// What the main window asks of the current device's page: it hands the page
// the notifications of the page's own controls and the function tabs the
// user chooses. A device object answers GetInterface(kDevicePageInterface)
// with it. User-interface thread only.
class IDevicePage {
public:
    virtual ~IDevicePage() = default;

    // A notification the routing gives the device (its settings controls):
    // handled when the page had such a control, with the result of the
    // device write it made.
    virtual ControlOutcome HandlePageNotify(DuiLib::TNotifyUI& msg) = 0;
    // The function tab chosen on the profile panel ("deng_Op_tab", ...).
    virtual void ShowFunctionTab(const std::string& tab) = 0;
    // Controls whose colour the user picks with the colour palette: false
    // when control is not one of them, else its colour now (0xAARRGGBB).
    virtual bool PickableColour(const std::string& control, uint32_t& current) = 0;
    // The palette's choice for such a control: shown, stored and written;
    // the write's result (empty when nothing was written).
    virtual std::optional<int> ApplyPickedColour(const std::string& control, uint32_t argb) = 0;
};

constexpr const char* kDevicePageInterface = "DevicePage";

} // namespace zorvek
