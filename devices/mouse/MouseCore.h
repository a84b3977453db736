#pragma once

#include "devices/DeviceCore.h"
#include "devices/mouse/MouseRules.h"
#include "profiles/CMouseProfiledata.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace zorvek {

// The mouse without its page: the working copy of the profile's key
// assignments, DPI stages and system stages, what was read from the mouse,
// and the wire operations that read and write it (settings block, key
// table, macro image, power). Every value change is stored in the profile;
// the changes the mouse keeps are written as well.
//
// Every exchange over the receiver first asks whether the mouse answers; an
// unreachable mouse ends the operation with nothing more sent.
//
// Threads: user-interface thread (or the command line's), except
// TakeProfileEvent and the getters of what was read, which the event threads
// may race with (guarded).
class MouseCore {
public:
    // The distance between the on-device profiles' settings blocks.
    static constexpr uint32_t kProfileStride = 128;

    explicit MouseCore(DeviceCore& core) : m_core(core) {}
    MouseCore(const MouseCore&) = delete;
    MouseCore& operator=(const MouseCore&) = delete;

    DeviceCore& Base() { return m_core; }
    profiles::CMouseProfiledata& Data() { return m_data; }

    // Reading the mouse.
    // The information block, the key table and the key position map. False
    // when the mouse could not be read (the old table and map stay).
    bool ReadDeviceKeys();
    // The active on-device profile's settings into the lighting state and
    // the active stage (saved); 1, or the failing result when the mouse cannot be read (the
    // previous settings stay).
    int ReadSettings();
    // The profile file into the working copies, the lighting state and the
    // name lists (the mode codes translate the lighting both ways). The first
    // load after ReadDeviceKeys also finds the keys the profile had given
    // other functions (keytable::RecoverKeySlots).
    int LoadProfile();

    // What was read.
    const std::vector<uint8_t>& DeviceKeyTable() const { return m_deviceKeys; }
    mouse::SettingsBlock DeviceSettings() const;
    int ActiveDeviceProfile() const;
    std::array<uint8_t, 8> DeviceLighting() const;
    mouse::DpiRange GetDpiRange() const;

    // The working copies.
    const std::vector<profiles::KeyAssignment>& Keys() const { return m_keys; }
    // The working copy only: the profile stays as it is.
    void UseKeys(const std::vector<profiles::KeyAssignment>& keys) { m_keys = keys; }
    const std::vector<profiles::DpiStage>& Stages() const { return m_stages; }
    void SetStages(const std::vector<profiles::DpiStage>& stages);
    mouse::SystemWords System() const { return m_system; }
    void SetSystem(const mouse::SystemWords& words);
    int ActiveStage() const { return m_data.GetDpiStageActive(); }
    void SetActiveStage(int stage) { m_data.SetDpiStageActive(stage); }

    // Writing the mouse.
    // The settings block WriteParams sends now (flag 1 and the screen size).
    mouse::SettingsBlock BuildSettings(int first);
    // Writes the settings block at profile × 128; 1 when written, else the
    // failing result (0: unreachable).
    int WriteParams(int profile, int first);
    // The key table with each key's assignment at its slot; 1 when written.
    // Without a key table read from the mouse nothing is written (a table of
    // zeros would clear every key).
    int WriteKeyTable(int bank, const std::vector<profiles::KeyAssignment>& assignments);
    // 0 when written (or nothing to write), -1 on failure, or how far the
    // image is over the mouse's macro memory (nothing written then).
    int WriteMacros(const std::vector<int>& macroNumbers);
    std::vector<int> UsedMacros() const;
    // Gives keys bound to macros that no longer exist their defaults back
    // (saved); true when a key changed.
    bool PruneMacroKeys();

    // Value changes. Those returning int store the profile and write the
    // settings block (WriteParams' result; 0 for a stage outside 0..4).
    int SetStageDpi(int stage, int sliderValue);
    int SetStageEnabled(int stage, bool on);
    // Makes stage active and takes each stage's slider value (values[i] for
    // stage i; a stage the profile does not have is left out).
    int SelectStage(int stage, std::span<const int> values);
    // A stage outside 0..4 is taken as 0.
    int SetReportRate(int stage);
    int SetStageColour(int stage, uint32_t argb);
    void SetPointerSpeed(int value);
    void SetPointerPrecision(bool on);
    void SetScroll(bool byPage, int lines);
    void SetDoubleClick(int value);

    // 0x10pp and 0x11sp: the user switched the on-device profile (and stage)
    // on the mouse.
    static bool IsProfileEvent(int code);
    // Takes such a code while the link is open; true when it was taken and
    // the page should be shown again (thread-safe).
    bool TakeProfileEvent(int code);

private:
    profiles::DpiStage& StageAt(int index);
    void StoreStages();
    void StoreSystem();

    DeviceCore& m_core;
    profiles::CMouseProfiledata m_data;
    std::vector<profiles::KeyAssignment> m_keys;
    std::vector<profiles::DpiStage> m_stages;
    mouse::SystemWords m_system;
    std::vector<uint8_t> m_deviceKeys; // the device key table (first 512 bytes)
    bool m_recoverSlots = false;       // a table was read: find the keys it moved

    // Read from the mouse; the event threads change the active profile and
    // stage, so these are guarded.
    mutable std::mutex m_deviceLock;
    mouse::SettingsBlock m_settings{};
    mouse::SettingsBlock m_previousSettings{};
    int m_activeProfile = 0;
    std::array<uint8_t, 8> m_deviceLighting{};
};

} // namespace zorvek
