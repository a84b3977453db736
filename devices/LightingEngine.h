#pragma once

#include <array>
#include <cstdint>
#include <span>

// The software lighting engine that animates the on-screen picture of a
// device: constant effect tables, the position stepper and the base effects.
// Every function works in place on the caller's LED array and allocates
// nothing, so a 10 ms render timer can keep up.
namespace zorvek {

// One LED as the preview shows it: red, green, blue and brightness (0..255).
struct LedColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t brightness = 0;
    bool operator==(const LedColour&) const = default;
};

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// What an effect needs of the lighting state.
struct EffectInput {
    uint8_t brightnessStep = 4; // 0..4
    uint8_t speedStep = 2;      // 0..4
    bool forward = true;        // the direction byte
    bool multicolour = false;
    Rgb colour;
};

// Animation state of the software effects of one device.
struct EffectState {
    uint8_t position = 0;
    uint8_t colourIndex = 0;
    uint8_t blinkPhase = 0; // 1: "on"
    uint32_t lastBlinkTick = 0;
};

namespace lighting {

// 256 wheel colours: six sextants of 32 entries from red round to red, then
// entries 0..63 again.
const std::array<Rgb, 256>& ColourWheel();
inline constexpr std::array<Rgb, 4> kPresetColours{
    {{0, 255, 180}, {0, 255, 0}, {255, 255, 255}, {255, 0, 0}}};
const std::array<uint8_t, 128>& BreathingCurve();
const std::array<uint8_t, 96>& WaveCurve();
inline constexpr std::array<uint8_t, 5> kBrightnessSteps{0, 80, 135, 195, 255};
// Flash half-periods per speed step, in units of 200 ms.
inline constexpr std::array<uint8_t, 5> kFlashPeriodSteps{8, 6, 4, 2, 1};

// Brightness value of a brightness step; steps above 4 count as 4.
uint8_t BrightnessOf(uint8_t step);

// Moves a position within [0, limit): forward adds increment and wraps to 0;
// backward subtracts it and wraps to limit - increment.
uint8_t Step(bool forward, uint8_t limit, uint8_t position, uint8_t increment);

// The base effects: one frame into leds per call.
void StepBreathing(EffectState& state, const EffectInput& in, std::span<LedColour> leds);
void StepBreathingPreset(EffectState& state, const EffectInput& in, std::span<LedColour> leds);
void StepSteady(const EffectInput& in, std::span<LedColour> leds);
void StepSpectrum(EffectState& state, const EffectInput& in, std::span<LedColour> leds);
// nowMs is a millisecond tick; the blink toggles once its half-period passed.
void StepFlash(EffectState& state, const EffectInput& in, uint32_t nowMs,
               std::span<LedColour> leds);
void StepFlashPreset(EffectState& state, const EffectInput& in, uint32_t nowMs,
                     std::span<LedColour> leds);
void StepDark(std::span<LedColour> leds);
// A wave running over the LEDs: LED i is 12 positions ahead of LED i-1.
// With multicolour the wheel colours of the first 192 entries (a position of
// 180..243 jumps 76 ahead instead); otherwise the lighting colour with the
// wave curve as brightness.
void StepWaveAcross(EffectState& state, const EffectInput& in, std::span<LedColour> leds);

// Fills every LED with one colour and brightness.
void Fill(std::span<LedColour> leds, Rgb colour, uint8_t brightness);

} // namespace lighting
} // namespace zorvek
