/*
 * Runs one worker body per Start on a std::thread, with one mutex guarding three flags: m_stop (a
 * stop was requested), m_woken (a Wake is pending) and m_finished (the body has returned). Start
 * resets the flags and launches Run. Run calls the body, then sets m_finished and signals m_done.
 * Stop raises m_stop, wakes the body's wait, waits on m_done up to the bound and then joins.
 */
#include "devices/CDeviceThread.h"

#include "common/Log.h"

namespace zorvek {

CDeviceThread::~CDeviceThread() {
    Stop(1000);
}

bool CDeviceThread::Start(Body body) {
    // A thread whose body has not returned refuses the new start. A finished one is joined before
    // its std::thread is assigned over, because assigning to a joinable std::thread ends the
    // program.
    if (m_thread.joinable()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_finished)
            return false;
    }
    if (m_thread.joinable())
        m_thread.join();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = false;
        m_woken = false;
        m_finished = false;
    }
    m_thread = std::thread(&CDeviceThread::Run, this, std::move(body));
    return true;
}

void CDeviceThread::Run(Body body) {
    body(*this);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_finished = true;
    m_done.notify_all();
}

CDeviceThread::StopResult CDeviceThread::Stop(int boundMs, const std::function<void()>& abort) {
    // A call from the worker itself returns NotRunning, because a thread cannot join itself.
    if (!m_thread.joinable() || m_thread.get_id() == std::this_thread::get_id())
        return StopResult::NotRunning;
    bool ended = false;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_stop = true;
        m_wake.notify_all();
        ended = m_done.wait_for(lock, std::chrono::milliseconds(boundMs),
                                [this] { return m_finished; });
    }
    if (ended) {
        ZLOG_TRACE("device", "线程退出：：对象处于激发状态\n");
    } else {
        ZLOG_TRACE("device", "线程退出：：对象处于非激发状态，超时\n");
        if (abort)
            abort();
    }
    m_thread.join();
    return ended ? StopResult::Ended : StopResult::TimedOut;
}

bool CDeviceThread::IsRunning() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_thread.joinable() && !m_finished;
}

bool CDeviceThread::StopRequested() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stop;
}

bool CDeviceThread::WaitFor(std::chrono::milliseconds timeout) {
    return WaitUntil(Clock::now() + timeout);
}

bool CDeviceThread::WaitUntil(Clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait_until(lock, deadline, [this] { return m_stop || m_woken; });
    // Clearing m_woken after the wait makes one Wake end only one wait, while m_stop stays set for
    // every later wait.
    m_woken = false;
    return m_stop;
}

void CDeviceThread::Wake() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_woken = true;
    m_wake.notify_all();
}

} // namespace zorvek
