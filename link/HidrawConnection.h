#pragma once

#include "link/HidConnection.h"

#include <memory>

namespace zorvek::link {

struct HidrawShared;

// A connection on a hidraw file descriptor (or any descriptor that delivers
// one report per read, such as a SOCK_SEQPACKET socket in tests). Reads wait
// with poll on the descriptor and an eventfd that Abort signals.
//
// Writes go through a writer thread of the connection: write() on a USB
// hidraw node blocks in the kernel until the device takes the report (up to
// the kernel's own 5 s), whatever O_NONBLOCK says, and no poll or abort
// reaches it. The caller waits for the writer only within its timeout and
// for Abort; a report the device has not taken by then is given up
// (Timeout) and the writer stays busy with it until the kernel lets go, so
// later writes wait for it within their own timeouts. Control-path output
// reports use HIDIOCSOUTPUT on the same thread and fall back to write where
// the descriptor does not support it.
class HidrawConnection : public HidConnection {
public:
    // Takes ownership of fd. usesReportIds: whether the interface's reports
    // start with a report id (when not, Read inserts a 0 byte in front).
    // writable: start the writer thread (a read-only node needs none).
    HidrawConnection(int fd, bool usesReportIds, bool writable = true);
    // Returns at once, also while the writer is held in the kernel: the
    // descriptor is closed when the writer has let go of it.
    ~HidrawConnection() override;
    HidrawConnection(const HidrawConnection&) = delete;
    HidrawConnection& operator=(const HidrawConnection&) = delete;

    // False when the abort eventfd or the writer could not be made (the
    // connection is then unusable: every transfer fails).
    bool Valid() const;

    HidIo Read(uint8_t* buffer, size_t capacity, size_t& received, int timeoutMs) override;
    HidIo Write(const uint8_t* report, size_t length, int timeoutMs) override;
    HidIo SetOutput(const uint8_t* report, size_t length, int timeoutMs) override;
    void Abort() override;

private:
    HidIo Hand(const uint8_t* report, size_t length, bool control, int timeoutMs);

    std::shared_ptr<HidrawShared> m_shared;
    bool m_usesReportIds = false;
    bool m_writable = false;    // the writer thread runs
    bool m_wantsWriter = false; // it was asked for
};

} // namespace zorvek::link
