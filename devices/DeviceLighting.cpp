/*
 * Holds one device's animated lighting and runs the thread that steps it. A recursive frame lock
 * guards the lighting state, LED colours, effect state and reactive buffers. A separate colour
 * lock guards the per-LED custom colours; StepCustomColours takes it after the frame lock. Setters
 * replace the state and then Wake the thread, so Loop works out its deadline again. Loop sleeps
 * until the next frame is due and then calls the stepMode callback, which draws through Step or
 * the helpers here; FrameInterval picks the ticks from Timing by mode and speed step.
 */
#include "devices/DeviceLighting.h"

#include "common/Log.h"
#include "common/ThreadName.h"

#include <algorithm>

namespace zorvek {

namespace {

constexpr const char* kCategory = "device";
// One pass of the lighting thread: a tick of the clock the effect speeds
// were tuned for (1/64 s).
constexpr auto kLightingTick = std::chrono::microseconds(15625);
constexpr auto kIdlePass = std::chrono::milliseconds(100);
// Without a visible picture the thread only looks again after this pass, unless a Wake comes
// first.
constexpr auto kUnseenPass = std::chrono::seconds(5);
constexpr int kStopBoundMs = 1000;

} // namespace

DeviceLighting::~DeviceLighting() {
    Stop();
}

void DeviceLighting::SetLedCount(int count) {
    // A negative count gives empty vectors instead of a huge size.
    auto size = static_cast<size_t>(std::max(count, 0));
    {
        std::lock_guard<std::recursive_mutex> lock(m_frameLock);
        m_leds.assign(size, LedColour{});
    }
    std::lock_guard<std::mutex> lock(m_colourLock);
    m_customColours.assign(size, profiles::LedColor{});
}

profiles::LightRecord DeviceLighting::Record() const {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    return m_state;
}

void DeviceLighting::SetRecord(const profiles::LightRecord& record) {
    {
        std::lock_guard<std::recursive_mutex> lock(m_frameLock);
        m_state = record;
    }
    m_thread.Wake();
}

void DeviceLighting::TakeProfileLighting(const profiles::LightRecord& record,
                                         std::vector<profiles::LightEffectStep> steps,
                                         const std::vector<profiles::LightListEntry>& areas) {
    {
        std::lock_guard<std::recursive_mutex> lock(m_frameLock);
        // Only a change of mode clears the reactive buffers; after the clear, the first ring entry
        // is set to 1.
        if (record.selectItem != m_state.selectItem) {
            m_reactive.Clear();
            m_reactive.ring[0] = 1;
        }
        m_state = record;
    }
    m_player.SetSteps(std::move(steps), NowMs());
    {
        std::lock_guard<std::mutex> lock(m_colourLock);
        for (size_t i = 0; i < m_customColours.size(); ++i) {
            profiles::LedColor colour;
            // LEDs past the end of the areas list, or whose area is not present, get a default
            // colour; areas beyond the LED count are ignored.
            if (i < areas.size() && areas[i].present) {
                colour = {areas[i].red, areas[i].green, areas[i].blue,
                          lighting::BrightnessOf(areas[i].brightness)};
            }
            m_customColours[i] = colour;
        }
    }
    m_thread.Wake();
}

void DeviceLighting::SetLed(int index, uint32_t rgba) {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    if (index < 0 || index >= static_cast<int>(m_leds.size()))
        return;
    // Example: 0x80FF0010 gives red 0x10, green 0x00, blue 0xFF, brightness 0x80; Led packs it
    // back the same way.
    m_leds[static_cast<size_t>(index)] = {
        static_cast<uint8_t>(rgba), static_cast<uint8_t>(rgba >> 8),
        static_cast<uint8_t>(rgba >> 16), static_cast<uint8_t>(rgba >> 24)};
}

uint32_t DeviceLighting::Led(int index) const {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    if (index < 0 || index >= static_cast<int>(m_leds.size()))
        return 0;
    const LedColour& led = m_leds[static_cast<size_t>(index)];
    return static_cast<uint32_t>(led.red) | static_cast<uint32_t>(led.green) << 8 |
           static_cast<uint32_t>(led.blue) << 16 | static_cast<uint32_t>(led.brightness) << 24;
}

void DeviceLighting::CopyLeds(std::vector<LedColour>& out) const {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    // Resizes only on a size change, so a reused vector is filled in place.
    if (out.size() != m_leds.size())
        out.resize(m_leds.size());
    std::copy(m_leds.begin(), m_leds.end(), out.begin());
}

profiles::LedColor DeviceLighting::CustomColour(int index) const {
    std::lock_guard<std::mutex> lock(m_colourLock);
    if (index < 0 || index >= static_cast<int>(m_customColours.size()))
        return {};
    return m_customColours[static_cast<size_t>(index)];
}

void DeviceLighting::SetCustomColour(int index, const profiles::LedColor& colour) {
    std::lock_guard<std::mutex> lock(m_colourLock);
    if (index >= 0 && index < static_cast<int>(m_customColours.size()))
        m_customColours[static_cast<size_t>(index)] = colour;
}

void DeviceLighting::DecayReactive(int key, int style) {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    m_reactive.Decay(key, style);
}

void DeviceLighting::TriggerReactive() {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    m_reactive.Trigger();
}

void DeviceLighting::RotateReactiveRing(bool forward) {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    m_reactive.RotateRing(forward);
}

void DeviceLighting::ClearReactive() {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    m_reactive.Clear();
}

ReactiveBuffers DeviceLighting::Reactive() const {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    return m_reactive;
}

void DeviceLighting::PlayEffectList() {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    m_player.Tick(NowMs(), m_leds);
}

void DeviceLighting::StepCustomColours() {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    std::lock_guard<std::mutex> colours(m_colourLock);
    // Each LED's brightness is the lighting step scaled by the colour's alpha: a step of 200 with
    // alpha 128 gives 200*128/255 = 100.
    unsigned bright = lighting::BrightnessOf(m_state.light);
    for (size_t i = 0; i < m_leds.size(); ++i) {
        profiles::LedColor c =
            i < m_customColours.size() ? m_customColours[i] : profiles::LedColor{};
        m_leds[i] = {c.red, c.green, c.blue, static_cast<uint8_t>(bright * c.alpha / 255)};
    }
}

EffectInput DeviceLighting::Input() const {
    std::lock_guard<std::recursive_mutex> lock(m_frameLock);
    EffectInput in;
    in.brightnessStep = m_state.light;
    // Speed steps above 4 are capped, matching the five entries of the interval tables.
    in.speedStep = std::min<uint8_t>(m_state.speed, 4);
    in.forward = m_state.fx != 0;
    in.multicolour = m_state.multiColor != 0;
    in.colour = {m_state.red, m_state.green, m_state.blue};
    return in;
}

uint32_t DeviceLighting::NowMs() {
    using namespace std::chrono;
    // Truncated to 32 bits, so the tick wraps after 2^32 ms.
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int DeviceLighting::FrameInterval(int mode, int speedStep) const {
    // Out-of-range steps are clamped so they index the five-entry tables safely.
    auto speed = static_cast<size_t>(std::clamp(speedStep, 0, 4));
    // Checked in order: every-pass mode, fixed range, own mode, then the default table. With the
    // defaults, step 0 gives 8 ticks (125 ms) and step 4 gives 1 tick.
    if (mode == m_timing.everyPassMode)
        return 1;
    if (mode >= m_timing.fixedFirst && mode <= m_timing.fixedLast)
        return m_timing.fixedInterval;
    if (mode == m_timing.ownMode)
        return m_timing.ownModeIntervals[speed];
    return m_timing.intervals[speed];
}

std::chrono::microseconds DeviceLighting::FrameDuration(int mode, int speedStep) const {
    // Any interval below 1, such as an unset fixedInterval of 0, still lasts one tick of 15625 µs.
    return kLightingTick * std::max(FrameInterval(mode, speedStep), 1);
}

int DeviceLighting::FrameIntervalMs() const {
    if (m_synchronised.load())
        return 0;
    profiles::LightRecord state = Record();
    auto interval = FrameDuration(state.selectItem, state.speed);
    // Truncated to whole milliseconds: one tick reports 15.
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(interval).count());
}

bool DeviceLighting::Start(std::function<void(int)> stepMode, std::function<bool()> linkOpen,
                           std::function<bool(int)> sentToDevice) {
    // A running thread keeps its first callbacks; the new ones are dropped.
    if (m_thread.IsRunning())
        return true;
    return m_thread.Start([this, stepMode = std::move(stepMode), linkOpen = std::move(linkOpen),
                           sentToDevice = std::move(sentToDevice)](CDeviceThread& thread) {
        Loop(thread, stepMode, linkOpen, sentToDevice);
    });
}

void DeviceLighting::SetPictureSeen(bool seen) {
    // Only a change from unseen to seen wakes the thread; hiding the picture takes effect at its
    // next pass.
    if (m_pictureSeen.exchange(seen) != seen && seen)
        m_thread.Wake();
}

void DeviceLighting::Stop() {
    m_thread.Stop(kStopBoundMs);
}

// Sleeps until the next frame is due (FrameInterval passes after the last
// one) instead of counting every pass; a change of the lighting state wakes
// it to schedule again. A closed link idles in 100 ms passes. Frames nobody
// sees and the device does not take are not drawn: the thread then sleeps
// until the picture comes on screen or the lighting changes (a mode whose
// frames go to the device), and looks again every few seconds.
void DeviceLighting::Loop(CDeviceThread& thread, const std::function<void(int)>& stepMode,
                          const std::function<bool()>& linkOpen,
                          const std::function<bool(int)>& sentToDevice) {
    NameThisThread("lighting");
    using Clock = CDeviceThread::Clock;
    Clock::time_point last = Clock::now();
    for (;;) {
        if (!linkOpen()) {
            if (thread.WaitFor(kIdlePass))
                break;
            // Restarting the schedule here makes the first frame after the link opens wait a full
            // frame.
            last = Clock::now();
            continue;
        }
        profiles::LightRecord state = Record();
        // Drawing goes on while the picture is seen or the mode's frames go to the device; a null
        // sentToDevice counts as no mode.
        if (!m_pictureSeen.load() && !(sentToDevice && sentToDevice(state.selectItem))) {
            if (thread.WaitFor(kUnseenPass))
                break;
            last = Clock::now();
            continue;
        }
        Clock::time_point due = last + FrameDuration(state.selectItem, state.speed);
        // True means stop was requested; Wake returns early, and the check below treats that as a
        // reschedule.
        if (thread.WaitUntil(due))
            break;
        Clock::time_point now = Clock::now();
        if (now < due)
            continue; // woken early: the lighting state changed
        // After a stall the schedule starts again instead of catching up.
        last = now - due > std::chrono::seconds(1) ? now : due;
        // While synchronised, the schedule still advances, but no mode is stepped and no frame is
        // counted.
        if (m_synchronised.load())
            continue;
        stepMode(state.selectItem);
        m_frames.fetch_add(1);
    }
    ZLOG_TRACE(kCategory, "%s", m_timing.exitTrace);
}

} // namespace zorvek
