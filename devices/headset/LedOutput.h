#pragma once

#include "devices/CDeviceThread.h"
#include "devices/DeviceCore.h"
#include "devices/headset/HeadsetRules.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace zorvek {

// The headset's LEDs follow the host's lighting: this sends the LED colours
// the lighting computed to the headset as its twelve output reports, on a
// thread of its own, so that a headset that is slow to take them never holds
// up the interface, and whether or not the window is shown.
//
// A frame goes out only when a colour changed since the last frame that went
// out, and only while the link is open and the lighting-control flag is set;
// of its twelve reports only those that differ from the ones last sent. A
// report that fails is not retried and does not stop the others; the next
// frame then goes out whole (also when its colours did not change), as does
// the first frame after the lighting control comes back.
//
// Notify (any thread) tells the thread that new colours may be there; it
// also looks again on its own every second. After a frame with a failed
// report none goes out for kRetryMs.
class LedOutput {
public:
    // How long one report may take before it counts as failed.
    static constexpr int kReportTimeoutMs = 200;
    static constexpr int kRetryMs = 200;
    static constexpr int kStopBoundMs = 1000;

    explicit LedOutput(DeviceCore& core) : m_core(core) {}
    ~LedOutput();
    LedOutput(const LedOutput&) = delete;
    LedOutput& operator=(const LedOutput&) = delete;

    // Starts the thread (true when it runs afterwards); safe to call again.
    bool Start();
    // Stops it within kStopBoundMs; a report still waiting on the headset
    // then is ended by closing the command channel.
    void Stop();
    bool IsRunning() const { return m_thread.IsRunning(); }
    void Notify() { m_thread.Wake(); }

    // One pass of the thread: sends the current colours when they are due.
    // Returns the reports written (0 when nothing was due). The thread's
    // (or, with the thread stopped, one caller's).
    int SendIfDue();

    // The last frame that went out (all twelve reports) and whether any did.
    bool LastFrame(headset::LedFrame& frame) const;
    uint64_t FramesSent() const { return m_framesSent.load(); }
    uint64_t ReportsFailed() const { return m_reportsFailed.load(); }

private:
    void Loop(CDeviceThread& thread);
    bool SendReport(const headset::LedReport& report);

    DeviceCore& m_core;
    CDeviceThread m_thread;
    // The sending pass's own (no allocation once sized).
    std::vector<LedColour> m_copy;
    headset::LedChannels m_channels;
    headset::LedChannels m_lastSent;
    headset::LedFrame m_frame{};
    headset::LedFrame m_prevFrame{}; // what the last frame sent held
    bool m_sendWhole = true;
    bool m_failed = false;
    CDeviceThread::Clock::time_point m_retryAt{};
    // What went out, for LastFrame.
    mutable std::mutex m_sentLock;
    headset::LedFrame m_sent{};
    bool m_anySent = false;
    std::atomic<uint64_t> m_framesSent{0};
    std::atomic<uint64_t> m_reportsFailed{0};
};

} // namespace zorvek
