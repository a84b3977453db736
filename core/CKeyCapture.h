#pragma once

namespace DuiLib {
class CControlUI;
}

namespace zorvek::core {

// Catching every key the user presses into one control of the program, also
// the keys the desktop keeps for its own shortcuts (Super, Print, Alt+Tab),
// by grabbing the keyboard (the toolkit backend's GrabKeyboard) while that
// control wants it: the key-capture field while it has the focus, later the
// macro recorder while it records. One control at a time; the grab is never
// left behind: it ends when the control lets it go, when the window loses
// the activation, and when the service goes.
//
// User-interface thread only. The control is only compared, never used:
// a control destroyed while it held the grab (the backend lets its grab go
// with it) is not touched.
class CKeyCapture {
public:
    CKeyCapture() = default;
    CKeyCapture(const CKeyCapture&) = delete;
    CKeyCapture& operator=(const CKeyCapture&) = delete;
    ~CKeyCapture() { End(); }

    // control wants every key: the keyboard is grabbed for it (replacing an
    // earlier capture). True when the backend made a grab; without one the
    // control still gets the keys the desktop lets through.
    bool Begin(DuiLib::CControlUI& control);
    // control lets the keys go: the grab ends when control holds it.
    void EndFor(const DuiLib::CControlUI& control);
    // The grab ends, whoever holds it (the window was deactivated, hidden or
    // closed).
    void End();

    bool IsCapturing() const { return m_control != nullptr; }
    bool IsGrabbed() const { return m_grabbed; }
    const DuiLib::CControlUI* Control() const { return m_control; }

private:
    const DuiLib::CControlUI* m_control = nullptr;
    bool m_grabbed = false;
};

} // namespace zorvek::core
