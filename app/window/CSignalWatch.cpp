#include "app/window/CSignalWatch.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zorvek::window {
namespace {

// The write end of the running watch's socket pair, -1 when none runs.
std::atomic<int> g_signalFd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads it");

void OnSignal(int) {
    int saved = errno;
    int fd = g_signalFd.load();
    if (fd >= 0) {
        // A full socket already holds a byte that wakes the loop.
        char byte = 1;
        ssize_t written = write(fd, &byte, 1);
        (void)written;
    }
    errno = saved;
}

} // namespace

CSignalWatch::CSignalWatch(std::function<void()> onSignal) : m_onSignal(std::move(onSignal)) {}

CSignalWatch::~CSignalWatch() {
    if (m_running) {
        sigaction(SIGINT, &m_previousInt, nullptr);
        sigaction(SIGTERM, &m_previousTerm, nullptr);
        g_signalFd.store(-1);
    }
    m_notifier.reset();
    for (int& fd : m_fds) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}

bool CSignalWatch::Start() {
    if (m_running)
        return true;
    if (g_signalFd.load() >= 0)
        return false;
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_fds) != 0) {
        m_fds[0] = m_fds[1] = -1;
        return false;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_fds[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { Drain(); });
    g_signalFd.store(m_fds[1]);
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &m_previousInt);
    sigaction(SIGTERM, &action, &m_previousTerm);
    m_running = true;
    return true;
}

// Every byte that came is one signal; however many came, the owner hears once.
void CSignalWatch::Drain() {
    char bytes[64];
    bool any = false;
    while (read(m_fds[0], bytes, sizeof bytes) > 0)
        any = true;
    if (any && m_onSignal)
        m_onSignal();
}

} // namespace zorvek::window
