#pragma once

#include "devices/CVanterUSBDevice.h"

namespace zorvek {

// The device object of the mouse, by cable or through its wireless receiver (device type 2).
// Layout tag "VanterMouseDevice"; the toolkit class name is "VanterUSBDevice".
class CVanterMouseDevice : public CVanterUSBDevice {
public:
    static constexpr const char* kXmlTag = "VanterMouseDevice";
    static constexpr int kDeviceType = 2;

    CVanterMouseDevice();
    ~CVanterMouseDevice() override;

    DuiLib::CDuiString GetClass() const override { return "VanterUSBDevice"; }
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
    virtual void StepWave();
    virtual void StepRipple();
    virtual void StepReactive();
    // Index of the logo LED (the layout row's mouse preset).
    void SetLogoLedIndex(int index) { m_logoLedIndex = index; }
    int GetLogoLedIndex() const { return m_logoLedIndex; }

protected:
    int FrameInterval(int mode, int speedStep) const override;

private:
    int m_logoLedIndex = -1;
};

} // namespace zorvek
