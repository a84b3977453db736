#pragma once

#include <functional>

namespace DuiLib {

// The user-interface thread's message loop. Post is thread-safe (worker
// threads use it to reach the user-interface thread); everything else is
// called on the user-interface thread.
class IEventLoop {
public:
    virtual ~IEventLoop() = default;
    // Queues a task to run on the user-interface thread. Thread-safe.
    virtual void Post(std::function<void()> task) = 0;
    // Starts a repeating timer; returns its id (> 0).
    virtual int StartTimer(int ms, std::function<void()> callback) = 0;
    virtual void StopTimer(int id) = 0;
    // Runs until Quit; returns the quit code.
    virtual int Run() = 0;
    virtual void Quit(int code) = 0;
    // Runs a nested loop until done() is true or timeoutMs (< 0: no limit)
    // passed; returns done(). Used by modal windows and by tests.
    virtual bool RunUntil(const std::function<bool()>& done, int timeoutMs) = 0;
    // Wakes a loop waiting in RunUntil so it re-checks its condition.
    virtual void WakeUp() = 0;
    // True on the thread that runs the loop.
    virtual bool IsLoopThread() const = 0;
};

} // namespace DuiLib
