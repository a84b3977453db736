#pragma once

#include "devices/DeviceCore.h"
#include "devices/keyboard/KeyboardRules.h"
#include "profiles/CKeyboardProfiledata.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace zorvek {

// The keyboard without its page: the working copies of the profile's two key
// lists and system stages, what was read from the keyboard (information
// block, key table, key LED table, settings block), and the wire operations
// (settings block, key tables, macro image, colour banks, live frames,
// power). Every value change is stored in the profile; the changes the
// keyboard keeps are written as well.
//
// Through the receiver an exchange first asks whether the keyboard answers;
// the macro image goes without asking.
//
// Threads: user-interface thread (or the command line's), except
// StreamFrame (the lighting thread), TakeProfileEvent and KeyOfSlot (event
// threads) and the getters of what was read, which are guarded.
class KeyboardCore {
public:
    enum class Lock { Win, W, Key6 };

    explicit KeyboardCore(DeviceCore& core);
    KeyboardCore(const KeyboardCore&) = delete;
    KeyboardCore& operator=(const KeyboardCore&) = delete;

    DeviceCore& Base() { return m_core; }
    profiles::CKeyboardProfiledata& Data() { return m_data; }

    // Reading the keyboard.
    // The information block, the key table, the key LED table and the key
    // and LED slot maps; false when the keyboard could not be read (the old
    // tables and maps stay).
    bool ReadDeviceKeys();
    // The active on-device profile's settings into the lighting state and
    // the lock flags (saved into the profile). 1, or the failing result when
    // a read failed: then nothing changes and nothing is saved.
    int ReadSettings();
    // The profile file into the working copies, the lighting state (with the
    // custom colours of its group), the audio lighting and the name lists.
    int LoadProfile();

    // What was read.
    const std::vector<uint8_t>& DeviceKeyTable() const { return m_deviceKeys; }
    keyboard::SettingsBlock DeviceSettings() const;
    int ActiveDeviceProfile() const;
    // Keys the keyboard reported (capped at 170); 0 before it was read.
    int KeyCount() const;
    // The logical key whose key slot is slot; -1 when none (thread-safe).
    int KeyOfSlot(int slot) const;

    // The working copies.
    const std::vector<profiles::KeyAssignment>& Keys() const { return m_keys; }
    // The working copy only: the profile stays as it is.
    void UseKeys(const std::vector<profiles::KeyAssignment>& keys) { m_keys = keys; }
    const std::vector<profiles::KeyAssignment>& SecondKeys() const { return m_keys2; }
    // The second layer's working copy as long as the first layer's (keys the
    // profile's "KeyList2" does not reach keep what the key table holds), for
    // the key panel; setting it changes neither the profile nor the device.
    const std::vector<profiles::KeyAssignment>& SecondKeysFull();
    void UseSecondKeys(const std::vector<profiles::KeyAssignment>& keys) { m_keys2 = keys; }
    keyboard::SystemWords System() const { return m_system; }
    void SetSystem(const keyboard::SystemWords& words);

    // Writing the keyboard. Each returns 1 when written, else the first
    // failing result (0: the link is closed or the keyboard is unreachable).
    keyboard::SettingsBlock BuildSettings(int first);
    int WriteParams(int profile, int first);
    // The key table with each key's assignment at its slot (macro numbers
    // renumbered). Without a key table read from the keyboard nothing is
    // written (a table of zeros would clear every key).
    int WriteKeyTable(int bank, const std::vector<profiles::KeyAssignment>& assignments);
    // The second key layer: the key table read from the keyboard (the keys'
    // first-layer codes, since the keyboard cannot be asked for its second
    // layer) with each key's second-layer assignment at its slot.
    int WriteKeyTable2(int bank, const std::vector<profiles::KeyAssignment>& assignments);
    // 0 when written (or nothing to write), the failing result (negative),
    // or how far the image is over the 4864-byte macro memory.
    int WriteMacros(const std::vector<int>& macroNumbers);
    std::vector<int> UsedMacros() const;
    // Keys bound to macros that no longer exist take their defaults (saved);
    // true when a key changed.
    bool PruneMacroKeys();
    // A key's assignment on the second layer, stored and written; keys the
    // list did not reach yet keep the key table's code. 0 for a key outside
    // 0..169.
    int SetSecondLayerKey(int key, const uint8_t assignment[3]);

    // Custom colours (lighting mode 20): one group of per-LED colours in the
    // profile, shown by the lighting and kept by the keyboard in the colour
    // bank of the group's number.
    int CustomGroup() const;
    // The group's colours from the profile into the lighting.
    void LoadGroupColours();
    // Reads the group's bank into the lighting and the profile, then writes
    // it back; the failing result when a transfer failed.
    int ReadCustomColours();
    // The same in two steps, for a read made on the writer's thread:
    // BankRead is the read of the group's bank into `into` (the link's
    // result; 0 without reading when the keyboard has no keys), TakeBank
    // what follows it on the profile's thread.
    struct ColourBankRead {
        int keys = 0;
        uint32_t group = 0;
        std::array<uint8_t, keyboard::kTableRoom> bank{};
    };
    DeviceWriter::Write BankRead(std::shared_ptr<ColourBankRead> into) const;
    int TakeBank(const ColourBankRead& read);
    // Writes the lighting's custom colours to the group's bank (in mode 20
    // only; 1 without writing in another mode). A colour with less than full
    // alpha is scaled by it.
    int WriteCustomColours();
    // LEDs leds take colour (their alpha full, or 0 for a dark colour),
    // stored in the group and written.
    int SetCustomColours(std::span<const int> leds, Rgb colour);

    // Value changes of the page: stored; the polling rate and the lock
    // flags are written as well (their results), the repeat values are kept
    // in the profile only.
    int SetPollingRate(int option); // outside 0..3: 0
    int SetLockFlag(Lock lock, bool on);
    void SetRepeatRate(int value);
    void SetRepeatDelay(int option);
    // The default profile's repeat rate and delay.
    void ResetRepeat();

    // The audio lighting state, kept in the profile.
    void StoreAudioLight(const profiles::AudioLightRecord& record);

    // 0x10pp and 0x11lp: the user switched the on-device profile (and key
    // layer) on the keyboard.
    static bool IsProfileEvent(int code);
    // Takes such a code while the link is open; true when it was taken and
    // the page should be shown again (thread-safe).
    bool TakeProfileEvent(int code);

    // Live frames (lighting thread): the LED colours as one frame of key
    // count × 3 bytes with CMD_STREAM_LIGHT. After a failed frame none is sent
    // for 200 ms. False when nothing was sent.
    bool StreamFrame(std::span<const LedColour> leds);
    uint64_t FramesSent() const { return m_framesSent.load(); }
    uint64_t FramesFailed() const { return m_framesFailed.load(); }

private:
    // The information block read afresh (kept) and the key table of its key
    // count; false when either is missing.
    // What a key table is filled from, taken when the write is asked for.
    struct TableWrite {
        std::vector<uint8_t> deviceKeys;
        std::map<int, uint8_t> keySlots;
        int macroCount = 0;
    };
    TableWrite TableToWrite() const;
    static bool StartTable(link::CDeviceLink& link, DeviceCore& core, const TableWrite& from,
                           int& keys, std::vector<uint8_t>& table);
    // Makes the second layer's working copy at least count keys long.
    void ExtendSecondKeys(size_t count);
    void FillKeyOfSlot();
    void RecoverKeySlots();
    void StoreSystem();
    std::vector<profiles::LedColor> CustomColours() const;
    void StoreGroupColours(const std::vector<profiles::LedColor>& colours);

    DeviceCore& m_core;
    profiles::CKeyboardProfiledata m_data;
    std::vector<profiles::KeyAssignment> m_keys;
    std::vector<profiles::KeyAssignment> m_keys2;
    keyboard::SystemWords m_system;
    std::vector<uint8_t> m_deviceKeys; // the key table as read (512 bytes)
    bool m_recoverSlots = false;       // a table was read: find the keys it moved

    // Read from the keyboard; the event and lighting threads use parts of it.
    mutable std::mutex m_deviceLock;
    keyboard::SettingsBlock m_settings{};
    std::atomic<int> m_activeProfile{0};
    int m_keyCount = 0;
    std::array<uint8_t, keyboard::kLogicalKeys> m_ledSlots{};
    std::array<int16_t, 256> m_keyOfSlot{};

    // The lighting thread's frame.
    std::array<uint8_t, keyboard::kTableRoom> m_frame{};
    uint32_t m_holdUntilMs = 0;
    bool m_holding = false;
    std::atomic<uint64_t> m_framesSent{0};
    std::atomic<uint64_t> m_framesFailed{0};
};

} // namespace zorvek
