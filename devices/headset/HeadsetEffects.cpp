/*
 * Computes one frame of the headset's software lighting in place on the caller's LED span: a
 * scrolling wave, a reactive trigger and a ripple. Each step function first moves effect.position
 * one step round a ring of 192 wheel entries or 96 wave positions, in the direction in.forward
 * gives. It then writes every LED's colour with a brightness taken from in.brightnessStep.
 * StepRipple shares the ReactiveBuffers with TriggerReactive: each frame it triggers, rotates the
 * ring and decays every intensity before drawing.
 */
#include "devices/headset/HeadsetEffects.h"

#include <algorithm>

namespace zorvek::headset {

namespace {

// Offsets between neighbouring LEDs: with multicolour at position 5, LED 3 takes wheel entry (5 +
// 1 + 48) % 192 = 54.
constexpr int kWheelPerLed = 16;
constexpr int kWavePerLed = 10;
constexpr int kRipplePerLed = 12;

} // namespace

void StepWave(EffectState& effect, const EffectInput& in, std::span<LedColour> leds) {
    uint8_t bright = lighting::BrightnessOf(in.brightnessStep);
    const auto& wheel = lighting::ColourWheel();
    const auto& wave = lighting::WaveCurve();
    if (in.multicolour) {
        effect.position = lighting::Step(in.forward, 192, effect.position, 1);
        for (size_t i = 0; i < leds.size(); ++i) {
            Rgb c = wheel[(effect.position + 1 + kWheelPerLed * i) % 192];
            leds[i] = {c.red, c.green, c.blue, bright};
        }
        return;
    }
    effect.position = lighting::Step(in.forward, 96, effect.position, 1);
    for (size_t i = 0; i < leds.size(); ++i) {
        // The modulo wraps the wave round: at position 90, LED 2 reads curve entry (90 + 1 + 20) %
        // 96 = 15.
        size_t index = (effect.position + 1 + kWavePerLed * i) % 96;
        // The curve scales the brightness: bright 200 with a curve value of 128 gives 200 × 128 /
        // 256 = 100.
        leds[i] = {in.colour.red, in.colour.green, in.colour.blue,
                   static_cast<uint8_t>(bright * wave[index] / 256)};
    }
}

void TriggerReactive(ReactiveBuffers& reactive, int ledCount) {
    // Only the first kRing LEDs can be triggered; any LEDs past the ring keep their intensity.
    int count = std::min(ledCount, ReactiveBuffers::kRing);
    for (int i = 0; i < count; ++i)
        if (reactive.ring[static_cast<size_t>(i)] != 0)
            reactive.intensity[static_cast<size_t>(i)] = 255;
}

void StepRipple(EffectState& effect, ReactiveBuffers& reactive, int mode, const EffectInput& in,
                std::span<LedColour> leds) {
    uint8_t bright = lighting::BrightnessOf(in.brightnessStep);
    const auto& wheel = lighting::ColourWheel();
    effect.position = lighting::Step(in.forward, 192, effect.position, 1);
    // Triggering comes before rotating and decaying, so an LED set to 255 this frame has already
    // gone through Decay once when it is drawn.
    TriggerReactive(reactive, static_cast<int>(leds.size()));
    reactive.RotateRing(in.forward);
    for (size_t i = 0; i < leds.size(); ++i) {
        reactive.Decay(static_cast<int>(i), mode);
        // Unlike the wave there is no +1 here, and the step is 12 wheel entries per LED.
        Rgb c = in.multicolour ? wheel[(effect.position + kRipplePerLed * i) % 192] : in.colour;
        leds[i] = {c.red, c.green, c.blue,
                   static_cast<uint8_t>(bright * reactive.intensity[i] / 256)};
    }
}

} // namespace zorvek::headset
