/*
 * Advances through the effect list under m_lock and copies the current step out, so rendering runs
 * without the lock. m_calls throttles rendering to one frame per speed interval. Render maps the
 * step's mode to a lighting function, and m_effect carries the animation across frames and steps.
 */
#include "devices/CEffectListPlayer.h"

namespace zorvek {

using profiles::LightEffectStep;

void CEffectListPlayer::SetSteps(std::vector<LightEffectStep> steps, uint32_t nowMs) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_steps = std::move(steps);
    m_position = 0;
    m_stepStartMs = nowMs;
    m_started = true;
}

void CEffectListPlayer::Clear() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_steps.clear();
    m_position = 0;
}

size_t CEffectListPlayer::StepCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_steps.size();
}

size_t CEffectListPlayer::Position() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_position;
}

void CEffectListPlayer::Tick(uint32_t nowMs, std::span<LedColour> leds) {
    LightEffectStep step;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_steps.empty()) {
            lighting::StepDark(leds);
            return;
        }
        // The first Tick after construction starts timing the first step from that moment.
        if (!m_started) {
            m_stepStartMs = nowMs;
            m_started = true;
        }
        // The unsigned subtraction keeps the elapsed time right across a wrap of the millisecond
        // counter. For example, with a 500 ms step started at 1000, a Tick at 1500 moves on, and
        // after the last step the modulo returns to step 0.
        if (nowMs - m_stepStartMs >= m_steps[m_position].time) {
            m_position = (m_position + 1) % m_steps.size();
            m_stepStartMs = nowMs;
        }
        step = m_steps[m_position];
    }
    ++m_calls;
    // A speed above 4 uses the last interval. Speed 2 gives 4, so the step renders on every fourth
    // call; speed 4 gives 1, which renders on every call.
    if (m_calls < kIntervals[step.speed > 4 ? 4 : step.speed])
        return;
    m_calls = 0;
    Render(step, nowMs, leds);
}

void CEffectListPlayer::Render(const LightEffectStep& step, uint32_t nowMs,
                               std::span<LedColour> leds) {
    EffectInput in;
    in.brightnessStep = step.brightness;
    in.speedStep = step.speed > 4 ? 4 : step.speed;
    in.forward = step.direction != 0;
    in.multicolour = step.multiColor != 0;
    in.colour = {step.red, step.green, step.blue};
    // Mode 3 and any mode above 5 render every LED dark.
    switch (step.mode) {
    case 0:
        lighting::StepBreathing(m_effect, in, leds);
        break;
    case 1:
        lighting::StepSteady(in, leds);
        break;
    case 2:
        lighting::StepFlash(m_effect, in, nowMs, leds);
        break;
    case 4:
        lighting::StepSpectrum(m_effect, in, leds);
        break;
    case 5:
        lighting::StepWaveAcross(m_effect, in, leds);
        break;
    default:
        lighting::StepDark(leds);
        break;
    }
}

} // namespace zorvek
