#pragma once

#include "devices/CVanterUSBDevice.h"
#include "devices/headset/LedOutput.h"
#include "devices/headset/LightBlockCore.h"
#include "devices/headset/audio/HeadsetAudio.h"
#include "devices/headset/audio/HeadsetAudioPage.h"
#include "profiles/CHs6533Profiledata.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace zorvek {

// The device object of the USB headset (device type 7, layout tag
// "VanterHS6533Device"): its lighting is driven by the host. The lighting
// thread computes the colours of its 13 LEDs, and LedOutput sends them to the
// headset in its LED output reports from a thread of its own. Beside the
// lighting the headset keeps a 21-byte settings block per on-device profile
// (LightBlockCore) and reports its power.
//
// The audio page (microphone, monitoring, equaliser, voice changer) goes
// through its HeadsetAudio: the audio back-end is made by InitAudio (the
// sound server's unless SetAudioBackendFactory says otherwise); on
// connecting the profile's audio state is made again in the sound server
// and the server's volumes and mutes are read; what the back-end made is
// removed when the headset is unplugged and when the object goes.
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
    // The audio back-end and the device list (the window's start).
    void InitAudio();
    void ReadAudioState();
    void OnDisconnect() override;
    headset::audio::HeadsetAudio& Audio() { return m_audio; }
    // The audio page's controls, then the base's.
    ControlOutcome HandlePageNotify(DuiLib::TNotifyUI& msg) override;
    // What the back-end made stays in the sound server when the object goes
    // (zorvekctl: the window, or the next start, owns it).
    void KeepAudioAtEnd() { m_keepAudio = true; }
    // What InitAudio makes the back-end with (null factory: the sound
    // server's); the tests give the fake. Process-wide, set before devices
    // are made.
    using BackendFactory = std::function<std::unique_ptr<headset::audio::IAudioBackend>()>;
    static void SetAudioBackendFactory(BackendFactory factory);

protected:
    void StepMode(int mode) override;
    // The host draws every frame of the headset's LEDs.
    bool SendsFrames(int) const override { return true; }

private:
    profiles::CHs6533Profiledata m_data;
    LightBlockCore m_block{Core(), m_data};
    LedOutput m_leds{Core()};
    headset::audio::HeadsetAudio m_audio{m_data, [this] { SaveProfile(); }};
    headset::audio::HeadsetAudioPage m_audioPage{*this, m_audio};
    bool m_keepAudio = false;
};

} // namespace zorvek
