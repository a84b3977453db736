#pragma once

#include "devices/CVanterUSBDevice.h"

namespace zorvek {

// The device object of the USB headset (device type 7, layout tag "VanterHS6533Device").
class CVanterHS6533Device : public CVanterUSBDevice {
public:
    static constexpr const char* kXmlTag = "VanterHS6533Device";

    CVanterHS6533Device();
    DuiLib::CDuiString GetClass() const override { return "VanterHS6533Device"; }
    // Starts the lighting thread.
    void OnConnect() override;
};

} // namespace zorvek
