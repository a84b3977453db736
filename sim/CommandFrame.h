#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zorvek::sim {

// Device-side view of the 64-byte command frames: the request a host wrote
// and the answer the firmware sends back. Written independently of the
// program's own framing so that a fault there shows up against the emulator.
class CommandFrame {
public:
    static constexpr size_t kSize = 64;
    static constexpr size_t kPayload = 56; // bytes 8..63
    using Bytes = std::array<uint8_t, kSize>;

    // Why a report is not a command request.
    enum class Error { None, Length, ReportId, Checksum };

    // Parses a 64-byte report; payload points into report.
    struct Request {
        uint8_t command = 0;
        uint8_t length = 0;
        uint16_t offset = 0;
        const uint8_t* payload = nullptr;
    };
    static Error Parse(const uint8_t* report, size_t size, uint8_t reportId, Request& request);

    // The 16-bit sum of bytes 3 to 63.
    static uint16_t Checksum(const uint8_t* frame);

    // An answer: report id, echoed command, length and offset, status, payload
    // (length bytes of it; the rest zero), checksum.
    static Bytes Answer(uint8_t reportId, uint8_t command, uint8_t length, uint16_t offset,
                        uint8_t status, const uint8_t* payload, size_t payloadLength);

    static const char* ErrorText(Error error);
};

} // namespace zorvek::sim
