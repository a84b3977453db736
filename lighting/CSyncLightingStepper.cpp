/*
 * Draws one frame of the synchronised lighting per call, chosen by state.kind: 0 breathing, 1 a
 * steady colour, 2 flashing, 3 a spectrum cycle, 4 all off. The breathing, colour, spectrum and
 * flash positions live in the object and move only when their effect is drawn.
 */
#include "lighting/CSyncLightingStepper.h"

#include "devices/LightingEngine.h"

#include <array>

namespace zorvek::lighting {

namespace {

constexpr std::array<uint8_t, 5> kFrameIntervals{8, 6, 4, 2, 1};
constexpr uint32_t kFlashUnitMs = 200;
constexpr uint8_t kFlashAdvance = 14;
constexpr uint8_t kWheelSpan = 192;

int SpeedIndex(int speedStep) {
    return speedStep < 0 ? 0 : speedStep > 4 ? 4 : speedStep;
}

// Packs red into the low byte and brightness into the top byte.
uint32_t Word(uint8_t red, uint8_t green, uint8_t blue, uint8_t brightness) {
    return uint32_t{red} | uint32_t{green} << 8 | uint32_t{blue} << 16 | uint32_t{brightness} << 24;
}

uint32_t Word(Rgb colour, uint8_t brightness) {
    return Word(colour.red, colour.green, colour.blue, brightness);
}

} // namespace

int CSyncLightingStepper::FrameInterval(int speedStep) {
    return kFrameIntervals[static_cast<size_t>(SpeedIndex(speedStep))];
}

bool CSyncLightingStepper::Step(const SyncLightingState& state, uint32_t nowMs, uint32_t& rgba) {
    uint8_t bright = BrightnessOf(state.brightness);
    switch (state.kind) {
    case 0:
        rgba = Breathing(state);
        return true;
    case 1:
        rgba = Word(state.red, state.green, state.blue, bright);
        return true;
    case 2:
        rgba = Flash(state, nowMs);
        return true;
    case 3:
        // The spectrum position moves by one each frame, across kWheelSpan wheel entries.
        m_spectrum = lighting::Step(true, kWheelSpan, m_spectrum, 1);
        rgba = Word(ColourWheel()[m_spectrum], bright);
        return true;
    case 4:
        rgba = 0;
        return true;
    default:
        return false;
    }
}

uint32_t CSyncLightingStepper::Breathing(const SyncLightingState& state) {
    m_breathing = lighting::Step(state.direction != 0, 128, m_breathing, 1);
    Rgb colour{state.red, state.green, state.blue};
    if (state.multicolour != 0) {
        // Two advances per breath: at position 0 and at position 1.
        if (m_breathing == 0 || m_breathing == 1)
            m_colourIndex = lighting::Step(true, kWheelSpan, m_colourIndex, 16);
        colour = ColourWheel()[m_colourIndex];
    }
    // The curve scales the brightness: a brightness of 200 at curve value 128 gives 200 * 128 >> 8
    // = 100.
    unsigned level = BrightnessOf(state.brightness) * unsigned{BreathingCurve()[m_breathing]};
    return Word(colour, static_cast<uint8_t>(level >> 8));
}

uint32_t CSyncLightingStepper::Flash(const SyncLightingState& state, uint32_t nowMs) {
    // One toggle period is FrameInterval times 200 ms: 1600 ms at speed 0, 200 ms at speed 4.
    uint32_t period = static_cast<uint32_t>(FrameInterval(state.speed)) * kFlashUnitMs;
    // Unsigned subtraction keeps the test right when the millisecond tick wraps.
    if (nowMs - m_flashTime >= period) {
        m_flashOn = !m_flashOn;
        m_flashTime = nowMs;
        int next = m_flash + kFlashAdvance;
        // The flash colour moves 14 entries per toggle and restarts at 0 once it reaches 192: 182
        // + 14 = 196 gives 0.
        m_flash = next >= kWheelSpan ? 0 : static_cast<uint8_t>(next);
    }
    if (!m_flashOn)
        return 0;
    Rgb colour =
        state.multicolour != 0 ? ColourWheel()[m_flash] : Rgb{state.red, state.green, state.blue};
    return Word(colour, BrightnessOf(state.brightness));
}

} // namespace zorvek::lighting
