#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace zorvek {

// The thread on which a device tab runs its device's periodic reads (power,
// whether a wireless device answers), so that the interface thread never
// waits on a device. Jobs run one at a time in order; a job reports back by
// posting to the interface thread. At most one job of a kind is queued or
// running: a slow device does not pile up reads.
//
// Run, Quiesce and the destructor are called on the interface thread. A
// SendMessage made by a job gives up once Quiesce or the destructor waits
// for it (WindowImplBase::SetSendStop), so the two never wait on each other.
class CDeviceTabWorker {
public:
    CDeviceTabWorker() = default;
    ~CDeviceTabWorker();
    CDeviceTabWorker(const CDeviceTabWorker&) = delete;
    CDeviceTabWorker& operator=(const CDeviceTabWorker&) = delete;

    // Queues a job of a kind; false when one of that kind is still waiting
    // or running. The thread starts with the first job.
    bool Run(int kind, std::function<void()> job);
    // True while a job of that kind waits or runs.
    bool IsBusy(int kind);
    // Drops the waiting jobs and waits for the running one (one device
    // read at the most). Called from the worker itself it only drops.
    void Quiesce();

private:
    void Loop();
    bool OnWorker() const { return std::this_thread::get_id() == m_thread.get_id(); }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::pair<int, std::function<void()>>> m_jobs;
    int m_running = -1; // kind of the job being run, -1 none
    bool m_stop = false;
    std::atomic<bool> m_sendStop{false};
    std::thread m_thread;
};

} // namespace zorvek
