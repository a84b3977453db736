#pragma once

#include "devices/CVanterUSBDevice.h"

namespace zorvek {

// The device object of the lighting mouse pad (device type 3, layout tag "VanterMousePadDevice").
class CVanterMousePadDevice : public CVanterUSBDevice {
public:
    static constexpr const char* kXmlTag = "VanterMousePadDevice";

    CVanterMousePadDevice();
    DuiLib::CDuiString GetClass() const override { return "VanterMousePadDevice"; }
    // Starts the lighting thread.
    void OnConnect() override;
};

} // namespace zorvek
