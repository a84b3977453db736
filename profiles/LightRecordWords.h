#pragma once

#include "profiles/ProfileRecords.h"

#include <array>
#include <cstdint>

// The lighting records as the words they travel in between panel, device
// object and profile: each word packs four bytes little-endian (byte 0 of the
// word is the lowest).
namespace zorvek::profiles {

// LightRecord: bytes 0-3, 4-7, 8-11 and 12-13.
std::array<uint32_t, 4> PackLightRecord(const LightRecord& record);
LightRecord UnpackLightRecord(const std::array<uint32_t, 4>& words);

// AudioLightRecord: bytes 0-3, 4-7 and 8.
std::array<uint32_t, 3> PackAudioRecord(const AudioLightRecord& record);
AudioLightRecord UnpackAudioRecord(uint32_t w0, uint32_t w1, uint32_t w2);

} // namespace zorvek::profiles
