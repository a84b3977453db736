#include "ui/qt/CQtEventLoop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace DuiLib {

CQtEventLoop::~CQtEventLoop() {
    for (auto& [id, timer] : m_timers)
        delete timer;
}

void CQtEventLoop::Post(std::function<void()> task) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app, [task = std::move(task)] { task(); }, Qt::QueuedConnection);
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
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] {}, Qt::QueuedConnection);
}

bool CQtEventLoop::IsLoopThread() const {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace DuiLib
