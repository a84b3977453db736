#include "link/HidrawConnection.h"

#include "link/PollWait.h"

#include <cerrno>
#include <cstring>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace zorvek::link {

HidrawConnection::HidrawConnection(int fd, bool usesReportIds)
    : m_fd(fd), m_usesReportIds(usesReportIds) {
    m_abortFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

HidrawConnection::~HidrawConnection() {
    if (m_fd >= 0)
        close(m_fd);
    if (m_abortFd >= 0)
        close(m_abortFd);
}

void HidrawConnection::Abort() {
    if (m_abortFd < 0)
        return;
    uint64_t one = 1;
    // The counter only grows: the eventfd stays readable and wakes every
    // present and later wait.
    ssize_t written = write(m_abortFd, &one, sizeof one);
    (void)written;
}

HidIo HidrawConnection::Wait(short events, int timeoutMs) {
    if (!Valid())
        return HidIo::Failed;
    const Deadline deadline(timeoutMs);
    for (;;) {
        pollfd fds[2] = {{m_fd, events, 0}, {m_abortFd, POLLIN, 0}};
        HidIo result = PollWait(fds, 2, deadline);
        if (result != HidIo::Ok)
            return result;
        if (fds[0].revents & events)
            return HidIo::Ok;
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))
            return HidIo::Failed;
    }
}

HidIo HidrawConnection::Read(uint8_t* buffer, size_t capacity, size_t& received, int timeoutMs) {
    received = 0;
    if (capacity == 0)
        return HidIo::Failed;
    const Deadline deadline(timeoutMs);
    for (;;) {
        HidIo waited = Wait(POLLIN, deadline.RemainingMs());
        if (waited != HidIo::Ok)
            return waited;
        // Without report ids the report goes behind a 0 id byte.
        uint8_t* target = m_usesReportIds ? buffer : buffer + 1;
        size_t room = m_usesReportIds ? capacity : capacity - 1;
        ssize_t n = room == 0 ? 0 : read(m_fd, target, room);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return HidIo::Failed;
        }
        if (n == 0) // end of stream: the node went away
            return HidIo::Failed;
        if (!m_usesReportIds)
            buffer[0] = 0;
        received = static_cast<size_t>(n) + (m_usesReportIds ? 0 : 1);
        return HidIo::Ok;
    }
}

HidIo HidrawConnection::Write(const uint8_t* report, size_t length, int timeoutMs) {
    if (length == 0)
        return HidIo::Failed;
    const Deadline deadline(timeoutMs);
    for (;;) {
        HidIo waited = Wait(POLLOUT, deadline.RemainingMs());
        if (waited != HidIo::Ok)
            return waited;
        ssize_t n = write(m_fd, report, length);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        return n == static_cast<ssize_t>(length) ? HidIo::Ok : HidIo::Failed;
    }
}

HidIo HidrawConnection::SetOutput(const uint8_t* report, size_t length, int timeoutMs) {
    if (length == 0 || length > 0x3FFF || !Valid())
        return HidIo::Failed;
    // The kernel copies the report in and back out, so it needs a writable
    // buffer; output reports of the control path are short.
    uint8_t copy[0x4000];
    std::memcpy(copy, report, length);
    if (ioctl(m_fd, HIDIOCSOUTPUT(length), copy) >= 0)
        return HidIo::Ok;
    if (errno != ENOTTY && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return HidIo::Failed;
    return Write(report, length, timeoutMs);
}

} // namespace zorvek::link
