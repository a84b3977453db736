#pragma once

#include "devices/LightingEngine.h"
#include "profiles/ProfileRecords.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace zorvek {

// Plays the steps of a custom lighting mode ("LEDEffectList") on the
// preview: each step is one base effect with its own colour, brightness and
// speed, shown for its "Time" in milliseconds, then the next (after the last,
// the first again). The list is guarded by the effect-list lock; Tick belongs
// to the lighting thread and allocates nothing.
class CEffectListPlayer {
public:
    // Frame intervals (calls) per speed step, as the pad and the headset run.
    static constexpr uint8_t kIntervals[5] = {8, 6, 4, 2, 1};

    // Replaces the list and starts again at its first step (thread-safe).
    void SetSteps(std::vector<profiles::LightEffectStep> steps, uint32_t nowMs);
    // Empties the list (thread-safe).
    void Clear();
    size_t StepCount() const;
    size_t Position() const;
    std::mutex& EffectListLock() { return m_lock; }

    // One call of the lighting thread: renders the current step once every
    // interval of its speed, and moves to the next step once the step's time
    // has passed. An empty list renders every LED dark.
    void Tick(uint32_t nowMs, std::span<LedColour> leds);

private:
    void Render(const profiles::LightEffectStep& step, uint32_t nowMs, std::span<LedColour> leds);

    mutable std::mutex m_lock; // the effect-list lock
    std::vector<profiles::LightEffectStep> m_steps;
    size_t m_position = 0;
    uint32_t m_stepStartMs = 0;
    bool m_started = false;
    // Animation state, touched only by the lighting thread.
    int m_calls = 0;
    EffectState m_effect;
};

} // namespace zorvek
