/*
 * Carries HID reports over one nonblocking socket of the virtual HID bus, where every packet
 * starts with a one-byte type. Read and SetOutput both receive through Receive under m_mutex.
 * Whichever thread pulls a packet meant for the other parks it: input reports go into a fixed ring
 * queue and the status into m_status. It then signals the other side's eventfd. Each wait polls
 * the socket, the abort eventfd and the caller's own wake eventfd until its Deadline. m_writeMutex
 * lets only one of Write and SetOutput send at a time.
 */
#include "link/HidBusConnection.h"

#include "common/Log.h"
#include "link/PollWait.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zorvek::link {

namespace {

// Adds 1 to the eventfd counter so that a poll for POLLIN on it succeeds.
void Signal(int fd) {
    uint64_t one = 1;
    ssize_t n = write(fd, &one, sizeof one);
    (void)n;
}

// Reads the eventfd counter, which resets it to zero and clears every pending signal at once; on a
// zero counter the nonblocking read just fails with EAGAIN.
void Drain(int fd) {
    uint64_t value = 0;
    ssize_t n = read(fd, &value, sizeof value);
    (void)n;
}

} // namespace

HidBusConnection::HidBusConnection(int socket, bool usesReportIds, size_t maxReport)
    : m_socket(socket), m_usesReportIds(usesReportIds) {
    // The socket is switched to nonblocking so that recv and sendmsg never stall while m_mutex is
    // held; waiting happens only in poll.
    int flags = fcntl(m_socket, F_GETFL);
    if (flags >= 0)
        fcntl(m_socket, F_SETFL, flags | O_NONBLOCK);
    // If creating any eventfd fails, the connection is marked closed, so Read and SetOutput fail
    // at once and Send refuses to run.
    m_abortFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_readerWake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_controlWake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_packet.resize(kMaxPacket);
    // A slot holds the largest report plus the id byte prepended when the node has no report ids,
    // with a floor of 64; e.g. maxReport 8 gives 65-byte slots and a 2080-byte queue.
    m_slotSize = std::max<size_t>(maxReport, 64) + 1;
    m_queue.resize(m_slotSize * kQueueSlots);
    m_queueLength.resize(kQueueSlots);
    if (m_abortFd < 0 || m_readerWake < 0 || m_controlWake < 0)
        m_closed = true;
}

HidBusConnection::~HidBusConnection() {
    for (int fd : {m_socket, m_abortFd, m_readerWake, m_controlWake}) {
        if (fd >= 0)
            close(fd);
    }
}

// Nothing drains the abort eventfd, so it stays readable for every later poll.
void HidBusConnection::Abort() {
    if (m_abortFd >= 0)
        Signal(m_abortFd);
}

HidIo HidBusConnection::Wait(int wakeFd, short events, const Deadline& deadline) {
    // The wake eventfd is polled only when wakeFd is valid; Send passes -1 and waits on the socket
    // and abort alone.
    pollfd fds[3] = {{m_socket, events, 0}, {m_abortFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    return PollWait(fds, wakeFd >= 0 ? 3 : 2, deadline);
}

void HidBusConnection::Push(const uint8_t* data, size_t length) {
    // When all slots are full, the head advances first, so the new report overwrites the oldest
    // one.
    if (m_queueCount == kQueueSlots) {
        ZLOG_WARN("link", "bus input queue full: the oldest report is dropped");
        m_queueHead = (m_queueHead + 1) % kQueueSlots;
        --m_queueCount;
    }
    size_t slot = (m_queueHead + m_queueCount) % kQueueSlots;
    length = std::min(length, m_slotSize);
    std::memcpy(m_queue.data() + slot * m_slotSize, data, length);
    m_queueLength[slot] = length;
    ++m_queueCount;
}

bool HidBusConnection::PopQueued(uint8_t* buffer, size_t capacity, size_t& received) {
    if (m_queueCount == 0)
        return false;
    // Callers hold m_mutex. At most capacity bytes are copied, and the slot is freed even when
    // part of the report is cut off.
    size_t length = std::min(m_queueLength[m_queueHead], capacity);
    std::memcpy(buffer, m_queue.data() + m_queueHead * m_slotSize, length);
    received = length;
    m_queueHead = (m_queueHead + 1) % kQueueSlots;
    --m_queueCount;
    return true;
}

HidBusConnection::Packet HidBusConnection::Receive(bool forReader, uint8_t* buffer, size_t capacity,
                                                   size_t& received) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ssize_t n = recv(m_socket, m_packet.data(), m_packet.size(), MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return Packet::None;
    // A zero return or a hard error closes the connection and wakes both sides, so neither keeps
    // waiting for a packet that will not come.
    if (n <= 0) {
        m_closed = true;
        Signal(m_readerWake);
        Signal(m_controlWake);
        return Packet::Closed;
    }
    const uint8_t type = m_packet[0];
    // The status is stored for SetOutput and its waiter is woken, even when the reader was the one
    // that received it.
    if (type == 's' && n >= 2) {
        m_status = m_packet[1];
        m_statusReady = true;
        Signal(m_controlWake);
        return Packet::Status;
    }
    if (type != 'I' || n < 2)
        return Packet::None; // unknown packets are ignored
    // The report with its id byte; without report ids a 0 goes in front.
    const uint8_t* data = m_packet.data() + 1;
    size_t length = static_cast<size_t>(n) - 1;
    // Without report ids, the type byte is overwritten with 0 and counted in, so a 5-byte 'I'
    // packet yields a 5-byte report that starts with 0.
    if (!m_usesReportIds) {
        m_packet[0] = 0;
        data = m_packet.data();
        ++length;
    }
    // The control-path writer queues input for the reader. If the reader receives while older
    // reports are still queued, it queues the new one and takes the oldest instead, which keeps
    // reports in order.
    if (!forReader || m_queueCount != 0) {
        Push(data, length);
        Signal(m_readerWake);
        if (!forReader)
            return Packet::None;
        PopQueued(buffer, capacity, received);
        return Packet::Input;
    }
    received = std::min(length, capacity);
    std::memcpy(buffer, data, received);
    return Packet::Input;
}

// Repeats until something ends the call: a queued report is handed out first, then the loop waits
// and receives one packet. Status and unknown packets just start the loop again, until an input
// report, a close, a timeout or an abort.
HidIo HidBusConnection::Read(uint8_t* buffer, size_t capacity, size_t& received, int timeoutMs) {
    received = 0;
    const Deadline deadline(timeoutMs);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (PopQueued(buffer, capacity, received))
                return HidIo::Ok;
        }
        // Checked after the queue, so reports queued before a close are still delivered.
        if (m_closed)
            return HidIo::Failed;
        HidIo waited = Wait(m_readerWake, POLLIN, deadline);
        if (waited != HidIo::Ok)
            return waited;
        // Drained before receiving, so a signal that the other side raises later still wakes the
        // next wait.
        Drain(m_readerWake);
        Packet packet = Receive(true, buffer, capacity, received);
        if (packet == Packet::Input)
            return HidIo::Ok;
        if (packet == Packet::Closed)
            return HidIo::Failed;
    }
}

HidIo HidBusConnection::Send(char type, const uint8_t* report, size_t length, int timeoutMs) {
    // The type byte counts toward kMaxPacket, and empty reports are refused.
    if (length == 0 || length + 1 > kMaxPacket || m_closed)
        return HidIo::Failed;
    const Deadline deadline(timeoutMs);
    iovec parts[2] = {{&type, 1}, {const_cast<uint8_t*>(report), length}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = 2;
    for (;;) {
        ssize_t n = sendmsg(m_socket, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n == static_cast<ssize_t>(length + 1))
            return HidIo::Ok;
        // A partial send counts as a failure; only EAGAIN and EINTR lead to waiting for POLLOUT.
        if (n >= 0 || (errno != EAGAIN && errno != EINTR))
            return HidIo::Failed;
        HidIo waited = Wait(-1, POLLOUT, deadline);
        if (waited != HidIo::Ok)
            return waited;
    }
}

HidIo HidBusConnection::Write(const uint8_t* report, size_t length, int timeoutMs) {
    std::lock_guard<std::mutex> writer(m_writeMutex);
    return Send('W', report, length, timeoutMs);
}

HidIo HidBusConnection::SetOutput(const uint8_t* report, size_t length, int timeoutMs) {
    std::lock_guard<std::mutex> writer(m_writeMutex);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A status that arrived for an earlier request is discarded before sending.
        m_statusReady = false;
    }
    const Deadline deadline(timeoutMs);
    HidIo sent = Send('S', report, length, timeoutMs);
    if (sent != HidIo::Ok)
        return sent;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_statusReady)
                return m_status == 0 ? HidIo::Ok : HidIo::Failed;
        }
        if (m_closed)
            return HidIo::Failed;
        HidIo waited = Wait(m_controlWake, POLLIN, deadline);
        if (waited != HidIo::Ok)
            return waited;
        Drain(m_controlWake);
        size_t ignored = 0;
        // Receives as the non-reader, so input reports are queued and the reader is woken.
        if (Receive(false, nullptr, 0, ignored) == Packet::Closed)
            return HidIo::Failed;
    }
}

} // namespace zorvek::link
