#pragma once

#include "devices/DeviceCore.h"
#include "devices/headset/HeadsetRules.h"
#include "devices/mouse/MouseEffects.h"
#include "profiles/CBasicProfiledata.h"

#include <mutex>

namespace zorvek {

class CVanterUSBDevice;

// The headset and the mouse pad without their pages: the device's lighting
// settings block held as the device keeps it (mode index and speed step; the
// bytes the lighting does not set as the device reported them), and the wire
// operations that read and write it, and the software effects both kinds
// animate their LEDs with. The pad runs its lighting effects
// itself from this block; the headset keeps it beside the lighting the host
// drives.
//
// Threads: user-interface thread (or the command line's); the held block is
// guarded, so any thread may read it.
class LightBlockCore {
public:
    LightBlockCore(DeviceCore& core, profiles::CBasicProfiledata& data)
        : m_core(core), m_data(data) {}
    LightBlockCore(const LightBlockCore&) = delete;
    LightBlockCore& operator=(const LightBlockCore&) = delete;

    // The profile's device section into the lighting state and the held
    // block (the name lists come with it); 1.
    int LoadProfile();
    // The profile's lighting into the lighting state, then into bytes 1, 2,
    // 3 and 5 to 8 of the held block; 0 without a profile.
    int ApplyLightInfo();
    // The information block, in one configuration exchange while the link is
    // open; the exchange's result (0 with the link closed).
    int ReadInfo();
    // The active on-device profile and its block (34 bytes at active × 33,
    // the first 21 kept: mode index and speed step, byte 0 the active
    // profile). Clears the synchronised-lighting flag first. 1 when read;
    // otherwise the failing result, and the held block stays as it was.
    int ReadSettings();
    // ReadSettings, then, once read, device's main window hears the active
    // on-device profile (kProfileMessage, lParam the device).
    void SyncFromDevice(CVanterUSBDevice& device);
    // The profile's device section again, its lighting, and the profile saved.
    void ReloadProfile();
    // The held block to on-device profile profile (21 bytes at profile × 64,
    // mode code and 4 - speed step in the bytes sent) in one configuration
    // exchange; the held block keeps mode index and speed step. 1 when
    // written, else the first failing result.
    int WriteParams(int profile);

    headset::SettingsBlock HeldBlock() const;
    int ActiveDeviceProfile() const;

    // One frame of mode on device's LEDs (the lighting thread's): 0 wave, 1
    // spectrum, 2 breathing, 3 steady, 4 flash, 6 reactive, 7 ripple, 8
    // dark; any other mode plays the custom effect list.
    static void StepMode(CVanterUSBDevice& device, int mode);
    // The effects of these kinds, on the lighting of the core.
    void TriggerReactive();
    void StepWave();
    void StepRipple();
    void StepReactive();

private:
    DeviceCore& m_core;
    profiles::CBasicProfiledata& m_data;
    mutable std::mutex m_lock; // guards m_held
    headset::SettingsBlock m_held{};
    // StepReactive's per-LED state (frame lock). Nothing starts a flash on
    // these kinds: their event channels report no key presses.
    mouse::ReactiveLeds m_flash;
};

} // namespace zorvek
