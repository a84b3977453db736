#pragma once

#include "lighting/music/IPlaybackCaptureEvent.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct pa_mainloop;
struct pa_context;
struct pa_stream;
struct pa_server_info;
struct pa_sink_info;
struct pa_time_event;

namespace zorvek::lighting {

// Records what the computer plays: the monitor source of the sound
// server's default output (sink), through libpulse (PulseAudio, or
// PipeWire's PulseAudio server), on a thread of its own that runs a libpulse
// main loop. Packets of about 10 ms (the fragment size asked for; the
// server may grant another) go to the events as they arrive.
//
// A change of the default output moves the recording to the new output's
// monitor. A server that goes away or restarts is connected again after 2,
// 4, then 8 seconds between tries (never sooner), and the recording resumes;
// no server is ever started for us (no autospawn). The server is the one
// libpulse finds (PULSE_SERVER, the user's runtime folder).
//
// Start and Stop from one thread (the user-interface thread); the events
// run on the capture thread. Stop returns once the thread has ended.
class CPulseCapture {
public:
    static constexpr int kFragmentMs = 10;
    static constexpr int kFirstRetryMs = 2000;
    static constexpr int kLastRetryMs = 8000;
    static constexpr int kStreamRetryMs = 1000;

    explicit CPulseCapture(IPlaybackCaptureEvent& events);
    ~CPulseCapture();
    CPulseCapture(const CPulseCapture&) = delete;
    CPulseCapture& operator=(const CPulseCapture&) = delete;

    // Starts the thread; false when it runs already or could not start.
    bool Start();
    // Tells the thread to stop and joins it (at most the time one libpulse
    // call takes to return).
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }
    CaptureState State() const { return m_state.load(); }

private:
    void Run();
    // One connection to the server, until it fails or the capture stops;
    // true when the connection was ever ready.
    bool RunSession();
    void SetState(CaptureState state);
    bool WaitForStop(int ms);
    bool Stopping() const { return m_stop.load(); }

    // libpulse callbacks (capture thread).
    static void OnContextState(pa_context* context, void* self);
    static void OnServerEvent(pa_context* context, int type, uint32_t index, void* self);
    static void OnServerInfo(pa_context* context, const pa_server_info* info, void* self);
    static void OnSinkInfo(pa_context* context, const pa_sink_info* info, int eol, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnStreamRead(pa_stream* stream, std::size_t bytes, void* self);

    void AskDefaultSink();
    // Asks for the default output again a second from now (after a stream
    // that failed; never sooner, so a stream that keeps failing costs little).
    void RetrySoon();
    void CancelRetry();
    void Record(const pa_sink_info& sink);
    void EndStream(bool failed);

    IPlaybackCaptureEvent& m_events;
    std::atomic<CaptureState> m_state{CaptureState::Stopped};
    std::atomic<bool> m_stop{false};
    std::mutex m_waitLock;
    std::condition_variable m_wake;
    std::thread m_thread;
    // The capture thread's own (m_loop lives from Start to the end of Stop).
    pa_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    std::string m_sink;     // the default output recorded (or being set up)
    bool m_started = false; // the stream told its start
    bool m_contextEnded = false;
    pa_time_event* m_retry = nullptr;
};

} // namespace zorvek::lighting
