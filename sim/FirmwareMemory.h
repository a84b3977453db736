#pragma once

#include "sim/DeviceModels.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace zorvek::sim {

// Command ids of the device protocol, as the firmware knows them.
namespace command {
inline constexpr uint8_t kBegin = 0x01;
inline constexpr uint8_t kEnd = 0x02;
inline constexpr uint8_t kReadInfo = 0x03;
inline constexpr uint8_t kReadParams = 0x05;
inline constexpr uint8_t kWriteParams = 0x06;
inline constexpr uint8_t kReadKeymap = 0x07;
inline constexpr uint8_t kWriteKeymap = 0x09;
inline constexpr uint8_t kReadLightBank = 0x0A;
inline constexpr uint8_t kWriteLightBank = 0x0B;
inline constexpr uint8_t kStreamLight = 0x12;
inline constexpr uint8_t kWriteMacros = 0x15;
inline constexpr uint8_t kWriteShoot = 0x17;
inline constexpr uint8_t kReadPower = 0x1A;
inline constexpr uint8_t kReadKeymapExtra = 0x1B;
inline constexpr uint8_t kLightControl = 0x1C;
inline constexpr uint8_t kWriteKeymap2 = 0x27;
inline constexpr uint8_t kQueryWireless = 0xAA;
} // namespace command

// The name of a command id ("CMD_READ_INFO"), or "command 0xNN" text for an
// unknown one.
std::string CommandName(uint8_t id);

// Status bytes of an answer.
inline constexpr uint8_t kStatusOk = 0x00;
inline constexpr uint8_t kStatusRejected = 0xFF;
inline constexpr uint8_t kStatusFailed = 0xFE;

// The memories of one device's firmware and the commands that read and write
// them. A request outside a memory (offset + length beyond its end, a length
// over 56) or a command the device does not know is rejected with status
// 0xFF and changes nothing. Shared by the device's cable and receiver
// attachments. Thread-safe.
class FirmwareMemory {
public:
    enum class Region {
        Info,
        KeyTable,
        KeyTable2,
        KeyExtra,
        Settings,
        Macros,
        Shoot,
        LightBanks,
        LiveFrame,
        Power,
    };

    explicit FirmwareMemory(SimDevice device);

    SimDevice Device() const { return m_device; }

    // Called, without the memory's lock, each time a command, a direct write
    // or a profile switch changed what the memory holds (writing the bytes
    // it already holds changes nothing). Null: nobody is told.
    void SetChangeListener(std::function<void()> listener);

    // Runs one request; a read fills answer (56 bytes of room) with length
    // bytes. Returns the status byte of the answer.
    uint8_t Execute(uint8_t id, uint16_t offset, uint8_t length, const uint8_t* payload,
                    uint8_t* answer);

    // A copy of a memory, and direct writes (false when outside it).
    std::vector<uint8_t> Read(Region region) const;
    bool Write(Region region, size_t offset, const std::vector<uint8_t>& bytes);

    // Whether the wireless device behind a receiver is switched on.
    bool WirelessOn() const;
    void SetWirelessOn(bool on);

    // The user switched the on-device profile (and DPI stage or key layer,
    // stage < 0 for none) on the device itself; the memory follows so that a
    // later read agrees with the event the device reports.
    void SelectProfile(uint8_t profile, int stage);
    void SetPower(const std::array<uint8_t, 6>& power);

    // How many exchanges were opened and closed, and whether a host took
    // over the lighting (CMD_LIGHT_CONTROL).
    unsigned Begins() const;
    unsigned Ends() const;
    bool HostLighting() const;

private:
    // Execute under the lock; tell is set to the listener when the memory changed.
    uint8_t ExecuteLocked(uint8_t id, uint16_t offset, uint8_t length, const uint8_t* payload,
                          uint8_t* answer, std::function<void()>& tell);
    std::vector<uint8_t>* RegionOf(uint8_t id, bool& write);
    std::vector<uint8_t>& Memory(Region region);
    const std::vector<uint8_t>& Memory(Region region) const;

    const SimDevice m_device;
    mutable std::mutex m_mutex;
    FirmwareModel m_model;
    std::vector<uint8_t> m_info;
    std::vector<uint8_t> m_macros;
    std::vector<uint8_t> m_shoot;
    std::vector<uint8_t> m_lightBanks;
    std::vector<uint8_t> m_liveFrame;
    std::vector<uint8_t> m_power;
    std::function<void()> m_changed;
    bool m_wirelessOn = true;
    bool m_hostLighting = false;
    unsigned m_begins = 0;
    unsigned m_ends = 0;
};

} // namespace zorvek::sim
