#pragma once

#include "devices/CVanterUSBDevice.h"
#include "devices/headset/LightBlockCore.h"
#include "profiles/CBasicProfiledata.h"

namespace zorvek {

// The device object of the lighting mouse pad (device type 3, layout tag
// "VanterMousePadDevice"). The pad has no keys and runs its lighting effects
// itself: the program writes the lighting into the pad's 21-byte settings
// block (LightBlockCore, the headset's layout) and animates only the pad's
// picture. The pad reports no power.
class CVanterMousePadDevice : public CVanterUSBDevice {
public:
    static constexpr const char* kXmlTag = "VanterMousePadDevice";

    bool HasKeyTable() const override { return false; }

    CVanterMousePadDevice();
    ~CVanterMousePadDevice() override;
    DuiLib::CDuiString GetClass() const override { return "VanterMousePadDevice"; }

    LightBlockCore& Block() { return m_block; }

    // Virtual operations.
    profiles::CBasicProfiledata* ProfileData() override { return &m_data; }
    int ApplyLightInfo() override;
    // ReadInfo, ReadSettings, LoadProfile, RefreshPage, then the lighting
    // thread.
    void OnConnect() override;
    // ReadSettings; once read, the window hears the active on-device profile
    // (kProfileMessage).
    void SyncFromDevice() override;
    int LoadProfile() override;
    void ReloadProfile() override;
    void RefreshPage() override;
    // The held block to on-device profile profile (first is not used).
    int WriteParams(int profile, int first) override;
    void TriggerReactive() override;
    void StepWave() override;
    void StepRipple() override;
    void StepReactive() override;

    int ReadInfo() { return m_block.ReadInfo(); }
    int ReadKeysAlone() override { return ReadInfo(); }
    int ReadSettings() { return m_block.ReadSettings(); }

protected:
    void StepMode(int mode) override;

private:
    profiles::CBasicProfiledata m_data;
    LightBlockCore m_block{Core(), m_data};
};

} // namespace zorvek
