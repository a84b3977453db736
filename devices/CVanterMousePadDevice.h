#pragma once

#include "devices/CVanterUSBDevice.h"

namespace zorvek {

// The device object of the lighting mouse pad (device type 3).
// Layout tag "VanterMousePadDevice"; the toolkit class name is "VanterMousePadDevice".
class CVanterMousePadDevice : public CVanterUSBDevice {
public:
    static constexpr const char* kXmlTag = "VanterMousePadDevice";
    static constexpr int kDeviceType = 3;

    CVanterMousePadDevice();
    ~CVanterMousePadDevice() override;

    DuiLib::CDuiString GetClass() const override { return "VanterMousePadDevice"; }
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

protected:
    bool IsSyncRequest(int code) const override { return code == 0x401; }
    int SyncDelayMs() const override { return 500; }
    int EventStopBoundMs() const override { return 1000; }
    const char* EventExitTrace() const override;
};

} // namespace zorvek
