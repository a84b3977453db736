#pragma once

#include "profiles/MacroEditor.h"
#include "ui/IUiBackend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace DuiLib {
class CControlUI;
class WindowImplBase;
} // namespace DuiLib

namespace zorvek::core {

class IInputSource;

// The program's one capture of the user's keyboard and mouse, for the two
// things that need every key: the key-capture field and the macro recorder.
//
// The field: every key the user presses goes into one control, also the
// keys the desktop keeps for its own shortcuts (Super, Print, Alt+Tab), by
// grabbing the keyboard (the toolkit backend's GrabKeyboard) while that
// control wants it.
//
// A recording: the recording window grabs keyboard and pointer
// (BeginInputCapture; X11 and Wayland alike, other programs get nothing,
// the lock keys keep working), or, with a global source, the events of
// every keyboard and mouse are read from /dev/input without any grab. Each
// key and button event reaches the recorder with the time it came. A
// recording can always be ended: Stop, Escape held for a second (its press
// is not recorded then), the grab lost (the window deactivated or hidden),
// or the time limit.
//
// One capture at a time: a recording ends the field's grab, and the field
// gets none while a recording runs. No grab is left behind: each ends when
// its control lets it go, when the window loses the activation, and when
// the service goes. User-interface thread only. The control is only
// compared, never used: a control destroyed while it held the grab (the
// backend lets its grab go with it) is not touched.
class CKeyCapture : private DuiLib::IInputCaptureSink {
public:
    // Why a recording ended.
    enum class EndReason { Stopped, EscapeHeld, GrabLost, TimeLimit, SourceFailed };
    struct Limits {
        int escapeHoldMs = 1000;
        int maxRecordingMs = 10 * 60 * 1000;
    };
    using InputHandler = std::function<void(const profiles::CapturedInput&)>;
    using EndHandler = std::function<void(EndReason)>;

    CKeyCapture();
    CKeyCapture(const CKeyCapture&) = delete;
    CKeyCapture& operator=(const CKeyCapture&) = delete;
    ~CKeyCapture() override;

    // control wants every key: the keyboard is grabbed for it (replacing an
    // earlier capture). True when the backend made a grab; without one the
    // control still gets the keys the desktop lets through. Nothing while a
    // recording runs.
    bool Begin(DuiLib::CControlUI& control);
    // control lets the keys go: the grab ends when control holds it.
    void EndFor(const DuiLib::CControlUI& control);
    // Every capture ends, the field's and a recording (the window was
    // deactivated, hidden or closed).
    void End();

    bool IsCapturing() const { return m_control != nullptr; }
    bool IsGrabbed() const { return m_grabbed; }
    const DuiLib::CControlUI* Control() const { return m_control; }

    // Starts a recording for window: input goes to onInput until it ends,
    // then onEnd is told why (once). stop is the button that stops it: a
    // left button released over it ends the recording. With a global
    // source set, that source is read instead of grabbing. Empty on
    // success, else why it could not start (nothing runs then).
    std::string BeginRecording(DuiLib::WindowImplBase& window, DuiLib::CControlUI* stop,
                               InputHandler onInput, EndHandler onEnd);
    // Ends a running recording (its onEnd is told).
    void EndRecording(EndReason reason = EndReason::Stopped);
    bool IsRecording() const { return m_recording; }
    bool RecordingGrabbed() const { return m_recordingGrab; }

    // A source of every keyboard and mouse of the machine, read instead of
    // the window's grab while set (null: the grab).
    void SetGlobalSource(std::unique_ptr<IInputSource> source);
    IInputSource* GlobalSource() const { return m_source.get(); }
    void SetLimits(Limits limits) { m_limits = limits; }
    // Milliseconds of the monotonic clock, the recorder's time.
    static std::int64_t NowMs();

    // An event of the global source (user-interface thread).
    void OnSourceInput(const profiles::CapturedInput& input);

private:
    void OnCapturedInput(const DuiLib::CapturedInputEvent& event) override;
    void OnCaptureLost() override;
    void Deliver(const profiles::CapturedInput& input, bool overStop);
    void StopTimer(int& id);

    const DuiLib::CControlUI* m_control = nullptr;
    bool m_grabbed = false;

    bool m_recording = false;
    bool m_recordingGrab = false;
    DuiLib::CControlUI* m_stop = nullptr;
    // Shared so that a handler that ends the recording outlives its own call.
    std::shared_ptr<const InputHandler> m_onInput;
    EndHandler m_onEnd;
    std::unique_ptr<IInputSource> m_source;
    Limits m_limits;
    int m_limitTimer = 0;
    int m_escapeTimer = 0;
    bool m_escapeHeld = false; // Escape is down and its press waits
    std::int64_t m_escapeTime = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// A source of key and button events beside the window's grab (the
// machine's input devices). Start hands each event to deliver on the
// user-interface thread and reports a failure through failed (also on that
// thread); Stop ends it within a bounded time.
class IInputSource {
public:
    virtual ~IInputSource() = default;
    // Empty on success, else why it could not start.
    virtual std::string Start(std::function<void(const profiles::CapturedInput&)> deliver,
                              std::function<void(const std::string&)> failed) = 0;
    virtual void Stop() = 0;
};

} // namespace zorvek::core
