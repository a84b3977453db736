/*
 * Parses and builds 64-byte command frames on the device side. Parse checks the length, report id
 * and checksum, in that order, before it unpacks the header. Answer fills the header and payload,
 * then stamps the checksum that Checksum computes over bytes 3 to 63.
 */
#include "sim/CommandFrame.h"

#include <algorithm>
#include <cstring>

namespace zorvek::sim {

CommandFrame::Error CommandFrame::Parse(const uint8_t* report, size_t size, uint8_t reportId,
                                        Request& request) {
    if (size != kSize)
        return Error::Length;
    if (report[0] != reportId)
        return Error::ReportId;
    // Bytes 1 and 2 hold the checksum, little-endian. Because it covers bytes 3..63, the report id
    // and the checksum itself are left out of the sum.
    uint16_t stated = static_cast<uint16_t>(report[1] | report[2] << 8);
    if (stated != Checksum(report))
        return Error::Checksum;
    request.command = report[3];
    request.length = report[4];
    request.offset = static_cast<uint16_t>(report[5] | report[6] << 8);
    // payload points into the caller's report, so it is valid only while that buffer lives.
    request.payload = report + 8;
    return Error::None;
}

uint16_t CommandFrame::Checksum(const uint8_t* frame) {
    unsigned sum = 0;
    for (size_t i = 3; i < kSize; ++i)
        sum += frame[i];
    // The sum is at most 61 × 255 = 15555, so the cast to 16 bits never truncates it.
    return static_cast<uint16_t>(sum);
}

CommandFrame::Bytes CommandFrame::Answer(uint8_t reportId, uint8_t command, uint8_t length,
                                         uint16_t offset, uint8_t status, const uint8_t* payload,
                                         size_t payloadLength) {
    Bytes frame{};
    frame[0] = reportId;
    frame[3] = command;
    frame[4] = length;
    frame[5] = static_cast<uint8_t>(offset);
    frame[6] = static_cast<uint8_t>(offset >> 8);
    frame[7] = status;
    // Copies at most 56 bytes; the uncopied bytes stay zero from the value-initialised array.
    if (payload != nullptr)
        std::memcpy(frame.data() + 8, payload, std::min(payloadLength, kPayload));
    // The checksum is computed only after bytes 3..63 are final.
    uint16_t sum = Checksum(frame.data());
    frame[1] = static_cast<uint8_t>(sum);
    frame[2] = static_cast<uint8_t>(sum >> 8);
    return frame;
}

const char* CommandFrame::ErrorText(Error error) {
    switch (error) {
    case Error::None:
        return "ok";
    case Error::Length:
        return "command report is not 64 bytes";
    case Error::ReportId:
        return "wrong report id";
    case Error::Checksum:
        return "checksum mismatch";
    }
    return "unknown";
}

} // namespace zorvek::sim
