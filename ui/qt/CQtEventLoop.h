#pragma once

#include "ui/IEventLoop.h"

#include <map>

class QTimer;

namespace DuiLib {

// The toolkit's message loop on Qt's event loop: posted tasks are queued
// calls on the application object, timers are QTimers.
class CQtEventLoop : public IEventLoop {
public:
    ~CQtEventLoop() override;
    void Post(std::function<void()> task) override;
    int StartTimer(int ms, std::function<void()> callback) override;
    void StopTimer(int id) override;
    int Run() override;
    void Quit(int code) override;
    bool RunUntil(const std::function<bool()>& done, int timeoutMs) override;
    void WakeUp() override;
    bool IsLoopThread() const override;

private:
    std::map<int, QTimer*> m_timers;
    int m_nextId = 1;
};

} // namespace DuiLib
