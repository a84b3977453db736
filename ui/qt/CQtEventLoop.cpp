#include "ui/qt/CQtEventLoop.h"

#include "common/Log.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <sys/eventfd.h>
#include <unistd.h>

namespace DuiLib {

CQtEventLoop::CQtEventLoop() {
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd < 0) {
        ZLOG_ERROR("ui", "no eventfd for the event loop (%s); posted tasks wake it through Qt",
                   std::strerror(errno));
        m_fallback = std::make_unique<QObject>();
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_wakeFd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { RunPosted(); });
}

CQtEventLoop::~CQtEventLoop() {
    for (auto& [id, timer] : m_timers)
        delete timer;
    m_notifier.reset();
    m_fallback.reset();
    if (m_wakeFd >= 0)
        close(m_wakeFd);
    // Tasks still queued are dropped without running (m_tasks goes with the
    // loop): the toolkit they would reach is going away.
}

void CQtEventLoop::Post(std::function<void()> task) {
    if (!task || !QCoreApplication::instance())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    Signal();
}

// Every post signals after its task is queued, so a round that starts after
// the signal sees the task; a signal whose task an earlier round already ran
// makes one empty round.
void CQtEventLoop::Signal() {
    if (m_wakeFd >= 0) {
        // Never blocks; it only fails on a counter near 2^64, which still wakes.
        eventfd_write(m_wakeFd, 1);
        return;
    }
    QMetaObject::invokeMethod(
        m_fallback.get(), [this] { RunPosted(); }, Qt::QueuedConnection);
}

// One round runs the tasks queued when it starts, one at a time from the
// front: a task that opens a modal loop lets that loop run the ones after it,
// in order, and tasks posted during the round wait for the next (their
// signal brings it), so a task that posts itself again cannot starve input
// and timers. A round may find the queue empty (its tasks ran in an earlier
// or a nested round).
void CQtEventLoop::RunPosted() {
    if (m_wakeFd >= 0) {
        eventfd_t count = 0;
        eventfd_read(m_wakeFd, &count); // resets the counter; fails (EAGAIN) when already read
    }
    size_t round = 0;
    {
        std::lock_guard lock(m_mutex);
        round = m_tasks.size();
    }
    // The counter is read: a modal loop that one of these tasks opens would
    // not wake for the tasks behind it without a signal of their own.
    if (round > 1)
        Signal();
    for (; round > 0; --round) {
        std::function<void()> task;
        {
            std::lock_guard lock(m_mutex);
            if (m_tasks.empty())
                return; // a nested loop ran them
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task();
    }
}

int CQtEventLoop::StartTimer(int ms, std::function<void()> callback) {
    int id = m_nextId++;
    auto* timer = new QTimer;
    timer->setInterval(ms < 1 ? 1 : ms);
    QObject::connect(timer, &QTimer::timeout, [callback = std::move(callback)] { callback(); });
    timer->start();
    m_timers[id] = timer;
    return id;
}

void CQtEventLoop::StopTimer(int id) {
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    it->second->stop();
    it->second->deleteLater(); // the timer may be the one firing right now
    m_timers.erase(it);
}

int CQtEventLoop::Run() {
    return QCoreApplication::exec();
}

void CQtEventLoop::Quit(int code) {
    QCoreApplication::exit(code);
}

bool CQtEventLoop::RunUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline =
        timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    QEventLoop loop;
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Wake at least now and then so a deadline is noticed.
        QTimer::singleShot(timeoutMs < 0 ? 200 : 20, &loop, [] {});
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void CQtEventLoop::WakeUp() {
    Signal();
}

bool CQtEventLoop::IsLoopThread() const {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace DuiLib
