#pragma once

#include "devices/LightingEngine.h"
#include "devices/ReactiveBuffers.h"

#include <span>

// The software effects of the headset's and the mouse pad's LEDs, one frame
// per call, in place on the caller's LEDs; nothing is allocated. The
// reactive flash is the mouse's (mouse::StepReactive) over these LEDs.
namespace zorvek::headset {

// A wave over the LEDs: each LED 16 wheel entries further than the one
// before it (multicolour), or 10 positions further on the wave curve.
void StepWave(EffectState& effect, const EffectInput& in, std::span<LedColour> leds);
// Every LED whose ring byte is set lights at full intensity.
void TriggerReactive(ReactiveBuffers& reactive, int ledCount);
// A ripple from the reactive buffers, one intensity per LED; mode is the
// lighting mode index (the decay style).
void StepRipple(EffectState& effect, ReactiveBuffers& reactive, int mode, const EffectInput& in,
                std::span<LedColour> leds);

} // namespace zorvek::headset
