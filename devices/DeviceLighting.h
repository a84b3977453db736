#pragma once

#include "devices/CDeviceThread.h"
#include "devices/CEffectListPlayer.h"
#include "devices/LightingEngine.h"
#include "devices/ReactiveBuffers.h"
#include "profiles/ProfileRecords.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

namespace zorvek {

// The lighting of one device as the program animates it, without any
// interface code: the lighting state, the LED colours the preview shows, the
// state of the software effects, the reactive buffers, the custom effect
// list and the per-LED custom colours, and the lighting thread that steps
// the current mode.
//
// Threads: the lighting thread writes the LED colours and the effect state
// under the frame lock (Step); every other member is safe to call from any
// thread.
class DeviceLighting {
public:
    // How often a kind draws a frame, in ticks of 1/64 s by speed step: one
    // mode may have intervals of its own and one range of modes a fixed one.
    struct Timing {
        std::array<uint8_t, 5> intervals{8, 6, 4, 2, 1};
        int ownMode = -1;
        std::array<uint8_t, 5> ownModeIntervals{};
        int fixedFirst = -1;
        int fixedLast = -1;
        int fixedInterval = 0;
        // A mode drawn on every tick whatever its speed (-1: none).
        int everyPassMode = -1;
        const char* exitTrace = "MS灯光线程设定退出";
    };

    // What one step of an effect reads and writes; valid only inside Step.
    struct Frame {
        EffectState& effect;
        ReactiveBuffers& reactive;
        std::span<LedColour> leds;
        const profiles::LightRecord& state;
        EffectInput input;
        uint32_t nowMs;
    };

    DeviceLighting() = default;
    ~DeviceLighting();
    DeviceLighting(const DeviceLighting&) = delete;
    DeviceLighting& operator=(const DeviceLighting&) = delete;

    void SetTiming(const Timing& timing) { m_timing = timing; }
    // Sizes the LED colours and the custom colours and zeroes them all, also
    // when the count is unchanged.
    void SetLedCount(int count);

    // Runs step(frame) under the frame lock: the one way effects touch the
    // LED colours and the effect state.
    template <typename StepFunction>
    void Step(StepFunction&& step) {
        std::lock_guard<std::recursive_mutex> lock(m_frameLock);
        Frame frame{m_effect, m_reactive, m_leds, m_state, Input(), NowMs()};
        step(frame);
    }

    // The lighting state (a copy) and its replacement; a new state wakes the
    // thread so that a new mode or speed takes effect at once.
    profiles::LightRecord Record() const;
    void SetRecord(const profiles::LightRecord& record);
    // Takes a profile's lighting: the state (a new mode starts the reactive
    // effects afresh), the custom effect list and the per-LED colours.
    void TakeProfileLighting(const profiles::LightRecord& record,
                             std::vector<profiles::LightEffectStep> steps,
                             const std::vector<profiles::LightListEntry>& areas);

    // One LED as a word: red in bits 0-7, green 8-15, blue 16-23, brightness
    // 24-31. Indexes out of range are ignored (read as 0).
    void SetLed(int index, uint32_t rgba);
    uint32_t Led(int index) const;
    // Copies the LED colours into out (resized to fit; no allocation once it
    // has the size).
    void CopyLeds(std::vector<LedColour>& out) const;

    profiles::LedColor CustomColour(int index) const;
    void SetCustomColour(int index, const profiles::LedColor& colour);

    void DecayReactive(int key, int style);
    void TriggerReactive();
    void RotateReactiveRing(bool forward);
    void ClearReactive();
    ReactiveBuffers Reactive() const;
    CEffectListPlayer& Player() { return m_player; }
    // The custom effect list into the LED colours.
    void PlayEffectList();
    // Every LED in its custom colour (dark without one), scaled by the
    // lighting's brightness step. Allocates nothing.
    void StepCustomColours();

    // While set, the synchronised lighting draws instead and the thread
    // renders nothing.
    void SetSynchronised(bool on) { m_synchronised.store(on); }
    bool IsSynchronised() const { return m_synchronised.load(); }

    // The lighting thread: once per frame of the current mode and speed it
    // calls stepMode(mode); while linkOpen() is false it idles in 100 ms
    // passes. While the device's picture is off screen it draws only the
    // modes whose frames go to the device (sentToDevice(mode); null: none)
    // and otherwise sleeps until the picture is seen again or the lighting
    // changes. Safe to call again while running.
    bool Start(std::function<void(int mode)> stepMode, std::function<bool()> linkOpen,
               std::function<bool(int mode)> sentToDevice = nullptr);
    // Whether the device's picture is on screen (true until told otherwise:
    // a device without a window draws every frame).
    void SetPictureSeen(bool seen);
    bool IsPictureSeen() const { return m_pictureSeen.load(); }
    // Stops the thread (1000 ms bound).
    void Stop();
    bool IsRunning() const { return m_thread.IsRunning(); }
    uint64_t Frames() const { return m_frames.load(); }

    int FrameInterval(int mode, int speedStep) const;
    std::chrono::microseconds FrameDuration(int mode, int speedStep) const;
    // The current mode's frame time in milliseconds; 0 while synchronised.
    int FrameIntervalMs() const;

    // Millisecond tick of the effects.
    static uint32_t NowMs();

private:
    EffectInput Input() const;
    void Loop(CDeviceThread& thread, const std::function<void(int)>& stepMode,
              const std::function<bool()>& linkOpen, const std::function<bool(int)>& sentToDevice);

    Timing m_timing;
    // Frame state, recursive so that a kind's step may run a base step.
    mutable std::recursive_mutex m_frameLock;
    std::vector<LedColour> m_leds;
    profiles::LightRecord m_state;
    EffectState m_effect;
    ReactiveBuffers m_reactive;
    mutable std::mutex m_colourLock; // guards m_customColours
    std::vector<profiles::LedColor> m_customColours;
    CEffectListPlayer m_player;
    std::atomic<bool> m_synchronised{false};
    std::atomic<bool> m_pictureSeen{true};
    std::atomic<uint64_t> m_frames{0};
    CDeviceThread m_thread;
};

} // namespace zorvek
