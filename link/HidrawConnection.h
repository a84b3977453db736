#pragma once

#include "link/HidConnection.h"

namespace zorvek::link {

// A connection on a hidraw file descriptor (or any descriptor that delivers
// one report per read, such as a SOCK_SEQPACKET socket in tests). Waits with
// poll on the descriptor and an eventfd that Abort signals. Control-path
// output reports use HIDIOCSOUTPUT and fall back to write where the
// descriptor does not support it.
class HidrawConnection : public HidConnection {
public:
    // Takes ownership of fd. usesReportIds: whether the interface's reports
    // start with a report id (when not, Read inserts a 0 byte in front).
    HidrawConnection(int fd, bool usesReportIds);
    ~HidrawConnection() override;
    HidrawConnection(const HidrawConnection&) = delete;
    HidrawConnection& operator=(const HidrawConnection&) = delete;

    // False when the abort eventfd could not be made (the connection is then
    // unusable: every transfer fails).
    bool Valid() const { return m_fd >= 0 && m_abortFd >= 0; }

    HidIo Read(uint8_t* buffer, size_t capacity, size_t& received, int timeoutMs) override;
    HidIo Write(const uint8_t* report, size_t length, int timeoutMs) override;
    HidIo SetOutput(const uint8_t* report, size_t length, int timeoutMs) override;
    void Abort() override;

private:
    // Waits until fd is ready for events or abort; Ok when ready.
    HidIo Wait(short events, int timeoutMs);

    int m_fd = -1;
    int m_abortFd = -1;
    bool m_usesReportIds = false;
};

} // namespace zorvek::link
