/*
 * Implements a manual-reset event on an eventfd counter. Set adds one to the counter and Reset
 * drains it with a single read; Wait only polls for readability and never reads, so the event
 * stays set through any number of waits until Reset. If the eventfd cannot be made, the descriptor
 * stays -1 and an atomic flag is used instead, with Wait sleeping in 1 ms steps.
 */
#include "core/CStopEvent.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace zorvek::core {

// EFD_NONBLOCK makes Reset's read return at once with EAGAIN when the event is not set, instead of
// blocking.
CStopEvent::CStopEvent() : m_fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

CStopEvent::~CStopEvent() {
    if (m_fd >= 0)
        close(m_fd);
}

void CStopEvent::Set() {
    if (m_fd < 0) {
        m_fallbackSet.store(true);
        return;
    }
    uint64_t one = 1;
    ssize_t written = write(m_fd, &one, sizeof one);
    (void)written; // a full counter is still readable, which is all we need
}

void CStopEvent::Reset() {
    if (m_fd < 0) {
        m_fallbackSet.store(false);
        return;
    }
    uint64_t value = 0;
    // One read of a non-semaphore eventfd returns and zeroes the whole counter, so a single Reset
    // clears any number of earlier Sets.
    ssize_t got = read(m_fd, &value, sizeof value);
    (void)got; // EAGAIN: it was not set
}

bool CStopEvent::IsSet() const {
    return Wait(0);
}

bool CStopEvent::Wait(int timeoutMs) const {
    if (m_fd < 0) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!m_fallbackSet.load()) {
            // With a negative timeout, until is already past, but this check is skipped, so the
            // loop runs until the flag is set.
            if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    pollfd fd{m_fd, POLLIN, 0};
    int ready;
    do {
        // A zero timeout returns at once, which is how IsSet works. After EINTR the full timeout
        // starts again.
        ready = poll(&fd, 1, timeoutMs < 0 ? -1 : timeoutMs);
    } while (ready < 0 && errno == EINTR);
    return ready > 0 && (fd.revents & POLLIN);
}

} // namespace zorvek::core
