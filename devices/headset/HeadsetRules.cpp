/*
 * Converts between the lighting state, the 21-byte settings block and the headset's LED output
 * reports. The held block keeps the mode index and speed step. SentBlock turns these into the
 * effect code and speed byte for a write, and HeldBlockOfRead turns them back after a read, so
 * both must be given the same mode-code list. ChannelsOf scales each LED by its brightness, and
 * BuildLedFrame splits the channels into the twelve reports.
 */
#include "devices/headset/HeadsetRules.h"

#include "devices/SettingsBlockRules.h"

#include <algorithm>
#include <climits>

namespace zorvek::headset {

namespace {

// Any mode index with a code in the mode list sends that code.
constexpr int kAnyMode = INT_MAX;

// The product is taken in int, so it cannot overflow: 200 × 128 / 256 = 100, while 255 × 255 / 256
// = 254 is cut to 247.
uint8_t Scaled(uint8_t value, uint8_t brightness) {
    return static_cast<uint8_t>(std::min<int>(value * brightness / 256, kLedValueMax));
}

} // namespace

void PutLighting(SettingsBlock& block, const profiles::LightRecord& light) {
    // Bytes 0 (active profile) and 4 (direction) are not written and keep what the last read held.
    block[kByteMode] = light.selectItem;
    block[kByteBrightness] = light.light;
    block[kByteSpeed] = light.speed;
    block[kByteMulticolour] = light.multiColor;
    block[kByteRed] = light.red;
    block[kByteRed + 1] = light.green;
    block[kByteRed + 2] = light.blue;
}

SettingsBlock SentBlock(const SettingsBlock& held, const std::vector<int>& modeCodes) {
    SettingsBlock sent = held;
    sent[kByteMode] = settings::EffectCodeOf(modeCodes, held[kByteMode], kAnyMode);
    sent[kByteSpeed] = settings::SpeedByteOf(held[kByteSpeed]);
    return sent;
}

SettingsBlock HeldBlockOfRead(std::span<const uint8_t> read, uint8_t active,
                              const std::vector<int>& modeCodes) {
    SettingsBlock held{};
    // At most 21 bytes are copied; with a shorter read the bytes past it stay 0 from the
    // value-initialised block.
    std::copy_n(read.begin(), std::min(read.size(), held.size()), held.begin());
    // Byte 0 is replaced by the active profile whatever the read held there.
    held[kByteActive] = active;
    held[kByteMode] = settings::ModeOfEffectCode(modeCodes, held[kByteMode]);
    held[kByteSpeed] = settings::SpeedStepOf(held[kByteSpeed]);
    return held;
}

void ChannelsOf(std::span<const LedColour> leds, LedChannels& out) {
    // Resetting first makes every LED past the span 0; entries 13 to 15 are filled but never sent.
    out = {};
    size_t count = std::min(leds.size(), out.red.size());
    for (size_t i = 0; i < count; ++i) {
        const LedColour& led = leds[i];
        out.red[i] = Scaled(led.red, led.brightness);
        out.green[i] = Scaled(led.green, led.brightness);
        out.blue[i] = Scaled(led.blue, led.brightness);
    }
}

void BuildLedFrame(const LedChannels& channels, LedFrame& frame) {
    const std::array<uint8_t, 16>* colours[3] = {&channels.red, &channels.green, &channels.blue};
    const uint8_t banks[2] = {0x22, 0x44};
    size_t n = 0;
    for (size_t colour = 0; colour < 3; ++colour) {
        for (uint8_t bank : banks) {
            for (size_t half = 0; half < 2; ++half) {
                // n runs 0 to 11; for example, n = 7 is green, bank 0x44, second half, so byte 2
                // is 0xAA + 1 + 3 = 0xAE.
                LedReport& report = frame[n++];
                report.fill(0);
                report[0] = kLedReportId;
                report[1] = bank;
                report[2] = static_cast<uint8_t>(0xAA + colour + 3 * half);
                // The first half carries LEDs 0-6 (7 bytes) and the second LEDs 7-12 (6 bytes),
                // starting at byte 4; byte 3 and the tail stay 0 from the fill.
                size_t first = half == 0 ? 0 : 7;
                size_t count = half == 0 ? 7 : 6;
                std::copy_n(colours[colour]->begin() + static_cast<std::ptrdiff_t>(first), count,
                            report.begin() + 4);
            }
        }
    }
}

} // namespace zorvek::headset
