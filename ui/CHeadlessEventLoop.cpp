/*
 * Runs posted tasks and repeating timers on whichever thread drives it. One mutex guards the task
 * queue, the timer map, the quit flag and the loop-thread id, so Post, StartTimer and Quit may
 * come from other threads. Post and Quit wake a waiting RunUntil through the condition variable.
 * ProcessPending drains the tasks and then fires due timers. RunUntil repeats it and sleeps until
 * the next timer, a post or the deadline, and Run is RunUntil waiting for Quit.
 */
#include "ui/CHeadlessEventLoop.h"

namespace DuiLib {

CHeadlessEventLoop::CHeadlessEventLoop() : m_thread(std::this_thread::get_id()) {}

void CHeadlessEventLoop::Post(std::function<void()> task) {
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_cv.notify_all();
}

int CHeadlessEventLoop::StartTimer(int ms, std::function<void()> callback) {
    std::lock_guard lock(m_mutex);
    int id = m_nextTimer++;
    // A zero or negative interval becomes 1 ms, so a timer that has just fired is not due again at
    // once.
    if (ms < 1)
        ms = 1;
    m_timers[id] = Timer{ms, Clock::now() + std::chrono::milliseconds(ms), std::move(callback)};
    return id;
}

void CHeadlessEventLoop::StopTimer(int id) {
    std::lock_guard lock(m_mutex);
    m_timers.erase(id);
}

size_t CHeadlessEventLoop::TimerCount() const {
    std::lock_guard lock(m_mutex);
    return m_timers.size();
}

void CHeadlessEventLoop::AdoptCurrentThread() {
    std::lock_guard lock(m_mutex);
    m_thread = std::this_thread::get_id();
}

bool CHeadlessEventLoop::IsLoopThread() const {
    std::lock_guard lock(m_mutex);
    return m_thread == std::this_thread::get_id();
}

void CHeadlessEventLoop::WakeUp() {
    m_cv.notify_all();
}

bool CHeadlessEventLoop::RunOneTimer() {
    std::function<void()> callback;
    {
        std::lock_guard lock(m_mutex);
        auto now = Clock::now();
        for (auto& [id, timer] : m_timers) {
            if (timer.due <= now) {
                // Rescheduled from now rather than from the old due time, so a late timer does not
                // fire repeatedly to catch up; e.g. ms 100, due at 1000 and run at 1250 gives the
                // next due time 1350.
                timer.due = now + std::chrono::milliseconds(timer.ms);
                callback = timer.callback; // copy: the callback may stop its timer
                break;
            }
        }
    }
    if (!callback)
        return false;
    // Called outside the lock, so the callback may post, start or stop timers without deadlocking.
    callback();
    return true;
}

int CHeadlessEventLoop::ProcessPending() {
    int ran = 0;
    std::deque<std::function<void()>> tasks;
    {
        std::lock_guard lock(m_mutex);
        // The swap takes all queued tasks at once; tasks posted while these run wait for the next
        // pass.
        tasks.swap(m_tasks);
    }
    for (auto& task : tasks) {
        task();
        ++ran;
    }
    // Each due timer fires at most once per pass.
    size_t count = TimerCount();
    // Bounded by the timer count at the start of the pass; RunOneTimer returning false ends the
    // loop early when no timer is due.
    for (size_t i = 0; i < count && RunOneTimer(); ++i)
        ++ran;
    return ran;
}

// Reads m_timers without taking the lock; RunUntil calls it while holding m_mutex.
CHeadlessEventLoop::Clock::time_point CHeadlessEventLoop::NextDue() const {
    auto next = Clock::time_point::max();
    for (const auto& [id, timer] : m_timers)
        if (timer.due < next)
            next = timer.due;
    return next;
}

bool CHeadlessEventLoop::RunUntil(const std::function<bool()>& done, int timeoutMs) {
    auto deadline = timeoutMs < 0 ? Clock::time_point::max()
                                  : Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        if (done())
            return true;
        if (ProcessPending() > 0)
            continue;
        if (done())
            return true;
        std::unique_lock lock(m_mutex);
        if (m_quit)
            return done();
        auto wake = std::min(deadline, NextDue());
        if (Clock::now() >= deadline)
            return false;
        // Checked under the lock, so a task posted after ProcessPending released it is not slept
        // through.
        if (m_tasks.empty())
            m_cv.wait_until(lock, wake);
    }
}

int CHeadlessEventLoop::Run() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = false;
    }
    RunUntil(
        [this] {
            std::lock_guard lock(m_mutex);
            return m_quit;
        },
        -1);
    std::lock_guard lock(m_mutex);
    m_quit = false;
    return m_quitCode;
}

void CHeadlessEventLoop::Quit(int code) {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        m_quitCode = code;
    }
    m_cv.notify_all();
}

} // namespace DuiLib
