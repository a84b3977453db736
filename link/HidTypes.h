#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Plain data shared by the HID channel and the report-descriptor parser.
namespace zorvek::link {

enum class HidReportKind : uint8_t { Input = 0, Output = 1, Feature = 2 };
inline constexpr int kHidReportKinds = 3;

// Timeout value meaning "wait without limit" (any negative value does).
inline constexpr int kInfiniteTimeout = -1;

// Status of the last decode of a data item.
enum HidStatus : int32_t {
    kHidStatusSuccess = 0,
    kHidStatusReportTooShort = 1,     // the report ends before the item's bits
    kHidStatusUsageNotFound = 2,      // the item's usage is not in this report
    kHidStatusIncompatibleReport = 3, // the report id does not belong to the item
};

// Identity of the device behind an interface.
struct HidAttributes {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t versionNumber = 0; // bcdDevice
};

// Capabilities of one top-level collection. Report byte lengths include the
// report id byte (a 64-byte report with id 4 carries 63 data bytes); they are
// 0 when the collection has no report of that kind.
struct HidCaps {
    uint16_t usage = 0;
    uint16_t usagePage = 0;
    uint16_t inputReportByteLength = 0;
    uint16_t outputReportByteLength = 0;
    uint16_t featureReportByteLength = 0;
    uint16_t numberInputButtonCaps = 0;
    uint16_t numberInputValueCaps = 0;
    uint16_t numberOutputButtonCaps = 0;
    uint16_t numberOutputValueCaps = 0;
    uint16_t numberFeatureButtonCaps = 0;
    uint16_t numberFeatureValueCaps = 0;
};

// One decoded element of a report: either the list of pressed button usages
// of one button capability, or one value usage. Built once per open; decoding
// a report only overwrites the fields below, it never allocates.
struct HidDataItem {
    bool isButton = false;
    uint16_t usagePage = 0;
    int32_t status = kHidStatusSuccess;
    uint8_t reportId = 0;
    bool dataSet = false;
    // Button items: the capability's usage range (min == max for one usage),
    // and the pressed usages of the last decode, ending with 0 when shorter
    // than the capacity.
    uint16_t usageMinimum = 0;
    uint16_t usageMaximum = 0;
    uint32_t usageCapacity = 0;
    std::vector<uint16_t> usages;
    // Value items: the usage and the last decoded value.
    uint16_t usage = 0;
    uint32_t rawValue = 0;
    int32_t scaledValue = 0;
    // Where the item's capability lives in the descriptor: index of its
    // field in HidReportDescriptor::Fields() and, for value items, the
    // element of that field that carries the usage.
    uint32_t fieldIndex = 0;
    uint16_t fieldElement = 0;
};

} // namespace zorvek::link
