/*
 * Animates the synchronised lighting on a worker thread. Other threads hand in the state and the
 * device lists under m_lock. Run copies the lists into m_devices only when the generation changed,
 * idles while no device is synchronising, and otherwise waits until the next frame is due. It then
 * steps the stepper once and paints the resulting word on every LED of each synchronising device.
 * AnyActive and FanOut read m_devices without the lock, from Run.
 */
#include "lighting/CSyncLightingThread.h"

#include "common/Log.h"
#include "devices/CVanterUSBDevice.h"

namespace zorvek::lighting {

namespace {

constexpr const char* kCategory = "lighting";
using Clock = std::chrono::steady_clock;

// A device counts only with an open link, while Paint skips only null and non-synchronising
// devices.
bool Synchronised(const std::vector<CVanterUSBDevice*>& list) {
    for (CVanterUSBDevice* device : list)
        if (device && device->Link().IsOpen() && device->IsSyncLighting())
            return true;
    return false;
}

void Paint(const std::vector<CVanterUSBDevice*>& list, uint32_t rgba) {
    for (CVanterUSBDevice* device : list) {
        if (!device || !device->IsSyncLighting())
            continue;
        int count = device->GetLedCount();
        for (int i = 0; i < count; ++i)
            device->SetLedColour(i, rgba);
    }
}

uint32_t NowMs() {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
            .count());
}

// Milliseconds until due, rounded up.
int MsUntil(Clock::time_point due) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

void CSyncLightingThread::SetState(const SyncLightingState& state) {
    std::lock_guard lock(m_lock);
    m_state = state;
}

SyncLightingState CSyncLightingThread::GetState() const {
    std::lock_guard lock(m_lock);
    return m_state;
}

void CSyncLightingThread::SetDevices(const LightingDevices& devices) {
    std::lock_guard lock(m_lock);
    m_shared = devices;
    // Bumping the generation makes the next RefreshDevices copy the lists; unchanged lists cost no
    // copy.
    ++m_generation;
}

void CSyncLightingThread::RefreshDevices() {
    std::lock_guard lock(m_lock);
    if (m_seen == m_generation)
        return;
    // Assignment reuses the vectors' storage once they are large enough.
    m_devices.keyboards = m_shared.keyboards;
    m_devices.mice = m_shared.mice;
    m_devices.pads = m_shared.pads;
    m_devices.headsets = m_shared.headsets;
    m_seen = m_generation;
}

bool CSyncLightingThread::AnyActive() const {
    return Synchronised(m_devices.keyboards) || Synchronised(m_devices.mice) ||
           Synchronised(m_devices.pads) || Synchronised(m_devices.headsets);
}

void CSyncLightingThread::FanOut(uint32_t rgba) const {
    Paint(m_devices.mice, rgba);
    Paint(m_devices.pads, rgba);
    Paint(m_devices.headsets, rgba);
    Paint(m_devices.keyboards, rgba);
}

// stopWait(ms) waits up to ms and answers true when the loop must end.
void CSyncLightingThread::Run(const StopWait& stopWait) {
    Clock::time_point last = Clock::now();
    for (;;) {
        RefreshDevices();
        if (!AnyActive()) {
            if (stopWait(kIdleWaitMs))
                break;
            // After idling the schedule restarts from now, so the first frame waits a full
            // interval.
            last = Clock::now();
            continue;
        }
        int interval = CSyncLightingStepper::FrameInterval(GetState().speed);
        Clock::time_point due = last + kTick * interval;
        if (stopWait(MsUntil(due)))
            break;
        Clock::time_point now = Clock::now();
        // A wait that returned early recomputes the due time on the next pass.
        if (now < due)
            continue;
        // After a stall the schedule starts again instead of catching up.
        last = now - due > std::chrono::seconds(1) ? now : due;
        // One copy of the state for the whole frame.
        SyncLightingState state = GetState();
        uint32_t rgba = 0;
        if (m_stepper.Step(state, NowMs(), rgba))
            FanOut(rgba);
        // Counts every due frame, including those where Step drew nothing.
        m_frames.fetch_add(1);
    }
    ZLOG_TRACE(kCategory, "%s", "同步灯光线程设定退出");
}

} // namespace zorvek::lighting
