#pragma once

#include "ui/IEventLoop.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace DuiLib {

// Message loop without a windowing system: posted tasks and real-time
// timers, driven by Run, RunUntil or ProcessPending. Tests drive it
// directly; the command-line program and core tests run on it.
class CHeadlessEventLoop : public IEventLoop {
public:
    CHeadlessEventLoop();
    void Post(std::function<void()> task) override;
    int StartTimer(int ms, std::function<void()> callback) override;
    void StopTimer(int id) override;
    int Run() override;
    void Quit(int code) override;
    bool RunUntil(const std::function<bool()>& done, int timeoutMs) override;
    void WakeUp() override;
    bool IsLoopThread() const override;

    // Runs the queued tasks and the due timers once, without waiting.
    // Returns how many callbacks ran.
    int ProcessPending();
    // Makes the calling thread the loop's thread (tests that run the loop on
    // another thread than the one that created it).
    void AdoptCurrentThread();
    size_t TimerCount() const;

private:
    using Clock = std::chrono::steady_clock;
    struct Timer {
        int ms;
        Clock::time_point due;
        std::function<void()> callback;
    };
    bool RunOneTimer();
    Clock::time_point NextDue() const;

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_tasks;
    std::map<int, Timer> m_timers;
    int m_nextTimer = 1;
    bool m_quit = false;
    int m_quitCode = 0;
    std::thread::id m_thread;
};

} // namespace DuiLib
