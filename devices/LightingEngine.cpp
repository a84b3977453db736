/*
 * Computes the LED colours of lighting effects one frame at a time. Compile-time tables build a
 * 256-entry colour wheel, a breathing curve and a wave curve. Each Step function advances the
 * position, colour index or blink phase kept in EffectState, then fills the given LEDs with a
 * colour and a brightness taken from the input's brightness step.
 */
#include "devices/LightingEngine.h"

namespace zorvek::lighting {
namespace {

constexpr uint8_t kRising[32] = {1,   3,   5,   7,   10,  14,  18,  22,  26,  32,  38,
                                 44,  50,  57,  65,  73,  81,  89,  99,  109, 119, 129,
                                 140, 152, 164, 176, 188, 200, 213, 227, 241, 255};
constexpr uint8_t kFalling[32] = {248, 234, 220, 206, 194, 182, 170, 158, 146, 134, 124,
                                  114, 104, 94,  85,  77,  69,  61,  53,  47,  41,  35,
                                  29,  24,  20,  16,  12,  8,   6,   4,   2,   0};
constexpr uint8_t kBreathingRise[64] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  12,  14,  16,  18,  20,
    22,  24,  27,  30,  33,  36,  39,  42,  45,  49,  53,  57,  61,  65,  69,  73,
    77,  81,  85,  89,  94,  99,  104, 109, 114, 119, 124, 129, 134, 140, 146, 152,
    158, 164, 170, 176, 182, 188, 194, 200, 206, 213, 220, 227, 234, 241, 248, 255};

// Six segments of 32 entries each hold one channel at 255 and one at zero, and move the third
// through kRising or kFalling; entries 192 to 255 repeat 0 to 63.
constexpr std::array<Rgb, 256> MakeWheel() {
    std::array<Rgb, 256> wheel{};
    for (int i = 0; i < 32; ++i) {
        wheel[i] = {255, kRising[i], 0};
        wheel[32 + i] = {kFalling[i], 255, 0};
        wheel[64 + i] = {0, 255, kRising[i]};
        wheel[96 + i] = {0, kFalling[i], 255};
        wheel[128 + i] = {kRising[i], 0, 255};
        wheel[160 + i] = {255, 0, kFalling[i]};
    }
    for (int i = 0; i < 64; ++i)
        wheel[192 + i] = wheel[i];
    return wheel;
}

// The 64-entry rise is mirrored, so entries i and 127 - i are equal and one pass of 128 goes up
// and comes back down.
constexpr std::array<uint8_t, 128> MakeBreathing() {
    std::array<uint8_t, 128> curve{};
    for (int i = 0; i < 64; ++i) {
        curve[i] = kBreathingRise[i];
        curve[127 - i] = kBreathingRise[i];
    }
    return curve;
}

// Uses rise entries 16 to 63 only, mirrored to 96 entries, so the wave never uses the first 16
// rise values.
constexpr std::array<uint8_t, 96> MakeWave() {
    std::array<uint8_t, 96> curve{};
    for (int i = 0; i < 48; ++i) {
        curve[i] = kBreathingRise[16 + i];
        curve[95 - i] = kBreathingRise[16 + i];
    }
    return curve;
}

constexpr std::array<Rgb, 256> kWheel = MakeWheel();
constexpr std::array<uint8_t, 128> kBreathing = MakeBreathing();
constexpr std::array<uint8_t, 96> kWave = MakeWave();

uint8_t Scale(uint8_t value, uint8_t bright) {
    // Dividing by 256 means full brightness dims slightly: 255 × 255 / 256 gives 254.
    return static_cast<uint8_t>(value * bright / 256);
}

// Advances the colour index when a breathing cycle restarts.
uint8_t NextColourIndex(uint8_t index, uint8_t increment, uint8_t last) {
    // With increment 16 and last 192, the index runs 0, 16, ..., 192 and then back to 0, giving 13
    // colours.
    int next = index + increment;
    return next > last ? 0 : static_cast<uint8_t>(next);
}

// Toggles the blink phase once the flash half-period of the speed step has
// passed; returns true when it toggled.
bool FlashToggle(EffectState& state, uint8_t speedStep, uint32_t nowMs) {
    // The speed step is clamped to 4; the elapsed time uses unsigned subtraction, so it stays
    // correct when the millisecond clock wraps.
    uint32_t period = kFlashPeriodSteps[speedStep > 4 ? 4 : speedStep] * 200u;
    if (nowMs - state.lastBlinkTick < period)
        return false;
    state.blinkPhase ^= 1;
    state.lastBlinkTick = nowMs;
    return true;
}

} // namespace

const std::array<Rgb, 256>& ColourWheel() {
    return kWheel;
}
const std::array<uint8_t, 128>& BreathingCurve() {
    return kBreathing;
}
const std::array<uint8_t, 96>& WaveCurve() {
    return kWave;
}

uint8_t BrightnessOf(uint8_t step) {
    // Steps above 4 use the entry at 4.
    return kBrightnessSteps[step > 4 ? 4 : step];
}

uint8_t Step(bool forward, uint8_t limit, uint8_t position, uint8_t increment) {
    if (forward) {
        // Going forward wraps to 0 at limit, e.g. limit 128 from 127 gives 0.
        int next = position + increment;
        return next < limit ? static_cast<uint8_t>(next) : 0;
    }
    // The backward subtraction wraps in uint8_t, and a result at or past limit becomes limit -
    // increment, e.g. limit 128 from 0 gives 127.
    auto next = static_cast<uint8_t>(position - increment);
    return next < limit ? next : static_cast<uint8_t>(limit - increment);
}

void Fill(std::span<LedColour> leds, Rgb colour, uint8_t brightness) {
    for (LedColour& led : leds)
        led = {colour.red, colour.green, colour.blue, brightness};
}

void StepBreathing(EffectState& state, const EffectInput& in, std::span<LedColour> leds) {
    state.position = Step(in.forward, 128, state.position, 1);
    // Position 0 comes once per pass in either direction, which is when the colour moves on.
    if (state.position == 0)
        state.colourIndex = NextColourIndex(state.colourIndex, 16, 192);
    Rgb colour = in.multicolour ? kWheel[state.colourIndex] : in.colour;
    Fill(leds, colour, Scale(kBreathing[state.position], BrightnessOf(in.brightnessStep)));
}

void StepBreathingPreset(EffectState& state, const EffectInput& in, std::span<LedColour> leds) {
    state.position = Step(in.forward, 128, state.position, 1);
    if (state.position == 0)
        state.colourIndex = NextColourIndex(state.colourIndex, 1, 3);
    // The & 3 keeps the index within 0 to 3 whatever colourIndex holds.
    Rgb colour = kPresetColours[state.colourIndex & 3];
    Fill(leds, colour, Scale(kBreathing[state.position], BrightnessOf(in.brightnessStep)));
}

void StepSteady(const EffectInput& in, std::span<LedColour> leds) {
    Fill(leds, in.colour, BrightnessOf(in.brightnessStep));
}

void StepSpectrum(EffectState& state, const EffectInput& in, std::span<LedColour> leds) {
    // Runs over the wheel's first 192 entries only, the span of its six segments.
    state.position = Step(in.forward, 192, state.position, 1);
    Fill(leds, kWheel[state.position], BrightnessOf(in.brightnessStep));
}

void StepFlash(EffectState& state, const EffectInput& in, uint32_t nowMs,
               std::span<LedColour> leds) {
    if (FlashToggle(state, in.speedStep, nowMs)) {
        // Every toggle, into dark or lit, moves the colour 16 wheel entries on, wrapping at 192 to
        // 0.
        int next = state.position + 16;
        state.position = next >= 192 ? 0 : static_cast<uint8_t>(next);
    }
    if (state.blinkPhase == 0) {
        StepDark(leds);
        return;
    }
    Rgb colour = in.multicolour ? kWheel[state.position] : in.colour;
    Fill(leds, colour, BrightnessOf(in.brightnessStep));
}

void StepFlashPreset(EffectState& state, const EffectInput& in, uint32_t nowMs,
                     std::span<LedColour> leds) {
    if (FlashToggle(state, in.speedStep, nowMs))
        state.position = NextColourIndex(state.position, 1, 3);
    if (state.blinkPhase == 0) {
        StepDark(leds);
        return;
    }
    Fill(leds, kPresetColours[state.position & 3], BrightnessOf(in.brightnessStep));
}

void StepDark(std::span<LedColour> leds) {
    Fill(leds, {}, 0);
}

void StepWaveAcross(EffectState& state, const EffectInput& in, std::span<LedColour> leds) {
    uint8_t bright = BrightnessOf(in.brightnessStep);
    if (in.multicolour) {
        state.position = Step(in.forward, 192, state.position, 1);
        uint8_t position = state.position;
        for (LedColour& led : leds) {
            Rgb colour = kWheel[position];
            led = {colour.red, colour.green, colour.blue, bright};
            // Neighbouring LEDs lie 12 wheel entries apart, but 76 apart from 180 to 243, and the
            // uint8_t sum wraps at 256, e.g. 190 + 76 gives 10.
            int step = position >= 180 && position <= 243 ? 76 : 12;
            position = static_cast<uint8_t>(position + step);
        }
        return;
    }
    constexpr int kWaveLength = static_cast<int>(kWave.size());
    state.position = Step(in.forward, kWaveLength, state.position, 1);
    int position = state.position;
    for (LedColour& led : leds) {
        led = {in.colour.red, in.colour.green, in.colour.blue, Scale(kWave[position], bright)};
        // Each next LED sits 12 entries further along the 96-entry curve, wrapping around, e.g. 90
        // gives 6.
        position = (position + 12) % kWaveLength;
    }
}

} // namespace zorvek::lighting
