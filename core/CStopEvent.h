#pragma once

#include <atomic>

namespace zorvek::core {

// A manual-reset event a worker thread waits on: once Set it stays set until
// Reset. It is an eventfd, so a thread can also poll it together with other
// descriptors (Fd). Set, IsSet and Wait are thread-safe.
class CStopEvent {
public:
    CStopEvent();
    ~CStopEvent();
    CStopEvent(const CStopEvent&) = delete;
    CStopEvent& operator=(const CStopEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    // Waits up to timeoutMs (negative: no limit); true when the event is set.
    bool Wait(int timeoutMs) const;
    // Readable while the event is set; -1 when the event could not be made
    // (it then never reports set through Fd, but IsSet still works).
    int Fd() const { return m_fd; }

private:
    int m_fd = -1;
    std::atomic<bool> m_fallbackSet{false}; // used only without an eventfd
};

} // namespace zorvek::core
