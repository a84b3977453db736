/*
 * Bridges the capture thread and the interface thread. Capture callbacks update Status under
 * m_lock and feed packets to the analyser, whose spectra land in a ring of kQueued slots. Wake
 * requests a single Deliver, which reports a state change and then drains the ring to the target.
 */
#include "lighting/music/CAudioManager.h"

namespace zorvek::lighting {

CAudioManager::CAudioManager() = default;

CAudioManager::~CAudioManager() {
    // Ends the capture thread before any member it calls back into is destroyed.
    m_capture.Stop();
}

int CAudioManager::StartCapture() {
    if (m_capture.IsRunning())
        return 1;
    return m_capture.Start() ? 1 : 0;
}

void CAudioManager::StopCapture() {
    m_capture.Stop();
    // The capture thread has ended: what it left is delivered now.
    Deliver();
}

void CAudioManager::Deliver() {
    // Cleared first, so a Wake arriving during this delivery asks for another Deliver instead of
    // being swallowed.
    m_wakePending = false;
    bool stateChanged = false;
    CaptureState state;
    {
        std::lock_guard lock(m_lock);
        stateChanged = m_stateChanged;
        m_stateChanged = false;
        state = m_status.state;
    }
    if (stateChanged && m_target)
        m_target->OnCaptureStateChanged(state);
    // Takes one spectrum per lock and calls the target outside it, so the capture thread can keep
    // queueing while the target works.
    for (;;) {
        {
            std::lock_guard lock(m_lock);
            if (m_count == 0)
                break;
            m_taken = m_queue[static_cast<std::size_t>(m_first)];
            m_first = (m_first + 1) % kQueued;
            --m_count;
        }
        if (m_target)
            m_target->OnMusicSpectrum(m_taken);
    }
}

CAudioManager::Status CAudioManager::GetStatus() const {
    std::lock_guard lock(m_lock);
    return m_status;
}

void CAudioManager::Wake() {
    if (!m_wakePending.exchange(true) && m_wake)
        m_wake();
}

void CAudioManager::OnCaptureStarted(int periodMs) {
    std::lock_guard lock(m_lock);
    m_status.periodMs = periodMs;
}

void CAudioManager::OnCaptureStopped() {}

void CAudioManager::OnCaptureFailed() {
    std::lock_guard lock(m_lock);
    ++m_status.restarts;
}

// A new stream: the values collected from the last one do not belong to it.
void CAudioManager::OnCaptureFormat(const CaptureFormat& format) {
    m_analyser.Reset();
    std::lock_guard lock(m_lock);
    m_status.format = format;
}

void CAudioManager::OnCaptureData(const uint8_t* bytes, std::size_t byteCount) {
    {
        std::lock_guard lock(m_lock);
        ++m_status.packets;
        m_status.bytes += byteCount;
    }
    if (m_analyser.AddPacket(bytes, byteCount, *this) > 0)
        Wake();
}

void CAudioManager::OnSpectrum(const CFrequencyAnalyser::Spectrum& spectrum) {
    std::lock_guard lock(m_lock);
    ++m_status.spectra;
    // When the ring is full, the oldest spectrum is dropped. With m_first 3 it moves to 4, and the
    // new spectrum goes to (4 + 7) % 8 = 3, the freed slot.
    if (m_count == kQueued) {
        m_first = (m_first + 1) % kQueued;
        --m_count;
        ++m_status.dropped;
    }
    m_queue[static_cast<std::size_t>((m_first + m_count) % kQueued)] = spectrum;
    ++m_count;
}

void CAudioManager::OnCaptureState(CaptureState state) {
    {
        std::lock_guard lock(m_lock);
        m_status.state = state;
        m_stateChanged = true;
    }
    Wake();
}

} // namespace zorvek::lighting
