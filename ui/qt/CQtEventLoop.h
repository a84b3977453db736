#pragma once

#include "ui/IEventLoop.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>

class QObject;
class QSocketNotifier;
class QTimer;

namespace DuiLib {

// The toolkit's message loop on Qt's event loop; timers are QTimers.
//
// Posted tasks go through a queue of our own, not through Qt's queued calls:
// Post appends under a mutex and writes an eventfd that a QSocketNotifier of
// the interface thread watches; its activation runs the queued tasks in the
// order they came. Qt's own hand-over of a queued functor is synchronised
// inside Qt, out of the thread sanitizer's sight, so every post from a worker
// thread looked like a race; here the hand-over is our mutex.
//
// Create the loop on the thread of the QCoreApplication, after it. The loop
// must outlive the threads that post to it.
class CQtEventLoop : public IEventLoop {
public:
    CQtEventLoop();
    // Tasks still queued are dropped without running.
    ~CQtEventLoop() override;
    CQtEventLoop(const CQtEventLoop&) = delete;
    CQtEventLoop& operator=(const CQtEventLoop&) = delete;

    // Thread-safe. The task runs on the interface thread from the event loop,
    // after the tasks posted before it; a post from the interface thread runs
    // later too, never inside the caller. Without a QCoreApplication the task
    // is dropped.
    void Post(std::function<void()> task) override;
    int StartTimer(int ms, std::function<void()> callback) override;
    void StopTimer(int id) override;
    int Run() override;
    void Quit(int code) override;
    bool RunUntil(const std::function<bool()>& done, int timeoutMs) override;
    // Thread-safe.
    void WakeUp() override;
    bool IsLoopThread() const override;

private:
    void Signal();
    void RunPosted();

    std::mutex m_mutex;
    std::deque<std::function<void()>> m_tasks; // guarded by m_mutex
    int m_wakeFd = -1;                         // the eventfd; -1 when none could be made
    std::unique_ptr<QSocketNotifier> m_notifier;
    // Without an eventfd (no descriptor left) a queued call onto this object
    // wakes the loop instead; calls still queued die with it.
    std::unique_ptr<QObject> m_fallback;
    std::map<int, QTimer*> m_timers;
    int m_nextId = 1;
};

} // namespace DuiLib
