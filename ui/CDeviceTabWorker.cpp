/*
 * Runs jobs one at a time on a worker thread that the first Run starts, with at most one job of
 * each kind queued or running. Loop records the running kind in m_running, runs the job with the
 * mutex released, then resets m_running and signals m_idle. Quiesce and the destructor raise
 * m_sendStop before they wait; Loop registered that flag with WindowImplBase.
 */
#include "ui/CDeviceTabWorker.h"

#include "common/ThreadName.h"
#include "ui/WindowImplBase.h"

#include <algorithm>

namespace zorvek {

CDeviceTabWorker::~CDeviceTabWorker() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_jobs.clear();
        // Raised so that a job blocked in a SendMessage gives up, and the join below cannot wait
        // on the interface thread.
        m_sendStop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        // A job that destroys its own worker reaches this on the worker thread, where a thread
        // cannot join itself, so the thread is detached instead.
        if (OnWorker())
            m_thread.detach();
        else
            m_thread.join();
    }
}

bool CDeviceTabWorker::Run(int kind, std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        // Kinds are compared with m_running, whose idle value is -1, so a kind is expected to be
        // non-negative.
        if (m_stop || m_running == kind ||
            std::any_of(m_jobs.begin(), m_jobs.end(),
                        [kind](const auto& j) { return j.first == kind; }))
            return false;
        m_jobs.emplace_back(kind, std::move(job));
        // The thread is created lazily, so a worker that is never given a job never starts one.
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Loop(); });
    }
    m_wake.notify_one();
    return true;
}

bool CDeviceTabWorker::IsBusy(int kind) {
    std::lock_guard lock(m_mutex);
    return m_running == kind || std::any_of(m_jobs.begin(), m_jobs.end(),
                                            [kind](const auto& j) { return j.first == kind; });
}

void CDeviceTabWorker::Quiesce() {
    std::unique_lock lock(m_mutex);
    m_jobs.clear();
    if (OnWorker() || m_running < 0)
        return;
    m_sendStop = true;
    // Reached only from another thread while a job runs; the wait ends at most one job later,
    // because the queue was just emptied.
    m_idle.wait(lock, [this] { return m_running < 0; });
    m_sendStop = false;
}

void CDeviceTabWorker::Loop() {
    NameThisThread("tab-worker");
    DuiLib::WindowImplBase::SetSendStop(&m_sendStop);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_stop)
            break;
        auto [kind, job] = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_running = kind;
        // The lock is released while the job runs, so Run, IsBusy and Quiesce still answer during
        // a slow device read.
        lock.unlock();
        job();
        job = nullptr; // what the job holds goes before the tab hears it is idle
        lock.lock();
        m_running = -1;
        m_idle.notify_all();
    }
    DuiLib::WindowImplBase::SetSendStop(nullptr);
}

} // namespace zorvek
