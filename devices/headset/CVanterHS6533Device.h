#pragma once

#include "devices/CVanterUSBDevice.h"
#include "devices/headset/LedOutput.h"
#include "devices/headset/LightBlockCore.h"
#include "profiles/CHs6533Profiledata.h"

#include <cstdint>

namespace zorvek {

// The device object of the USB headset (device type 7, layout tag
// "VanterHS6533Device"): its lighting is driven by the host. The lighting
// thread computes the colours of its 13 LEDs, and LedOutput sends them to the
// headset in its LED output reports from a thread of its own. Beside the
// lighting the headset keeps a 21-byte settings block per on-device profile
// (LightBlockCore) and reports its power.
//
// The audio page (microphone, monitoring, equaliser, voice changer) has its
// places here, InitAudio, ReadAudioState and the audio state of the profile,
// which do nothing while there is no audio back-end.
class CVanterHS6533Device : public CVanterUSBDevice {
public:
    static constexpr const char* kXmlTag = "VanterHS6533Device";

    bool HasKeyTable() const override { return false; }

    CVanterHS6533Device();
    ~CVanterHS6533Device() override;
    DuiLib::CDuiString GetClass() const override { return "VanterHS6533Device"; }

    LightBlockCore& Block() { return m_block; }
    LedOutput& Leds() { return m_leds; }

    // Virtual operations.
    profiles::CBasicProfiledata* ProfileData() override { return &m_data; }
    void BindLayout() override;
    void InitPage() override;
    int ApplyLightInfo() override;
    // ReadSettings, LoadProfile, ReadAudioState, RefreshPage, the lighting
    // thread and the LED output.
    void OnConnect() override;
    // ReadSettings; once read, the window hears the active on-device profile
    // (kProfileMessage).
    void SyncFromDevice() override;
    void QueryPower() override;
    int LoadProfile() override;
    void ReloadProfile() override;
    void RefreshPage() override;
    // The held block to on-device profile profile (first is not used).
    int WriteParams(int profile, int first) override;
    void SetLedColour(int index, uint32_t rgba) override;
    void TriggerReactive() override;
    void StepWave() override;
    void StepRipple() override;
    void StepReactive() override;

    int ReadSettings() { return m_block.ReadSettings(); }
    // One frame of the current lighting mode, sent to the headset at once
    // (the command line's; while connected the lighting thread and the LED
    // output do it). The reports written.
    int SendLightFrame();
    // The audio page's (no audio back-end yet: nothing).
    void InitAudio() {}
    void ReadAudioState() {}

protected:
    void StepMode(int mode) override;
    // The host draws every frame of the headset's LEDs.
    bool SendsFrames(int) const override { return true; }

private:
    profiles::CHs6533Profiledata m_data;
    LightBlockCore m_block{Core(), m_data};
    LedOutput m_leds{Core()};
    DuiLib::CControlUI* m_magicPanel = nullptr;
    DuiLib::CControlUI* m_voicePanel = nullptr;
};

} // namespace zorvek
