#pragma once

#include "devices/CVanterUSBDevice.h"

namespace zorvek {

// The device object of the keyboard, by cable or through its wireless receiver (device type 1,
// layout tag "VanterKeyboardDevice").
class CVanterKeyboardDevice : public CVanterUSBDevice {
public:
    static constexpr const char* kXmlTag = "VanterKeyboardDevice";

    CVanterKeyboardDevice();
    DuiLib::CDuiString GetClass() const override { return "VanterKeyboardDevice"; }
    // Starts the lighting thread.
    void OnConnect() override;
};

} // namespace zorvek
