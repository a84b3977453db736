// libFuzzer target: parses arbitrary bytes as a report descriptor and decodes
// the same bytes as a report of every collection and kind.
#include "link/HidReportDescriptor.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zorvek::link;
    HidReportDescriptor descriptor;
    if (!descriptor.Parse(data, size))
        return 0;
    for (uint16_t c = 1; c <= descriptor.Collections().size(); ++c) {
        for (int kind = 0; kind < kHidReportKinds; ++kind) {
            auto items = descriptor.BuildDataItems(c, static_cast<HidReportKind>(kind));
            descriptor.Caps(c);
            descriptor.Unpack(data, size, static_cast<HidReportKind>(kind), items.data(),
                              items.size());
        }
    }
    return 0;
}
