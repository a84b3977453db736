#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zorvek::lighting {

// Where the capture stands, as music lighting shows it.
enum class CaptureState {
    Stopped,    // not started, or stopped
    Connecting, // looking for the sound server or its output
    NoServer,   // no sound server reachable; tried again every few seconds
    NoOutput,   // a server without a default output (sink) to listen to
    Running,    // packets arrive
};
const char* CaptureStateName(CaptureState state);

// The format of the packets: always interleaved signed 16-bit samples in
// the machine's byte order.
struct CaptureFormat {
    int rate = 0;
    int channels = 0;
    std::string source; // the monitor source recorded
};

// What a capture tells its owner, from the capture's own thread, in this
// order for each stream: OnCaptureFormat before the stream starts,
// OnCaptureStarted once it runs, OnCaptureData per packet, then
// OnCaptureStopped (the capture was told to stop) or OnCaptureFailed (the
// stream or the server went away, or the default output changed; the
// capture then starts again by itself). OnCaptureState follows every
// change of the state.
class IPlaybackCaptureEvent {
public:
    virtual ~IPlaybackCaptureEvent() = default;
    // periodMs: the packet interval the server granted.
    virtual void OnCaptureStarted(int periodMs) = 0;
    virtual void OnCaptureStopped() = 0;
    virtual void OnCaptureFailed() = 0;
    virtual void OnCaptureFormat(const CaptureFormat& format) = 0;
    virtual void OnCaptureData(const uint8_t* bytes, std::size_t byteCount) = 0;
    virtual void OnCaptureState(CaptureState state) = 0;
};

} // namespace zorvek::lighting
