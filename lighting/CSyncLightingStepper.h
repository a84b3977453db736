#pragma once

#include "lighting/SyncLightingState.h"

#include <cstdint>

namespace zorvek::lighting {

// The effects of the synchronised lighting, one frame per call. The effect
// positions persist from call to call and start at 0; they belong to the
// one thread that animates. Allocates nothing.
class CSyncLightingStepper {
public:
    // Frames are drawn every FrameInterval ticks: 8, 6, 4, 2, 1 for speed
    // steps 0 to 4 (steps above 4 count as 4).
    static int FrameInterval(int speedStep);

    // One frame of state's kind at the millisecond tick nowMs, as one word:
    // red in bits 0-7, green 8-15, blue 16-23, brightness 24-31. False (and
    // rgba unchanged) for a kind above 4, which draws nothing.
    bool Step(const SyncLightingState& state, uint32_t nowMs, uint32_t& rgba);

    uint8_t BreathingPosition() const { return m_breathing; }
    uint8_t ColourIndex() const { return m_colourIndex; }
    uint8_t SpectrumPosition() const { return m_spectrum; }
    uint8_t FlashPosition() const { return m_flash; }
    bool FlashOn() const { return m_flashOn; }

private:
    uint32_t Breathing(const SyncLightingState& state);
    uint32_t Flash(const SyncLightingState& state, uint32_t nowMs);

    uint8_t m_breathing = 0;
    uint8_t m_colourIndex = 0;
    uint8_t m_spectrum = 0;
    uint8_t m_flash = 0;
    bool m_flashOn = false;
    uint32_t m_flashTime = 0;
};

} // namespace zorvek::lighting
