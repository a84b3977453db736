/*
 * Converts the lighting records to and from arrays of 32-bit words. It copies the record's bytes
 * with memcpy and places byte i in word i / 4, little-endian, so the word values do not depend on
 * the host's byte order.
 */
#include "profiles/LightRecordWords.h"

#include <cstring>

namespace zorvek::profiles {

namespace {

// Byte i comes from bits 8 × (i % 4) upward of word i / 4; byte 5, for example, is bits 8 to 15 of
// word 1.
void ToBytes(const uint32_t* words, uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(words[i / 4] >> (8 * (i % 4)));
}

template <size_t N>
std::array<uint32_t, N> FromBytes(const uint8_t* bytes, size_t count) {
    // Zero-initialised, so the bytes of the last word beyond count stay zero.
    std::array<uint32_t, N> words{};
    for (size_t i = 0; i < count; ++i)
        words[i / 4] |= uint32_t{bytes[i]} << (8 * (i % 4));
    return words;
}

} // namespace

std::array<uint32_t, 4> PackLightRecord(const LightRecord& record) {
    uint8_t bytes[sizeof record];
    std::memcpy(bytes, &record, sizeof record);
    return FromBytes<4>(bytes, sizeof record);
}

LightRecord UnpackLightRecord(const std::array<uint32_t, 4>& words) {
    uint8_t bytes[sizeof(LightRecord)];
    ToBytes(words.data(), bytes, sizeof bytes);
    LightRecord record;
    std::memcpy(&record, bytes, sizeof record);
    return record;
}

std::array<uint32_t, 3> PackAudioRecord(const AudioLightRecord& record) {
    uint8_t bytes[sizeof record];
    std::memcpy(bytes, &record, sizeof record);
    return FromBytes<3>(bytes, sizeof record);
}

AudioLightRecord UnpackAudioRecord(uint32_t w0, uint32_t w1, uint32_t w2) {
    uint8_t bytes[sizeof(AudioLightRecord)];
    const uint32_t words[] = {w0, w1, w2};
    ToBytes(words, bytes, sizeof bytes);
    AudioLightRecord record;
    std::memcpy(&record, bytes, sizeof record);
    return record;
}

} // namespace zorvek::profiles
