/*
 * Builds a HID report descriptor as a byte vector by appending short items. Each public method
 * maps to one item tag and returns the writer, so calls can be chained in descriptor order.
 * Unsigned and Signed pick the smallest data size that holds the value. Item writes the prefix
 * byte, with its size code, followed by the data in little-endian order. Bytes exposes the result;
 * nothing checks that collections are balanced.
 */
#include "sim/HidDescriptorWriter.h"

namespace zorvek::sim {

namespace {

// Item prefixes (tag << 4 | type << 2) without the size bits.
constexpr uint8_t kInput = 0x80;
constexpr uint8_t kOutput = 0x90;
constexpr uint8_t kCollection = 0xA0;
constexpr uint8_t kEndCollection = 0xC0;
constexpr uint8_t kUsagePage = 0x04;
constexpr uint8_t kLogicalMinimum = 0x14;
constexpr uint8_t kLogicalMaximum = 0x24;
constexpr uint8_t kReportSize = 0x74;
constexpr uint8_t kReportId = 0x84;
constexpr uint8_t kReportCount = 0x94;
constexpr uint8_t kUsage = 0x08;
constexpr uint8_t kUsageMinimum = 0x18;
constexpr uint8_t kUsageMaximum = 0x28;

} // namespace

HidDescriptorWriter& HidDescriptorWriter::UsagePage(uint32_t page) {
    Unsigned(kUsagePage, page);
    return *this;
}

HidDescriptorWriter& HidDescriptorWriter::Usage(uint32_t usage) {
    Unsigned(kUsage, usage);
    return *this;
}

HidDescriptorWriter& HidDescriptorWriter::UsageMinimum(uint32_t usage) {
    Unsigned(kUsageMinimum, usage);
    return *this;
}

HidDescriptorWriter& HidDescriptorWriter::UsageMaximum(uint32_t usage) {
    Unsigned(kUsageMaximum, usage);
    return *this;
}

HidDescriptorWriter& HidDescriptorWriter::LogicalMinimum(int32_t value) {
    Signed(kLogicalMinimum, value);
    return *this;
}

HidDescriptorWriter& HidDescriptorWriter::LogicalMaximum(int32_t value) {
    Signed(kLogicalMaximum, value);
    return *this;
}

HidDescriptorWriter& HidDescriptorWriter::ReportSize(uint32_t bits) {
    Unsigned(kReportSize, bits);
    return *this;
}

HidDescriptorWriter& HidDescriptorWriter::ReportCount(uint32_t count) {
    Unsigned(kReportCount, count);
    return *this;
}

HidDescriptorWriter& HidDescriptorWriter::ReportId(uint8_t id) {
    Unsigned(kReportId, id);
    return *this;
}

HidDescriptorWriter& HidDescriptorWriter::Input(uint32_t flags) {
    Unsigned(kInput, flags);
    return *this;
}

HidDescriptorWriter& HidDescriptorWriter::Output(uint32_t flags) {
    Unsigned(kOutput, flags);
    return *this;
}

HidDescriptorWriter& HidDescriptorWriter::Collection(uint32_t type) {
    Unsigned(kCollection, type);
    return *this;
}

// End Collection carries no data, so it is a single prefix byte with size code 0.
HidDescriptorWriter& HidDescriptorWriter::EndCollection() {
    m_bytes.push_back(kEndCollection);
    return *this;
}

// A value of 0 still takes one data byte. UsagePage(0xFF00) needs two bytes and gives prefix 0x06
// followed by 00 FF.
void HidDescriptorWriter::Unsigned(uint8_t prefix, uint32_t value) {
    Item(prefix, value, value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : 4);
}

// The range test is signed. LogicalMaximum(255) does not fit in -128..127, so it takes two bytes:
// 0x26 FF 00, which keeps 255 from reading back as -1.
void HidDescriptorWriter::Signed(uint8_t prefix, int32_t value) {
    int size = (value >= -128 && value <= 127) ? 1 : (value >= -32768 && value <= 32767) ? 2 : 4;
    Item(prefix, static_cast<uint32_t>(value), size);
}

// A 4-byte item uses size code 3, because short items code the sizes 0, 1, 2 and 4 as 0 to 3. Data
// goes out low byte first.
void HidDescriptorWriter::Item(uint8_t prefix, uint32_t value, int size) {
    m_bytes.push_back(static_cast<uint8_t>(prefix | (size == 4 ? 3 : size)));
    for (int i = 0; i < size; ++i)
        m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace zorvek::sim
