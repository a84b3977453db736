#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace zorvek {

// One worker thread of a device (lighting or event thread) with its stop
// request. The body waits on the stop request with WaitFor / WaitUntil, which
// also return early on Wake, so a thread sleeps until its next piece of work
// instead of polling. Start and Stop belong to one thread (the
// user-interface thread); the waits belong to the body.
class CDeviceThread {
public:
    using Clock = std::chrono::steady_clock;
    using Body = std::function<void(CDeviceThread&)>;

    enum class StopResult { NotRunning, Ended, TimedOut };

    CDeviceThread() = default;
    ~CDeviceThread();
    CDeviceThread(const CDeviceThread&) = delete;
    CDeviceThread& operator=(const CDeviceThread&) = delete;

    // Starts body on a new thread; false when a thread is already running.
    bool Start(Body body);
    // Requests the stop and waits up to boundMs for the body to return, then
    // writes the trace line of the outcome. A body still running after the
    // bound gets abort (which must make its waiting I/O return, for example
    // by closing its channel) and is then joined: it never outlives the call
    // and never keeps a lock it took.
    StopResult Stop(int boundMs, const std::function<void()>& abort = {});
    bool IsRunning() const;

    // For the body. True once a stop was requested.
    bool StopRequested() const;
    // Wait until the stop request, a Wake or the deadline; true when a stop
    // was requested.
    bool WaitFor(std::chrono::milliseconds timeout);
    bool WaitUntil(Clock::time_point deadline);
    // Ends the current wait of the body early (thread-safe).
    void Wake();

private:
    void Run(Body body);

    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    bool m_stop = false;
    bool m_woken = false;
    bool m_finished = true;
};

} // namespace zorvek
