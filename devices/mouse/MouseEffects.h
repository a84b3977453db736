#pragma once

#include "devices/LightingEngine.h"
#include "devices/ReactiveBuffers.h"
#include "devices/mouse/MouseRules.h"

#include <array>
#include <cstdint>
#include <span>

// The mouse's software effects: its 15 LEDs stand in 7 columns (column c of
// 0..5 holds LEDs c and 13 - c, column 6 holds LEDs 6, 14 and 7). One frame
// per call, in place on the caller's LEDs; nothing is allocated.
namespace zorvek::mouse {

// A wave over the columns: each column 7 positions further on the colour
// wheel (multicolour) or on the wave curve.
void StepWave(EffectState& effect, const EffectInput& in, std::span<LedColour> leds);
// A ripple from the reactive buffers, one key per column; mode is the
// lighting mode index (the decay style).
void StepRipple(EffectState& effect, ReactiveBuffers& reactive, int mode, const EffectInput& in,
                std::span<LedColour> leds);

// The reactive flash of each LED: state 0 idle, 1 rising, 2 falling.
struct ReactiveLed {
    uint8_t state = 0;
    uint8_t level = 0;
    uint8_t colour = 0; // colour wheel index, 0..191
};
struct ReactiveLeds {
    std::array<ReactiveLed, kLedCount> leds{};
    uint32_t random = 0x2545F491u;
};
// Every LED starts a flash: rising, at full level, a random wheel colour.
void StartFlash(ReactiveLeds& flash);
// Raises rising LEDs and lowers falling ones by 15 a frame.
void StepReactive(ReactiveLeds& flash, const EffectInput& in, std::span<LedColour> leds);

} // namespace zorvek::mouse
