#pragma once

#include "devices/CVanterUSBDevice.h"

namespace zorvek {

// The device object of the mouse, by cable or through its wireless receiver (device type 2, layout
// tag "VanterMouseDevice").
class CVanterMouseDevice : public CVanterUSBDevice {
public:
    static constexpr const char* kXmlTag = "VanterMouseDevice";

    CVanterMouseDevice();
    DuiLib::CDuiString GetClass() const override { return "VanterUSBDevice"; }
    // Starts the lighting thread.
    void OnConnect() override;
    // Index of the logo LED (the layout row's mouse preset).
    void SetLogoLedIndex(int index) { m_logoLedIndex = index; }
    int GetLogoLedIndex() const { return m_logoLedIndex; }

private:
    int m_logoLedIndex = -1;
};

} // namespace zorvek
