// libFuzzer target: a report descriptor and a report, as a hostile device
// could send them. Byte 0 is the report's length; the report is the last
// bytes of the input, the descriptor what lies between (when the input is too
// short for both, the same bytes serve as both). The descriptor is parsed and
// the report decoded for every collection and kind, as the channel does.
#include "link/CHidChannel.h"
#include "link/HidReportDescriptor.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zorvek::link;
    if (size == 0)
        return 0;
    size_t reportLength = data[0];
    const uint8_t* descriptorBytes = data + 1;
    size_t descriptorLength = size - 1;
    const uint8_t* report = descriptorBytes;
    if (reportLength <= descriptorLength) {
        descriptorLength -= reportLength;
        report = descriptorBytes + descriptorLength;
    } else {
        reportLength = descriptorLength;
    }
    HidReportDescriptor descriptor;
    if (!descriptor.Parse(descriptorBytes, descriptorLength))
        return 0;
    for (uint16_t c = 1; c <= descriptor.Collections().size(); ++c) {
        descriptor.Caps(c);
        for (int kind = 0; kind < kHidReportKinds; ++kind) {
            auto items = descriptor.BuildDataItems(c, static_cast<HidReportKind>(kind));
            CHidChannel::UnpackReport(report, reportLength, static_cast<HidReportKind>(kind),
                                      items.data(), items.size(), descriptor);
        }
    }
    return 0;
}
