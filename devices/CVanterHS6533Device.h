#pragma once

#include "devices/CVanterUSBDevice.h"

namespace zorvek {

// The device object of the USB headset (device type 7).
// Layout tag "VanterHS6533Device"; the toolkit class name is "VanterHS6533Device".
class CVanterHS6533Device : public CVanterUSBDevice {
public:
    static constexpr const char* kXmlTag = "VanterHS6533Device";
    static constexpr int kDeviceType = 7;

    CVanterHS6533Device();
    ~CVanterHS6533Device() override;

    DuiLib::CDuiString GetClass() const override { return "VanterHS6533Device"; }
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
};

} // namespace zorvek
