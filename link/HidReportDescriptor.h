#pragma once

#include "link/HidTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zorvek::link {

// One main item (Input, Output or Feature) of a report descriptor: count
// elements of size bits each, at a fixed bit offset behind the report id
// byte of its report.
struct HidField {
    HidReportKind kind = HidReportKind::Input;
    uint8_t reportId = 0;
    uint16_t collection = 0; // top-level collection, numbered from 1
    uint32_t bitOffset = 0;  // from the first data byte (after the id byte)
    uint16_t bitSize = 0;
    uint16_t count = 0;
    uint32_t flags = 0; // bit 0 constant, bit 1 variable (else array), bit 2 relative
    uint16_t usagePage = 0;
    int32_t logicalMinimum = 0;
    int32_t logicalMaximum = 0;
    int32_t physicalMinimum = 0;
    int32_t physicalMaximum = 0;
    // Usages: a range (usageMinimum..usageMaximum) or, when isRange is false,
    // usageCount entries of HidReportDescriptor::Usages() from usageIndex.
    bool isRange = false;
    uint16_t usageMinimum = 0;
    uint16_t usageMaximum = 0;
    uint32_t usageIndex = 0;
    uint32_t usageCount = 0;

    bool IsConstant() const { return (flags & 1u) != 0; }
    bool IsArray() const { return (flags & 2u) == 0; }
    // Button fields in the platform's sense: arrays and one-bit variables.
    bool IsButton() const { return !IsConstant() && (IsArray() || bitSize == 1); }
    bool IsValue() const { return !IsConstant() && !IsButton(); }
};

// One top-level collection with its reports.
struct HidCollection {
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    // Report ids of each kind that carry data of this collection.
    std::array<std::vector<uint8_t>, kHidReportKinds> reportIds;
    // Report byte lengths per kind, report id byte included; 0 when none.
    std::array<uint16_t, kHidReportKinds> reportByteLength{};
};

// Our own parser of HID report descriptors: top-level collections with their
// usages, report ids and lengths, button and value fields, and the decoding
// of reports into pressed usages and values. Robust against hostile input:
// every read is bounds-checked, nesting, field and report sizes are limited,
// and a descriptor that breaks a limit is refused with an error text.
// Thread safety: const members may be used from any thread at once.
class HidReportDescriptor {
public:
    static constexpr size_t kMaxDepth = 32;
    static constexpr size_t kMaxFields = 1024;
    static constexpr size_t kMaxUsages = 4096;
    static constexpr size_t kMaxCollections = 64;
    static constexpr uint32_t kMaxReportBytes = 16384;
    // Bounds of what BuildDataItems allocates for one collection and kind.
    static constexpr size_t kMaxDataItems = 4096;
    static constexpr uint32_t kMaxUsageListLength = 1024;

    // Parses data; false with Error() set when it is malformed or breaks a
    // limit (the descriptor is then empty).
    bool Parse(const uint8_t* data, size_t length);
    bool Parse(const std::vector<uint8_t>& bytes) { return Parse(bytes.data(), bytes.size()); }
    const std::string& Error() const { return m_error; }

    const std::vector<HidCollection>& Collections() const { return m_collections; }
    const std::vector<HidField>& Fields() const { return m_fields; }
    const std::vector<uint16_t>& Usages() const { return m_usages; }
    // True when the descriptor declares report ids (byte 0 of every report is
    // then its id; otherwise the program places a 0 there).
    bool UsesReportIds() const { return m_usesReportIds; }
    // The top-level collection (1-based) that owns report id of kind, or 0.
    uint16_t CollectionOfReport(HidReportKind kind, uint8_t reportId) const;
    // The largest report byte length of kind over all collections.
    uint16_t MaxReportByteLength(HidReportKind kind) const;

    // Capabilities of collection (1-based) as the platform reports them.
    HidCaps Caps(uint16_t collection) const;
    // Builds the data items of collection for kind: one button item per
    // button capability, then one value item per value usage (at most
    // kMaxDataItems). Usage lists are allocated here at their full capacity
    // (at most kMaxUsageListLength).
    std::vector<HidDataItem> BuildDataItems(uint16_t collection, HidReportKind kind) const;
    // Decodes report (byte 0 = report id) into the items whose report id
    // matches; false only when a value item fails to decode.
    bool Unpack(const uint8_t* report, size_t length, HidReportKind kind, HidDataItem* items,
                size_t count) const;

private:
    friend class HidDescriptorParser;
    std::vector<HidCollection> m_collections;
    std::vector<HidField> m_fields;
    std::vector<uint16_t> m_usages;
    bool m_usesReportIds = false;
    std::string m_error;
};

} // namespace zorvek::link
