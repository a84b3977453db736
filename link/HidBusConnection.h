#pragma once

#include "link/Deadline.h"
#include "link/HidConnection.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace zorvek::link {

// An open channel of the virtual HID bus. Input reports arrive as "I"
// packets; "W" writes on the interrupt path; "S" goes through the control
// path and waits for the "s" status. A reader and a control-path writer may
// wait at the same time: whichever receives a packet meant for the other
// hands it over (input reports through a small queue, in order) and wakes the
// other through its eventfd.
class HidBusConnection : public HidConnection {
public:
    // Takes ownership of the connected, opened socket. maxReport: the largest
    // report the node sends (sizes the queue once).
    HidBusConnection(int socket, bool usesReportIds, size_t maxReport);
    ~HidBusConnection() override;
    HidBusConnection(const HidBusConnection&) = delete;
    HidBusConnection& operator=(const HidBusConnection&) = delete;

    HidIo Read(uint8_t* buffer, size_t capacity, size_t& received, int timeoutMs) override;
    HidIo Write(const uint8_t* report, size_t length, int timeoutMs) override;
    HidIo SetOutput(const uint8_t* report, size_t length, int timeoutMs) override;
    void Abort() override;

    static constexpr size_t kMaxPacket = 65536;
    static constexpr size_t kQueueSlots = 32;

private:
    enum class Packet { None, Input, Status, Closed };
    HidIo Send(char type, const uint8_t* report, size_t length, int timeoutMs);
    // Receives one packet without blocking; input reports go to the queue
    // unless the caller is the reader.
    Packet Receive(bool forReader, uint8_t* buffer, size_t capacity, size_t& received);
    bool PopQueued(uint8_t* buffer, size_t capacity, size_t& received);
    void Push(const uint8_t* data, size_t length);
    HidIo Wait(int wakeFd, short events, const Deadline& deadline);

    int m_socket = -1;
    int m_abortFd = -1;
    int m_readerWake = -1;
    int m_controlWake = -1;
    bool m_usesReportIds = false;
    std::atomic<bool> m_closed{false};

    std::mutex m_mutex;            // guards the queue, the status and the receive buffer
    std::vector<uint8_t> m_packet; // receive buffer, kMaxPacket bytes
    std::vector<uint8_t> m_queue;  // kQueueSlots slots of m_slotSize bytes
    std::vector<size_t> m_queueLength;
    size_t m_slotSize = 0;
    size_t m_queueHead = 0;
    size_t m_queueCount = 0;
    bool m_statusReady = false;
    uint8_t m_status = 0;
    std::mutex m_writeMutex; // one writer at a time
};

} // namespace zorvek::link
