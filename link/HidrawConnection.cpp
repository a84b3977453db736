#include "link/HidrawConnection.h"

#include "common/ThreadName.h"
#include "link/PollWait.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <linux/hidraw.h>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace zorvek::link {

// Largest report the control path takes (the ioctl's size field).
constexpr size_t kMaxControlReport = 0x3FFF;

// What the connection and its writer thread share; whichever lets go last
// closes the descriptors, so a writer held in the kernel never writes to a
// descriptor number that was closed and handed out again.
struct HidrawShared {
    int fd = -1;
    int abortFd = -1;
    std::mutex mutex;
    std::condition_variable changed;
    bool stop = false;    // the connection is gone: the writer ends
    bool aborted = false; // Abort was called: no more reports are handed over
    bool pending = false; // a report waits for the writer
    bool busy = false;    // the writer is writing a report
    bool control = false; // the pending report goes through the control path
    size_t length = 0;
    Deadline deadline{0};
    uint64_t handed = 0;   // number of the last report handed over
    uint64_t finished = 0; // number of the last report the writer finished
    HidIo result = HidIo::Failed;
    uint8_t report[kMaxControlReport + 1];

    ~HidrawShared() {
        if (fd >= 0)
            close(fd);
        if (abortFd >= 0)
            close(abortFd);
    }
};

namespace {

// Waits until fd is ready for events or abort; Ok when ready.
HidIo WaitReady(const HidrawShared& shared, short events, const Deadline& deadline) {
    for (;;) {
        pollfd fds[2] = {{shared.fd, events, 0}, {shared.abortFd, POLLIN, 0}};
        HidIo result = PollWait(fds, 2, deadline);
        if (result != HidIo::Ok)
            return result;
        if (fds[0].revents & events)
            return HidIo::Ok;
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))
            return HidIo::Failed;
    }
}

// One write() of the report; a descriptor that is not ready (EAGAIN) is
// waited for until the deadline. On a hidraw node write() itself may block.
HidIo WriteReport(HidrawShared& shared, const uint8_t* report, size_t length,
                  const Deadline& deadline) {
    for (;;) {
        ssize_t n = write(shared.fd, report, length);
        if (n == static_cast<ssize_t>(length))
            return HidIo::Ok;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            HidIo waited = WaitReady(shared, POLLOUT, deadline);
            if (waited != HidIo::Ok)
                return waited;
            continue;
        }
        return HidIo::Failed;
    }
}

HidIo ControlReport(HidrawShared& shared, uint8_t* report, size_t length,
                    const Deadline& deadline) {
    // The kernel copies the report in and back out: report is writable.
    if (ioctl(shared.fd, HIDIOCSOUTPUT(length), report) >= 0)
        return HidIo::Ok;
    if (errno != ENOTTY && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return HidIo::Failed;
    return WriteReport(shared, report, length, deadline);
}

void WriterLoop(std::shared_ptr<HidrawShared> shared) {
    NameThisThread("hidraw-writer");
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->changed.wait(lock, [&] { return shared->stop || shared->pending; });
        if (shared->stop)
            return;
        shared->pending = false;
        shared->busy = true;
        const bool control = shared->control;
        const size_t length = shared->length;
        const Deadline deadline = shared->deadline;
        const uint64_t number = shared->handed;
        lock.unlock();
        // The report buffer is the writer's while busy: no caller touches it.
        HidIo result = control ? ControlReport(*shared, shared->report, length, deadline)
                               : WriteReport(*shared, shared->report, length, deadline);
        lock.lock();
        shared->busy = false;
        shared->finished = number;
        shared->result = result;
        shared->changed.notify_all();
    }
}

// Waits on shared.changed until done() or the deadline; true when done().
template <typename Done>
bool WaitUntil(HidrawShared& shared, std::unique_lock<std::mutex>& lock, const Deadline& deadline,
               Done done) {
    while (!done()) {
        int ms = deadline.RemainingMs();
        if (ms == 0)
            return false;
        if (ms < 0)
            shared.changed.wait(lock);
        else
            shared.changed.wait_for(lock, std::chrono::milliseconds(ms));
    }
    return true;
}

} // namespace

HidrawConnection::HidrawConnection(int fd, bool usesReportIds, bool writable)
    : m_shared(std::make_shared<HidrawShared>()), m_usesReportIds(usesReportIds) {
    m_shared->fd = fd;
    m_shared->abortFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (!writable || m_shared->abortFd < 0)
        return;
    m_wantsWriter = true;
    try {
        std::thread(WriterLoop, m_shared).detach();
        m_writable = true;
    } catch (const std::system_error&) {
        m_writable = false; // Valid() says so
    }
}

HidrawConnection::~HidrawConnection() {
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->stop = true;
        m_shared->changed.notify_all();
    }
    Abort();
}

bool HidrawConnection::Valid() const {
    return m_shared->fd >= 0 && m_shared->abortFd >= 0 && m_writable == m_wantsWriter;
}

void HidrawConnection::Abort() {
    if (m_shared->abortFd < 0)
        return;
    uint64_t one = 1;
    // The counter only grows: the eventfd stays readable and wakes every
    // present and later wait.
    ssize_t written = write(m_shared->abortFd, &one, sizeof one);
    (void)written;
    std::lock_guard lock(m_shared->mutex);
    m_shared->aborted = true;
    m_shared->changed.notify_all();
}

HidIo HidrawConnection::Read(uint8_t* buffer, size_t capacity, size_t& received, int timeoutMs) {
    received = 0;
    if (capacity == 0 || !Valid())
        return HidIo::Failed;
    const Deadline deadline(timeoutMs);
    for (;;) {
        HidIo waited = WaitReady(*m_shared, POLLIN, deadline);
        if (waited != HidIo::Ok)
            return waited;
        // Without report ids the report goes behind a 0 id byte.
        uint8_t* target = m_usesReportIds ? buffer : buffer + 1;
        size_t room = m_usesReportIds ? capacity : capacity - 1;
        ssize_t n = room == 0 ? 0 : read(m_shared->fd, target, room);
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
    return Hand(report, length, false, timeoutMs);
}

HidIo HidrawConnection::SetOutput(const uint8_t* report, size_t length, int timeoutMs) {
    return Hand(report, length, true, timeoutMs);
}

HidIo HidrawConnection::Hand(const uint8_t* report, size_t length, bool control, int timeoutMs) {
    if (length == 0 || length > kMaxControlReport || !m_writable || !Valid())
        return HidIo::Failed;
    const Deadline deadline(timeoutMs);
    HidrawShared& shared = *m_shared;
    std::unique_lock lock(shared.mutex);
    // A report given up earlier may still hold the writer in the kernel.
    bool free = WaitUntil(shared, lock, deadline,
                          [&] { return shared.aborted || (!shared.busy && !shared.pending); });
    if (shared.aborted)
        return HidIo::Aborted;
    if (!free)
        return HidIo::Timeout;
    std::memcpy(shared.report, report, length);
    shared.length = length;
    shared.control = control;
    shared.deadline = deadline;
    shared.pending = true;
    const uint64_t number = ++shared.handed;
    shared.changed.notify_all();
    bool done = WaitUntil(shared, lock, deadline,
                          [&] { return shared.aborted || shared.finished == number; });
    if (shared.finished == number)
        return shared.result;
    shared.pending = false; // not taken yet: withdrawn
    return done ? HidIo::Aborted : HidIo::Timeout;
}

} // namespace zorvek::link
