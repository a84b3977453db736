/*
 * Unit tests for the lighting engine's lookup tables, its wrapping Step helper, the breathing,
 * steady, spectrum and flash effects, and ReactiveBuffers. Effects are called frame by frame with
 * an EffectState, an EffectInput and an LED vector. The tests then read state fields such as
 * position, colourIndex and blinkPhase between calls.
 */
#include "devices/LightingEngine.h"

#include "devices/ReactiveBuffers.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

using namespace zorvek;
using namespace zorvek::lighting;

TEST(LightingTables, WheelCurvesAndTheirJoints) {
    const auto& wheel = ColourWheel();
    EXPECT_EQ(wheel[0], (Rgb{255, 1, 0}));
    EXPECT_EQ(wheel[31], (Rgb{255, 255, 0}));
    EXPECT_EQ(wheel[63], (Rgb{0, 255, 0}));
    EXPECT_EQ(wheel[127], (Rgb{0, 0, 255}));
    EXPECT_EQ(wheel[191], (Rgb{255, 0, 0}));
    // The wheel's last 64 entries must repeat its first 64, so entry 192 + i equals entry i.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(wheel[192 + i], wheel[i]) << i;

    const auto& breathing = BreathingCurve();
    EXPECT_EQ(breathing[0], 0);
    EXPECT_EQ(breathing[63], 255);
    // Entries 63 and 64 both hold 255, so the breathing peak lasts two samples before it falls
    // back to 0 at 127.
    EXPECT_EQ(breathing[64], 255);
    EXPECT_EQ(breathing[127], 0);
    const auto& wave = WaveCurve();
    EXPECT_EQ(wave[0], 22);
    EXPECT_EQ(wave[47], 255);
    EXPECT_EQ(wave[95], 22);
}

TEST(LightingStep, WrapsInBothDirections) {
    struct Case {
        bool forward;
        uint8_t limit, position, expected;
    } cases[] = {{true, 128, 127, 0}, {false, 128, 0, 127}, {true, 192, 191, 0},
                 {true, 128, 5, 6},   {false, 128, 5, 4},   {false, 192, 0, 191}};
    for (const auto& c : cases)
        EXPECT_EQ(Step(c.forward, c.limit, c.position, 1), c.expected)
            << c.forward << " " << int(c.position);
}

TEST(LightingEffects, MulticolourBreathingCyclesThirteenWheelColours) {
    EffectState state;
    EffectInput in;
    in.multicolour = true;
    std::vector<LedColour> leds(3);
    std::vector<int> indexes;
    // colourIndex is recorded each time position returns to 0. It is expected to rise by 16 each
    // cycle up to 192 and then wrap to 0.
    for (int frame = 0; frame < 128 * 14; ++frame) {
        StepBreathing(state, in, leds);
        if (state.position == 0)
            indexes.push_back(state.colourIndex);
    }
    // Fourteen samples are needed so the check can see the wrap at index 12 and the next value at
    // index 13.
    ASSERT_GE(indexes.size(), 14u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(indexes[i], 16 * (i + 1));
    EXPECT_EQ(indexes[12], 0);
    EXPECT_EQ(indexes[13], 16);
}

TEST(LightingEffects, BrightnessStepZeroIsDarkWhateverTheColour) {
    EffectState state;
    EffectInput in;
    // Full white at brightness step 0 must still give brightness 0 in every effect checked.
    in.brightnessStep = 0;
    in.colour = {255, 255, 255};
    std::vector<LedColour> leds(4);
    StepSteady(in, leds);
    for (const auto& led : leds)
        EXPECT_EQ(led.brightness, 0);
    StepSpectrum(state, in, leds);
    StepBreathing(state, in, leds);
    for (const auto& led : leds)
        EXPECT_EQ(led.brightness, 0);
}

TEST(LightingEffects, FlashTogglesAtTheSpeedStepsHalfPeriod) {
    for (auto [speed, period] : {std::pair{4, 200u}, std::pair{0, 1600u}}) {
        EffectState state;
        EffectInput in;
        in.speedStep = static_cast<uint8_t>(speed);
        in.colour = {10, 20, 30};
        std::vector<LedColour> leds(2);
        std::vector<uint32_t> toggles;
        uint8_t phase = state.blinkPhase;
        // Gaps between toggles are compared instead of the first toggle time, so the start phase
        // does not matter. Five periods give at least three toggles.
        for (uint32_t now = 0; now <= 5 * period; now += 10) {
            StepFlash(state, in, now, leds);
            if (state.blinkPhase != phase) {
                toggles.push_back(now);
                phase = state.blinkPhase;
            }
        }
        ASSERT_GE(toggles.size(), 3u) << speed;
        EXPECT_EQ(toggles[1] - toggles[0], period);
        EXPECT_EQ(toggles[2] - toggles[1], period);
    }
}

TEST(ReactiveBuffers, DecayStyleZeroFollowsItsBands) {
    ReactiveBuffers buffers;
    buffers.intensity[5] = 255;
    std::vector<int> seen;
    for (int i = 0; i < 9; ++i) {
        buffers.Decay(5, 0);
        seen.push_back(buffers.intensity[5]);
    }
    // The decay step shrinks in bands as intensity falls: 40 per call down to 95, then 30, then 15
    // and 8, then 1.
    EXPECT_EQ(seen, (std::vector<int>{215, 175, 135, 95, 65, 35, 20, 12, 11}));
    buffers.intensity[6] = 0;
    buffers.Decay(6, 0);
    EXPECT_EQ(buffers.intensity[6], 0);
    // Out-of-range indexes carry no assertion; these calls must simply return.
    buffers.Decay(-1, 0);
    buffers.Decay(170, 0);
}

TEST(ReactiveBuffers, RingRotatesAndTriggersTheFirstNineKeys) {
    ReactiveBuffers buffers;
    buffers.ring[22] = 7;
    // Rotating forward carries entry 22 to entry 0, and rotating back restores it.
    buffers.RotateRing(true);
    EXPECT_EQ(buffers.ring[0], 7);
    buffers.RotateRing(false);
    EXPECT_EQ(buffers.ring[22], 7);
    buffers.ring[3] = 1;
    buffers.ring[9] = 1;
    // Trigger raises intensity to 255 only for set ring entries 0 to 8, so entry 9 stays 0.
    buffers.Trigger();
    EXPECT_EQ(buffers.intensity[3], 255);
    EXPECT_EQ(buffers.intensity[9], 0);
    buffers.Clear();
    EXPECT_EQ(buffers.intensity[3], 0);
    EXPECT_EQ(buffers.ring[22], 0);
}
