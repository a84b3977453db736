#include "core/CKeyCapture.h"

#include "common/Log.h"
#include "profiles/MacroKeyTable.h"
#include "ui/CControlUI.h"
#include "ui/CUiBackend.h"
#include "ui/WindowImplBase.h"

#include <chrono>

namespace zorvek::core {

CKeyCapture::CKeyCapture() = default;

CKeyCapture::~CKeyCapture() {
    End();
}

std::int64_t CKeyCapture::NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool CKeyCapture::Begin(DuiLib::CControlUI& control) {
    if (m_recording)
        return false;
    End();
    m_control = &control;
    m_grabbed = DuiLib::CUiBackend::Get().GrabKeyboard(control);
    ZLOG_DEBUG("main", "key capture for %s: %s", control.GetName().c_str(),
               m_grabbed ? "keyboard grabbed" : "no grab (the desktop keeps its shortcuts)");
    return m_grabbed;
}

void CKeyCapture::EndFor(const DuiLib::CControlUI& control) {
    if (m_control == &control && !m_recording)
        End();
}

void CKeyCapture::End() {
    EndRecording(EndReason::Stopped);
    if (!m_control)
        return;
    if (m_grabbed)
        DuiLib::CUiBackend::Get().ReleaseKeyboard();
    m_control = nullptr;
    m_grabbed = false;
}

void CKeyCapture::SetGlobalSource(std::unique_ptr<IInputSource> source) {
    if (m_recording)
        EndRecording(EndReason::Stopped);
    m_source = std::move(source);
}

std::string CKeyCapture::BeginRecording(DuiLib::WindowImplBase& window, DuiLib::CControlUI* stop,
                                        InputHandler onInput, EndHandler onEnd) {
    End();
    m_stop = stop;
    m_onInput = std::make_shared<const InputHandler>(std::move(onInput));
    m_onEnd = std::move(onEnd);
    m_escapeHeld = false;
    if (m_source) {
        std::weak_ptr<int> alive = m_alive;
        std::string why = m_source->Start(
            [this, alive](const profiles::CapturedInput& input) {
                if (!alive.expired())
                    OnSourceInput(input);
            },
            [this, alive](const std::string& error) {
                if (alive.expired() || !m_recording)
                    return;
                ZLOG_WARN("main", "input devices: %s", error.c_str());
                EndRecording(EndReason::SourceFailed);
            });
        if (!why.empty())
            return why;
    } else {
        m_recordingGrab = DuiLib::CUiBackend::Get().BeginInputCapture(window, *this);
        if (!m_recordingGrab)
            return "the window could not take the keyboard and the pointer";
    }
    m_recording = true;
    std::weak_ptr<int> alive = m_alive;
    m_limitTimer = DuiLib::CUiBackend::Loop().StartTimer(m_limits.maxRecordingMs, [this, alive] {
        if (!alive.expired())
            EndRecording(EndReason::TimeLimit);
    });
    return {};
}

void CKeyCapture::StopTimer(int& id) {
    if (id)
        DuiLib::CUiBackend::Loop().StopTimer(id);
    id = 0;
}

void CKeyCapture::EndRecording(EndReason reason) {
    if (!m_recording)
        return;
    m_recording = false;
    StopTimer(m_limitTimer);
    StopTimer(m_escapeTimer);
    m_escapeHeld = false;
    if (m_recordingGrab)
        DuiLib::CUiBackend::Get().EndInputCapture();
    m_recordingGrab = false;
    if (m_source)
        m_source->Stop();
    m_stop = nullptr;
    m_onInput = nullptr;
    EndHandler onEnd = std::move(m_onEnd);
    m_onEnd = nullptr;
    if (onEnd)
        onEnd(reason);
}

void CKeyCapture::OnCaptureLost() {
    EndRecording(EndReason::GrabLost);
}

void CKeyCapture::OnCapturedInput(const DuiLib::CapturedInputEvent& event) {
    if (!m_recording)
        return;
    profiles::CapturedInput input;
    input.key = event.key;
    input.pressed = event.pressed;
    input.code = event.code;
    input.autoRepeat = event.autoRepeat;
    input.timeMs = NowMs();
    bool overStop =
        !event.key && m_stop && DuiLib::CUiBackend::Get().ControlContains(*m_stop, event.screen);
    Deliver(input, overStop);
}

void CKeyCapture::OnSourceInput(const profiles::CapturedInput& input) {
    if (m_recording)
        Deliver(input, false);
}

// Escape waits: released within the hold time it is recorded (press and
// release with their own times), held that long it ends the recording.
void CKeyCapture::Deliver(const profiles::CapturedInput& input, bool overStop) {
    if (input.key && input.code == profiles::kLinuxKeyEsc) {
        if (input.pressed) {
            if (m_escapeHeld)
                return; // the keyboard repeating the held key
            m_escapeHeld = true;
            m_escapeTime = input.timeMs;
            std::weak_ptr<int> alive = m_alive;
            m_escapeTimer =
                DuiLib::CUiBackend::Loop().StartTimer(m_limits.escapeHoldMs, [this, alive] {
                    if (!alive.expired())
                        EndRecording(EndReason::EscapeHeld);
                });
            return;
        }
        if (m_escapeHeld) {
            StopTimer(m_escapeTimer);
            m_escapeHeld = false;
            profiles::CapturedInput press = input;
            press.pressed = true;
            press.timeMs = m_escapeTime;
            if (std::shared_ptr<const InputHandler> handler = m_onInput)
                (*handler)(press);
            if (!m_recording)
                return;
        }
    }
    profiles::CapturedInput delivered = input;
    delivered.onStopButton = overStop;
    if (std::shared_ptr<const InputHandler> handler = m_onInput)
        (*handler)(delivered);
    // The stop button's own click ends the recording (its press and release
    // are not recorded: the recorder drops them).
    if (m_recording && overStop && !input.key && !input.pressed &&
        input.code == profiles::kLinuxButtonLeft)
        EndRecording(EndReason::Stopped);
}

} // namespace zorvek::core
