/*
 * Computes one frame of the mouse's wave, ripple and reactive-flash effects, writing colour and
 * brightness per LED into the caller's span. Wave and ripple move effect.position through
 * lighting::Step around 192 wheel positions, or 96 curve positions for a single-colour wave, and
 * place the columns at fixed offsets from it. Brightness is the step's brightness scaled by a
 * level as bright × level / 256.
 */
#include "devices/mouse/MouseEffects.h"

#include <algorithm>

namespace zorvek::mouse {

namespace {

void FillColumn(std::span<LedColour> leds, int column, Rgb colour, uint8_t brightness) {
    // LED indexes outside the span are skipped, so a shorter span only loses those LEDs.
    for (int led : ColumnLeds(column)) {
        if (led < 0 || led >= static_cast<int>(leds.size()))
            continue;
        leds[static_cast<size_t>(led)] = {colour.red, colour.green, colour.blue, brightness};
    }
}

} // namespace

void StepWave(EffectState& effect, const EffectInput& in, std::span<LedColour> leds) {
    uint8_t bright = lighting::BrightnessOf(in.brightnessStep);
    const auto& wheel = lighting::ColourWheel();
    const auto& wave = lighting::WaveCurve();
    if (in.multicolour) {
        effect.position = lighting::Step(in.forward, 192, effect.position, 1);
        for (int c = 0; c < kColumns; ++c)
            FillColumn(leds, c, wheel[(effect.position + 1 + 7 * c) % 192], bright);
        return;
    }
    effect.position = lighting::Step(in.forward, 96, effect.position, 1);
    for (int c = 0; c < kColumns; ++c) {
        size_t index = (effect.position + 1 + 7 * c) % 96;
        // The wave curve scales brightness, e.g. bright 200 with curve value 128 gives 100.
        FillColumn(leds, c, in.colour, static_cast<uint8_t>(bright * wave[index] / 256));
    }
}

void StepRipple(EffectState& effect, ReactiveBuffers& reactive, int mode, const EffectInput& in,
                std::span<LedColour> leds) {
    uint8_t bright = lighting::BrightnessOf(in.brightnessStep);
    effect.position = lighting::Step(in.forward, 192, effect.position, 1);
    // Trigger and ring rotation run every frame before the columns decay by the mode's style;
    // colours sit 12 wheel positions apart per column.
    reactive.Trigger();
    reactive.RotateRing(in.forward);
    const auto& wheel = lighting::ColourWheel();
    for (int c = 0; c < kColumns; ++c) {
        reactive.Decay(c, mode);
        Rgb colour = in.multicolour ? wheel[(effect.position + 12 * c) % 192] : in.colour;
        FillColumn(leds, c, colour,
                   static_cast<uint8_t>(bright * reactive.intensity[static_cast<size_t>(c)] / 256));
    }
}

void StartFlash(ReactiveLeds& flash) {
    for (ReactiveLed& led : flash.leds) {
        // A 32-bit xorshift with shifts 13, 17 and 5; each LED takes the next value modulo 192 as
        // its wheel colour.
        flash.random ^= flash.random << 13;
        flash.random ^= flash.random >> 17;
        flash.random ^= flash.random << 5;
        led = {1, 255, static_cast<uint8_t>(flash.random % 192)};
    }
}

void StepReactive(ReactiveLeds& flash, const EffectInput& in, std::span<LedColour> leds) {
    uint8_t bright = lighting::BrightnessOf(in.brightnessStep);
    const auto& wheel = lighting::ColourWheel();
    size_t count = std::min(leds.size(), flash.leds.size());
    for (size_t i = 0; i < count; ++i) {
        ReactiveLed& led = flash.leds[i];
        // A flash starting at level 255 turns to falling on its first frame and reaches 0 after 17
        // falling steps; it then stays in state 2 at level 0.
        if (led.state == 1) {
            led.level = static_cast<uint8_t>(std::min(led.level + 15, 255));
            if (led.level == 255)
                led.state = 2;
        } else if (led.state == 2) {
            led.level = static_cast<uint8_t>(std::max(led.level - 15, 0));
        }
        // Every LED in range is written, idle ones included, using its current level.
        Rgb colour = in.multicolour ? wheel[led.colour % 192] : in.colour;
        leds[i] = {colour.red, colour.green, colour.blue,
                   static_cast<uint8_t>(bright * led.level / 256)};
    }
}

} // namespace zorvek::mouse
