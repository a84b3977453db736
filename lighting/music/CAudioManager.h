#pragma once

#include "lighting/music/CFrequencyAnalyser.h"
#include "lighting/music/CPulseCapture.h"
#include "lighting/music/IMusicTarget.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

namespace zorvek::lighting {

// The capture's owner: the packets of the capture thread become spectra
// there (collected into blocks of 1024 values, transformed), which wait in
// a small queue for the user-interface thread; Deliver hands them, and the
// changes of the capture state, to the target. The queue keeps the last
// kQueued spectra: when the interface thread falls behind the oldest go.
// Nothing is allocated per packet.
//
// Thread safety: the IPlaybackCaptureEvent operations run on the capture
// thread; everything else on the user-interface thread. The wake hook runs
// on the capture thread, at most once until the next Deliver.
class CAudioManager : private IPlaybackCaptureEvent, private CFrequencyAnalyser::ISink {
public:
    static constexpr int kQueued = 8;

    // What the capture did, for diagnostics (zorvekctl).
    struct Status {
        CaptureState state = CaptureState::Stopped;
        CaptureFormat format;
        int periodMs = 0;
        uint64_t packets = 0;
        uint64_t bytes = 0;
        uint64_t spectra = 0;
        uint64_t dropped = 0; // spectra the interface thread did not take in time
        int restarts = 0;     // streams ended by a failure or an output change
    };

    CAudioManager();
    ~CAudioManager() override;

    // Asks for a Deliver call on the user-interface thread.
    void SetWake(std::function<void()> wake) { m_wake = std::move(wake); }
    void SetTarget(IMusicTarget* target) { m_target = target; }
    IMusicTarget* Target() const { return m_target; }

    // Non-zero when the capture runs already or was started.
    int StartCapture();
    void StopCapture();
    bool IsCapturing() const { return m_capture.IsRunning(); }

    // Hands the waiting spectra and the capture state to the target.
    void Deliver();
    Status GetStatus() const;

private:
    void OnCaptureStarted(int periodMs) override;
    void OnCaptureStopped() override;
    void OnCaptureFailed() override;
    void OnCaptureFormat(const CaptureFormat& format) override;
    void OnCaptureData(const uint8_t* bytes, std::size_t byteCount) override;
    void OnCaptureState(CaptureState state) override;
    void OnSpectrum(const CFrequencyAnalyser::Spectrum& spectrum) override;
    void Wake();

    CPulseCapture m_capture{*this};
    CFrequencyAnalyser m_analyser; // capture thread
    std::function<void()> m_wake;
    IMusicTarget* m_target = nullptr;

    mutable std::mutex m_lock; // the queue and the status
    std::array<CFrequencyAnalyser::Spectrum, kQueued> m_queue{};
    int m_first = 0;
    int m_count = 0;
    Status m_status;
    bool m_stateChanged = false;
    std::atomic<bool> m_wakePending{false};
    CFrequencyAnalyser::Spectrum m_taken{}; // interface thread
};

} // namespace zorvek::lighting
