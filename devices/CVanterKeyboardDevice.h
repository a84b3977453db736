#pragma once

#include "devices/CVanterUSBDevice.h"

namespace zorvek {

// The device object of the keyboard, by cable or through its wireless receiver (device type 1).
// Layout tag "VanterKeyboardDevice"; the toolkit class name is "VanterKeyboardDevice".
class CVanterKeyboardDevice : public CVanterUSBDevice {
public:
    static constexpr const char* kXmlTag = "VanterKeyboardDevice";
    static constexpr int kDeviceType = 1;

    CVanterKeyboardDevice();
    ~CVanterKeyboardDevice() override;

    DuiLib::CDuiString GetClass() const override { return "VanterKeyboardDevice"; }
    void* GetInterface(const DuiLib::CDuiString& name) override;

    // Binds the buttons, then sets up the page of the kind.
    void BindLayout() override;
    // Starts the lighting thread.
    void OnConnect() override;

    // Finds the page's panels and loads the name lists; every panel may be
    // missing.
    virtual void InitPage();
    // The four words of the lighting state.
    virtual void GetLightState(uint32_t& w0, uint32_t& w1, uint32_t& w2, uint32_t& w3);

protected:
    int FrameInterval(int mode, int speedStep) const override;
    const char* LightingExitTrace() const override;
};

} // namespace zorvek
