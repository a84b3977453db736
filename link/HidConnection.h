#pragma once

#include <cstddef>
#include <cstdint>

namespace zorvek::link {

// Outcome of one report transfer on a connection.
enum class HidIo : int { Ok = 0, Timeout = 1, Aborted = 2, Failed = 3 };

// One open HID interface node of a backend (a hidraw file descriptor, a
// channel of the virtual HID bus). Reports carry the report id in byte 0, or
// 0 there when the node declares no report ids: Read inserts that 0 byte and
// Write expects it.
// Thread safety: at most one thread reads and one thread writes (Write or
// SetOutput) at a time; Abort may be called from any thread at any time.
class HidConnection {
public:
    virtual ~HidConnection() = default;

    // Waits at most timeoutMs (negative: without limit) for one input report
    // and copies up to capacity bytes of it; received holds the copied length.
    virtual HidIo Read(uint8_t* buffer, size_t capacity, size_t& received, int timeoutMs) = 0;
    // Writes one output report on the interrupt path.
    virtual HidIo Write(const uint8_t* report, size_t length, int timeoutMs) = 0;
    // Sends one output report through the control path (SET_REPORT Output).
    virtual HidIo SetOutput(const uint8_t* report, size_t length, int timeoutMs) = 0;
    // Wakes every waiting and later Read, Write and SetOutput with Aborted.
    // Sticky: the connection is finished afterwards.
    virtual void Abort() = 0;
};

} // namespace zorvek::link
