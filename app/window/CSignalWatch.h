#pragma once

#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace zorvek::window {

// SIGINT and SIGTERM as a call from the event loop. While the watch runs,
// either signal writes one byte into a socket pair (all a signal handler may
// safely do; the write never blocks, so a flood of signals cannot hang the
// handler), and the event loop reads what came and calls onSignal once for
// it. The window closes on it as by its close button, so that its threads
// stop and the devices are released.
//
// Signal dispositions belong to the process: one watch runs at a time. Create,
// start and destroy a watch on the thread that runs the Qt event loop.
class CSignalWatch {
public:
    explicit CSignalWatch(std::function<void()> onSignal);
    // Gives both signals back the dispositions they had before Start and
    // closes the socket pair.
    ~CSignalWatch();
    CSignalWatch(const CSignalWatch&) = delete;
    CSignalWatch& operator=(const CSignalWatch&) = delete;

    // Installs the handlers. False, with the dispositions left as they were,
    // when the socket pair cannot be made (no descriptor left) or another
    // watch runs.
    bool Start();
    bool Running() const { return m_running; }

private:
    void Drain();

    std::function<void()> m_onSignal;
    int m_fds[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_previousInt {};
    struct sigaction m_previousTerm {};
    bool m_running = false;
};

} // namespace zorvek::window
