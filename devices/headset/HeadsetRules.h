#pragma once

#include "devices/LightingEngine.h"
#include "profiles/ProfileRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// What the headset and the mouse pad keep and send, as plain functions: the
// 21-byte settings block both keep per on-device profile, and the headset's
// LED output reports. Thread-safe, nothing allocated.
namespace zorvek::headset {

// The settings block: written as 21 bytes at profile × 64, read back as 34
// bytes at active × 33 of which the first 21 are kept. For profile 0 (the
// only one the program writes) both start at offset 0.
inline constexpr size_t kBlockSize = 21;
inline constexpr size_t kReadSize = 34;
inline constexpr uint32_t kReadStride = 33;
inline constexpr uint32_t kWriteStride = 64;
// Bytes of the block.
inline constexpr size_t kByteActive = 0;
inline constexpr size_t kByteMode = 1;
inline constexpr size_t kByteBrightness = 2;
inline constexpr size_t kByteSpeed = 3;
inline constexpr size_t kByteDirection = 4;
inline constexpr size_t kByteMulticolour = 5;
inline constexpr size_t kByteRed = 6;

using SettingsBlock = std::array<uint8_t, kBlockSize>;

// The lighting state into the held block: mode index, brightness step,
// speed step, multicolour flag and colour (bytes 1, 2, 3, 5 to 8). The
// direction (byte 4) stays as the device reported it.
void PutLighting(SettingsBlock& block, const profiles::LightRecord& light);
// The bytes a write sends: the held block with the mode's effect code in
// byte 1 and 4 - speed step in byte 3.
SettingsBlock SentBlock(const SettingsBlock& held, const std::vector<int>& modeCodes);
// The held block of a read: its first 21 bytes with byte 0 the active
// profile, byte 1 the mode index of the effect code (kept when no mode has
// it) and byte 3 the speed step. read holds at least kBlockSize bytes.
SettingsBlock HeldBlockOfRead(std::span<const uint8_t> read, uint8_t active,
                              const std::vector<int>& modeCodes);

// The LED output reports: per frame twelve 17-byte reports, each colour of
// the LEDs 0-6 and 7-12 sent once to each of the two banks 0x22 and 0x44.
inline constexpr size_t kLedReportSize = 17;
inline constexpr size_t kLedReports = 12;
inline constexpr int kLedsSent = 13;
inline constexpr uint8_t kLedValueMax = 247;
inline constexpr uint8_t kLedReportId = 0xFF;

using LedReport = std::array<uint8_t, kLedReportSize>;
using LedFrame = std::array<LedReport, kLedReports>;

// Red, green and blue of each LED at its brightness (value × brightness ÷
// 256, at most 247); LEDs beyond the span are 0.
struct LedChannels {
    std::array<uint8_t, 16> red{};
    std::array<uint8_t, 16> green{};
    std::array<uint8_t, 16> blue{};
    bool operator==(const LedChannels&) const = default;
};
void ChannelsOf(std::span<const LedColour> leds, LedChannels& out);
// The twelve reports of one frame, in the order they are sent: red, green,
// blue; for each the banks 0x22 and 0x44; for each LEDs 0-6, then 7-12.
void BuildLedFrame(const LedChannels& channels, LedFrame& frame);

} // namespace zorvek::headset
