/*
 * Runs a libpulse capture on its own thread: Run reconnects with growing delays, and each
 * RunSession owns one context and iterates the main loop until the connection ends or Stop is
 * asked. Callbacks chain the work: a ready context subscribes to server and sink events and asks
 * for the server info, the default output's info leads to Record, and the stream's callbacks
 * report start, failure and data to the events. m_stop, guarded by m_waitLock for the waits, and
 * m_loop are shared between the controlling thread and the capture thread; every other member is
 * touched only by the capture thread.
 */
#include "lighting/music/CPulseCapture.h"

#include "common/Log.h"
#include "common/ThreadName.h"

#include <algorithm>
#include <pulse/pulseaudio.h>

namespace zorvek::lighting {

// An unlisted value is named "stopped".
const char* CaptureStateName(CaptureState state) {
    switch (state) {
    case CaptureState::Stopped:
        return "stopped";
    case CaptureState::Connecting:
        return "connecting";
    case CaptureState::NoServer:
        return "no sound server";
    case CaptureState::NoOutput:
        return "no output";
    case CaptureState::Running:
        return "running";
    }
    return "stopped";
}

CPulseCapture::CPulseCapture(IPlaybackCaptureEvent& events) : m_events(events) {}

CPulseCapture::~CPulseCapture() {
    Stop();
}

bool CPulseCapture::Start() {
    // The thread stays joinable until Stop joins it, so a second Start is refused even after its
    // sessions ended.
    if (m_thread.joinable())
        return false;
    m_loop = pa_mainloop_new();
    if (!m_loop)
        return false;
    // Cleared before the thread starts, so the flag left by an earlier Stop does not end the new
    // thread at once.
    m_stop = false;
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error& e) {
        ZLOG_WARN("music", "capture thread: %s", e.what());
        // std::thread throws when it cannot start; the loop is freed so a later Start creates a
        // new one.
        pa_mainloop_free(m_loop);
        m_loop = nullptr;
        return false;
    }
    return true;
}

void CPulseCapture::Stop() {
    if (!m_thread.joinable())
        return;
    {
        // Setting the flag under the lock the waiter holds means a WaitForStop that has checked
        // the flag but not yet slept cannot miss the notification.
        std::lock_guard lock(m_waitLock);
        m_stop = true;
    }
    m_wake.notify_all();
    // Interrupts a blocking pa_mainloop_iterate so the session loop sees the flag.
    pa_mainloop_wakeup(m_loop);
    m_thread.join();
    // Freed only after the join, since the capture thread iterates it until it ends.
    pa_mainloop_free(m_loop);
    m_loop = nullptr;
    SetState(CaptureState::Stopped);
}

void CPulseCapture::SetState(CaptureState state) {
    // exchange returns the old state, so only real changes reach the events.
    if (m_state.exchange(state) != state)
        m_events.OnCaptureState(state);
}

bool CPulseCapture::WaitForStop(int ms) {
    std::unique_lock lock(m_waitLock);
    // True when Stop was asked, false when the time ran out.
    return m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stop.load(); });
}

void CPulseCapture::Run() {
    NameThisThread("music-capture");
    // Waits grow 2000, 4000, 8000, 8000 ms while the server stays away; a session that reached
    // ready resets the wait to 2000.
    int delay = kFirstRetryMs;
    while (!Stopping()) {
        SetState(CaptureState::Connecting);
        bool wasReady = RunSession();
        // Checked before reporting NoServer, so a stop is not reported as a lost server.
        if (Stopping())
            break;
        if (wasReady)
            delay = kFirstRetryMs;
        SetState(CaptureState::NoServer);
        ZLOG_INFO("music", "no sound server; trying again in %d ms", delay);
        if (WaitForStop(delay))
            break;
        delay = std::min(delay * 2, kLastRetryMs);
    }
}

bool CPulseCapture::RunSession() {
    m_context = pa_context_new(pa_mainloop_get_api(m_loop), "ZORVEK Z8 PRO music lighting");
    if (!m_context)
        return false;
    // Reset for every session, since the previous context may have set it.
    m_contextEnded = false;
    m_sink.clear();
    pa_context_set_state_callback(m_context, &CPulseCapture::OnContextState, this);
    pa_context_set_subscribe_callback(
        m_context,
        [](pa_context* c, pa_subscription_event_type_t type, uint32_t index, void* self) {
            // Adapts libpulse's subscription callback to OnServerEvent, which takes the event type
            // as int.
            OnServerEvent(c, static_cast<int>(type), index, self);
        },
        this);
    bool wasReady = false;
    // With PA_CONTEXT_NOAUTOSPAWN no server is started; a failed connect skips the loop and goes
    // to cleanup with wasReady false.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        while (!Stopping() && !m_contextEnded) {
            // Blocks until an event arrives or Stop wakes the loop; a negative result means an
            // error or a quit.
            if (pa_mainloop_iterate(m_loop, 1, nullptr) < 0)
                break;
            // Sticky: once ready, the session counts as ready even after the context fails.
            wasReady = wasReady || pa_context_get_state(m_context) == PA_CONTEXT_READY;
        }
    }
    // A stream ended by Stop reports stopped; one ended because the connection ended reports
    // failed, each only if it had started.
    EndStream(!Stopping());
    // Frees this session's timer, so it cannot fire during the next session.
    CancelRetry();
    // The callbacks are detached first, so disconnecting does not call back into this object.
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
    return wasReady;
}

void CPulseCapture::OnContextState(pa_context* context, void* self) {
    auto* me = static_cast<CPulseCapture*>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        ZLOG_INFO("music", "sound server %s", pa_context_get_server(context));
        // The subscription's result is not awaited, so the operation is released at once.
        pa_operation_unref(
            pa_context_subscribe(context,
                                 static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SERVER |
                                                                     PA_SUBSCRIPTION_MASK_SINK),
                                 nullptr, nullptr));
        me->AskDefaultSink();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        // Ends the session loop in RunSession.
        me->m_contextEnded = true;
        break;
    default:
        break;
    }
}

// A change of the server (its default output among them) or of an output:
// the default output is asked for again, and followed when it changed.
void CPulseCapture::OnServerEvent(pa_context*, int type, uint32_t, void* self) {
    auto* me = static_cast<CPulseCapture*>(self);
    int facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    // Server events may mean a new default output, so they are always followed; output events
    // matter only while no stream is recording, for example when an output appears.
    if (facility == PA_SUBSCRIPTION_EVENT_SERVER ||
        (facility == PA_SUBSCRIPTION_EVENT_SINK && !me->m_stream))
        me->AskDefaultSink();
}

void CPulseCapture::RetrySoon() {
    if (m_retry)
        return;
    pa_mainloop_api* api = pa_mainloop_get_api(m_loop);
    timeval when;
    // pa_gettimeofday fills in the current time, and 1000 ms becomes 1000000 microseconds.
    pa_timeval_add(pa_gettimeofday(&when), static_cast<pa_usec_t>(kStreamRetryMs) * 1000);
    m_retry = api->time_new(
        api, &when,
        [](pa_mainloop_api* loop, pa_time_event* event, const timeval*, void* self) {
            auto* me = static_cast<CPulseCapture*>(self);
            // The event is freed inside its own callback and m_retry cleared, so RetrySoon can arm
            // a new one.
            loop->time_free(event);
            me->m_retry = nullptr;
            // A stream set up in the meantime makes the retry unnecessary.
            if (!me->m_stream)
                me->AskDefaultSink();
        },
        this);
}

void CPulseCapture::CancelRetry() {
    if (!m_retry)
        return;
    pa_mainloop_api* api = pa_mainloop_get_api(m_loop);
    api->time_free(m_retry);
    m_retry = nullptr;
}

void CPulseCapture::AskDefaultSink() {
    // Releasing the operation does not stop the answer from arriving at OnServerInfo.
    if (pa_operation* op =
            pa_context_get_server_info(m_context, &CPulseCapture::OnServerInfo, this))
        pa_operation_unref(op);
}

void CPulseCapture::OnServerInfo(pa_context* context, const pa_server_info* info, void* self) {
    auto* me = static_cast<CPulseCapture*>(self);
    const char* sink = info ? info->default_sink_name : nullptr;
    // No answer, or no default output: any stream is ended as failed and the state becomes
    // NoOutput.
    if (!sink || !*sink) {
        me->EndStream(true);
        me->m_sink.clear();
        me->SetState(CaptureState::NoOutput);
        return;
    }
    // The same output still recording needs nothing; the same output without a stream is recorded
    // again.
    if (me->m_stream && me->m_sink == sink)
        return;
    // Set before asking, so OnSinkInfo can discard answers for an output that is no longer the
    // default.
    me->m_sink = sink;
    if (pa_operation* op =
            pa_context_get_sink_info_by_name(context, sink, &CPulseCapture::OnSinkInfo, self))
        pa_operation_unref(op);
}

void CPulseCapture::OnSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* self) {
    auto* me = static_cast<CPulseCapture*>(self);
    // A nonzero eol marks the end of the list or an error and carries no output.
    if (eol != 0 || !info)
        return;
    // An answer for an output that is no longer the default one is late.
    if (me->m_sink != info->name)
        return;
    if (me->m_stream)
        ZLOG_INFO("music", "the default output is now %s", info->name);
    // Ending the old stream first lets it report failure (if it had started) before the new one is
    // set up.
    me->EndStream(true);
    me->Record(*info);
}

void CPulseCapture::Record(const pa_sink_info& sink) {
    if (!sink.monitor_source_name)
        return;
    pa_sample_spec sample;
    // Signed 16-bit native-endian samples at the output's own rate and channels; a spec libpulse
    // rejects falls back to 48000 Hz stereo.
    sample.format = PA_SAMPLE_S16NE;
    sample.rate = sink.sample_spec.rate;
    sample.channels = sink.sample_spec.channels;
    if (!pa_sample_spec_valid(&sample)) {
        sample.rate = 48000;
        sample.channels = 2;
    }
    m_stream = pa_stream_new(m_context, "Music lighting", &sample, nullptr);
    if (!m_stream)
        return;
    pa_stream_set_state_callback(m_stream, &CPulseCapture::OnStreamState, this);
    pa_stream_set_read_callback(m_stream, &CPulseCapture::OnStreamRead, this);
    pa_buffer_attr attr;
    // (uint32_t)-1 leaves a value to the server; only the fragment size is asked for, 1920 bytes
    // for 10 ms at 48000 Hz stereo.
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(-1);
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(kFragmentMs * 1000, &sample));
    CaptureFormat format;
    format.rate = static_cast<int>(sample.rate);
    format.channels = sample.channels;
    format.source = sink.monitor_source_name;
    // The format is announced before connecting, so it reaches the events before any data.
    m_events.OnCaptureFormat(format);
    // Stays false until READY, so EndStream reports stop or failure only for streams that actually
    // started.
    m_started = false;
    if (pa_stream_connect_record(m_stream, sink.monitor_source_name, &attr,
                                 PA_STREAM_ADJUST_LATENCY) < 0) {
        ZLOG_WARN("music", "recording %s: %s", sink.monitor_source_name,
                  pa_strerror(pa_context_errno(m_context)));
        EndStream(true);
    }
}

void CPulseCapture::OnStreamState(pa_stream* stream, void* self) {
    auto* me = static_cast<CPulseCapture*>(self);
    // Ignores a stream that has already been replaced.
    if (stream != me->m_stream)
        return;
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY: {
        const pa_buffer_attr* attr = pa_stream_get_buffer_attr(stream);
        const pa_sample_spec* sample = pa_stream_get_sample_spec(stream);
        // Derived from the fragment size the server granted: 1920 bytes at 48000 Hz stereo give
        // 10000 µs, so 10 ms; without buffer or spec data, 10 is assumed.
        int periodMs = attr && sample
                           ? static_cast<int>(pa_bytes_to_usec(attr->fragsize, sample) / 1000)
                           : kFragmentMs;
        ZLOG_INFO("music", "recording %s, packets of %d ms", pa_stream_get_device_name(stream),
                  periodMs);
        me->m_started = true;
        me->m_events.OnCaptureStarted(periodMs);
        me->SetState(CaptureState::Running);
        break;
    }
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        // The output went away (or the server ended the stream): end it and
        // record the default output again, if there is one, in a second.
        me->EndStream(true);
        // Clearing the name makes a late output answer for it be discarded.
        me->m_sink.clear();
        me->SetState(CaptureState::Connecting);
        me->RetrySoon();
        break;
    default:
        break;
    }
}

void CPulseCapture::OnStreamRead(pa_stream* stream, std::size_t, void* self) {
    auto* me = static_cast<CPulseCapture*>(self);
    const void* data = nullptr;
    std::size_t bytes = 0;
    // Drains every readable fragment; a peek that yields 0 bytes means nothing is buffered and
    // must not be dropped.
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &bytes) >= 0) {
        if (bytes == 0)
            break;
        // A hole in the recording (data null) carries no samples.
        if (data)
            me->m_events.OnCaptureData(static_cast<const uint8_t*>(data), bytes);
        // Each peeked fragment, hole or not, is dropped before the next peek.
        pa_stream_drop(stream);
    }
}

void CPulseCapture::EndStream(bool failed) {
    if (!m_stream)
        return;
    pa_stream* stream = m_stream;
    // m_stream is cleared and the callbacks detached before disconnecting, so a state change
    // caused by the disconnect does not re-enter EndStream or arm a retry.
    m_stream = nullptr;
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    if (m_started) {
        if (failed)
            m_events.OnCaptureFailed();
        else
            m_events.OnCaptureStopped();
    }
    m_started = false;
}

} // namespace zorvek::lighting
