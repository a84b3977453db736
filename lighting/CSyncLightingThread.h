#pragma once

#include "lighting/CSyncLightingStepper.h"
#include "lighting/LightingDevices.h"
#include "lighting/SyncLightingState.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace zorvek::lighting {

// The synchronised lighting: one state per program, animated on every device
// whose synchronised-lighting flag is set. The user-interface thread sets the
// state (at a same-mode synchronisation) and the device lists (whenever they
// change); the thread's Run takes a copy of each under the lock, so a frame
// is always drawn from one whole state.
//
// Frames are scheduled rather than polled: the thread sleeps on its stop
// wait until the next frame is due (FrameInterval ticks of 1/64 s after the
// last one, the tick of the devices' own lighting threads), so it wakes at
// most 64 times a second while animating and once a second while idle.
class CSyncLightingThread {
public:
    // Waits up to ms milliseconds; true when the thread is told to stop.
    using StopWait = std::function<bool(int ms)>;
    static constexpr auto kTick = std::chrono::microseconds(15625);
    static constexpr int kIdleWaitMs = 1000;

    void SetState(const SyncLightingState& state);
    SyncLightingState GetState() const;
    // The four device lists. Call again before a device object in them is
    // destroyed (or stop the thread first).
    void SetDevices(const LightingDevices& devices);

    // The thread's body: returns (with the trace line) once stopWait says stop.
    void Run(const StopWait& stopWait);

    // One frame drawn on the synchronised devices (the thread's own copy of
    // the lists; Run refreshes it). Exposed for tests.
    void RefreshDevices();
    bool AnyActive() const;
    void FanOut(uint32_t rgba) const;
    uint64_t Frames() const { return m_frames.load(); }

private:
    mutable std::mutex m_lock; // guards m_state, m_shared, m_generation
    SyncLightingState m_state;
    LightingDevices m_shared;
    uint64_t m_generation = 0;

    // The thread's own.
    LightingDevices m_devices;
    uint64_t m_seen = ~uint64_t{0};
    CSyncLightingStepper m_stepper;
    std::atomic<uint64_t> m_frames{0};
};

} // namespace zorvek::lighting
