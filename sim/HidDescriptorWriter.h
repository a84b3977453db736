#pragma once

#include <cstdint>
#include <vector>

namespace zorvek::sim {

// Writes a HID report descriptor item by item (short items, smallest data
// size that holds the value), so the emulated devices can describe their
// collections in readable code rather than as opaque byte arrays.
class HidDescriptorWriter {
public:
    // Main item flags.
    static constexpr uint32_t kData = 0x00;
    static constexpr uint32_t kConstant = 0x01;
    static constexpr uint32_t kArray = 0x00;
    static constexpr uint32_t kVariable = 0x02;
    static constexpr uint32_t kRelative = 0x04;
    // Collection types.
    static constexpr uint32_t kPhysical = 0x00;
    static constexpr uint32_t kApplication = 0x01;

    HidDescriptorWriter& UsagePage(uint32_t page);
    HidDescriptorWriter& Usage(uint32_t usage);
    HidDescriptorWriter& UsageMinimum(uint32_t usage);
    HidDescriptorWriter& UsageMaximum(uint32_t usage);
    HidDescriptorWriter& LogicalMinimum(int32_t value);
    HidDescriptorWriter& LogicalMaximum(int32_t value);
    HidDescriptorWriter& ReportSize(uint32_t bits);
    HidDescriptorWriter& ReportCount(uint32_t count);
    HidDescriptorWriter& ReportId(uint8_t id);
    HidDescriptorWriter& Input(uint32_t flags);
    HidDescriptorWriter& Output(uint32_t flags);
    HidDescriptorWriter& Collection(uint32_t type);
    HidDescriptorWriter& EndCollection();

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    // prefix: tag and type bits of the item (size bits are added here).
    void Unsigned(uint8_t prefix, uint32_t value);
    void Signed(uint8_t prefix, int32_t value);
    void Item(uint8_t prefix, uint32_t value, int size);

    std::vector<uint8_t> m_bytes;
};

} // namespace zorvek::sim
