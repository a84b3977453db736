/*
 * Checks HidReportDescriptor on its own: parsing the shared test descriptors into collections and
 * caps, building data items per collection and report kind, and unpacking reports into button
 * usages and raw and scaled values. Small descriptors built in this file probe physical scaling at
 * the 32-bit extremes, and array fields whose logical minimum is negative. Malformed, oversized
 * and random descriptors must be refused or stay within the class's size limits. Any random
 * descriptor that parses is run through CHidChannel::UnpackReport for every collection and kind.
 */
#include "link/HidReportDescriptor.h"

#include "link/CHidChannel.h"
#include "tests/link/TestDescriptors.h"

#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <utility>

namespace zorvek::link {
namespace {

using test::kDeviceDescriptor;
using test::kHeadsetDescriptor;

TEST(HidReportDescriptor, CollectionsUsagesAndReportLengths) {
    HidReportDescriptor d;
    ASSERT_TRUE(d.Parse(kDeviceDescriptor)) << d.Error();
    ASSERT_EQ(d.Collections().size(), 4u);
    EXPECT_TRUE(d.UsesReportIds());
    struct Expected {
        uint16_t page, usage, input, output;
    } expected[] = {
        {0x01, 0x06, 8, 0}, {0x01, 0x02, 6, 0}, {0x0C, 0x01, 3, 0}, {0xFF1C, 0x92, 64, 64}};
    // Collections are numbered from 1, so expected[c - 1] holds collection c.
    for (uint16_t c = 1; c <= 4; ++c) {
        HidCaps caps = d.Caps(c);
        SCOPED_TRACE(c);
        EXPECT_EQ(caps.usagePage, expected[c - 1].page);
        EXPECT_EQ(caps.usage, expected[c - 1].usage);
        EXPECT_EQ(caps.inputReportByteLength, expected[c - 1].input);
        EXPECT_EQ(caps.outputReportByteLength, expected[c - 1].output);
    }
    // A report id maps to the collection that declares it; an unknown id such as 9 gives 0.
    EXPECT_EQ(d.CollectionOfReport(HidReportKind::Input, 3), 3);
    EXPECT_EQ(d.CollectionOfReport(HidReportKind::Output, 4), 4);
    EXPECT_EQ(d.CollectionOfReport(HidReportKind::Input, 9), 0);
    // Mouse: one button cap (range 1..5), two value caps (X, Y).
    HidCaps mouse = d.Caps(2);
    EXPECT_EQ(mouse.numberInputButtonCaps, 1);
    EXPECT_EQ(mouse.numberInputValueCaps, 2);
}

TEST(HidReportDescriptor, ConsumerArrayDecodesToItsUsage) {
    HidReportDescriptor d;
    ASSERT_TRUE(d.Parse(kDeviceDescriptor));
    auto items = d.BuildDataItems(3, HidReportKind::Input);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].isButton);
    EXPECT_EQ(items[0].usagePage, 0x0C);
    EXPECT_EQ(items[0].usageMaximum, 0x7FF);
    ASSERT_EQ(items[0].usageCapacity, 1u);

    // Id 3, then the array value little-endian: 0x01, 0x04 is 0x0401.
    const uint8_t report[] = {3, 0x01, 0x04};
    ASSERT_TRUE(d.Unpack(report, sizeof report, HidReportKind::Input, items.data(), items.size()));
    EXPECT_TRUE(items[0].dataSet);
    EXPECT_EQ(items[0].usages[0], 0x401);

    // Released: value 0 is no usage.
    const uint8_t released[] = {3, 0, 0};
    d.Unpack(released, sizeof released, HidReportKind::Input, items.data(), items.size());
    EXPECT_EQ(items[0].usages[0], 0);

    // A report of another id leaves the item untouched.
    items[0].usages[0] = 0x55;
    const uint8_t other[] = {4, 1, 2};
    d.Unpack(other, sizeof other, HidReportKind::Input, items.data(), items.size());
    EXPECT_EQ(items[0].usages[0], 0x55);
}

TEST(HidReportDescriptor, ButtonsAndSignedValues) {
    HidReportDescriptor d;
    ASSERT_TRUE(d.Parse(kDeviceDescriptor));
    auto items = d.BuildDataItems(2, HidReportKind::Input);
    ASSERT_EQ(items.size(), 3u); // buttons, X, Y
    // Five usage slots, one per button in the range 1..5.
    ASSERT_EQ(items[0].usageCapacity, 5u);
    // Buttons 1 and 3, X = -2, Y = 300.
    const uint8_t report[] = {2, 0x05, 0xFE, 0xFF, 0x2C, 0x01};
    ASSERT_TRUE(d.Unpack(report, sizeof report, HidReportKind::Input, items.data(), items.size()));
    EXPECT_EQ(items[0].usages[0], 1);
    EXPECT_EQ(items[0].usages[1], 3);
    EXPECT_EQ(items[0].usages[2], 0);
    EXPECT_EQ(items[1].usage, 0x30);
    EXPECT_EQ(items[1].rawValue, 0xFFFEu);
    EXPECT_EQ(items[1].scaledValue, -2);
    EXPECT_EQ(items[2].scaledValue, 300);
    // A report cut before Y fails the value decode.
    EXPECT_FALSE(d.Unpack(report, 4, HidReportKind::Input, items.data(), items.size()));
}

// One 32-bit value (usage X) scaled from a logical to a physical range.
std::vector<uint8_t> ScaledValueDescriptor(int32_t logicalMin, int32_t logicalMax,
                                           int32_t physicalMin, int32_t physicalMax) {
    std::vector<uint8_t> bytes = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x30};
    for (auto [tag, value] : {std::pair<uint8_t, int32_t>{0x17, logicalMin},
                              {0x27, logicalMax},
                              {0x37, physicalMin},
                              {0x47, physicalMax}}) {
        // Each bound follows its tag as four little-endian bytes, so any int32, negatives
        // included, is stored in full.
        bytes.push_back(tag);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
    }
    bytes.insert(bytes.end(), {0x75, 0x20, 0x95, 0x01, 0x81, 0x02, 0xC0});
    return bytes;
}

TEST(HidReportDescriptor, PhysicalScalingOfExtremeValues) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t logicalMin, logicalMax, physicalMin, physicalMax;
        uint32_t raw;
        int32_t scaled;
    } cases[] = {
        // Full ranges: the product of the spans does not fit 64 bits.
        {kMin, kMax, kMin, kMax, 0x7FFFFFFF, kMax},
        {kMin, kMax, kMin, kMax, 0x80000000, kMin},
        {kMin, kMax, kMin, kMax, 0xFFFFFFFF, -1},
        {kMin, kMax, kMin, kMax, 0, 0},
        {kMin, kMax, 0, 1000, 0x7FFFFFFF, 1000},
        // Negative values of a signed range scale as negative values.
        {-100, 100, -1000, 1000, 0xFFFFFFF6, -100},
        // Values outside the logical range scale beyond 32 bits: held.
        {0, 1, 0, 1000, 1, 1000},
        {0, 1, 0, 1000, 0xFFFFFFFF, kMax},
        {-1, 1, kMin, kMax, 0x80000000, kMin},
    };
    // Worked case: for -100..100 to -1000..1000, raw 0xFFFFFFF6 is -10 as signed 32 bits and
    // scales by 10 to -100. With logical 0..1 and raw 0xFFFFFFFF, the expected kMax shows the raw
    // value is taken as 4294967295; its scaled value lies far beyond 32 bits and is held at the
    // top. With -1..1, raw 0x80000000 is the int32 minimum and is held at kMin.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.logicalMin << ".." << c.logicalMax << " -> " << c.physicalMin << ".."
                     << c.physicalMax << " raw " << c.raw);
        HidReportDescriptor d;
        ASSERT_TRUE(d.Parse(
            ScaledValueDescriptor(c.logicalMin, c.logicalMax, c.physicalMin, c.physicalMax)))
            << d.Error();
        auto items = d.BuildDataItems(1, HidReportKind::Input);
        ASSERT_EQ(items.size(), 1u);
        // Byte 0 is the id byte, 0 here because this descriptor has no report ids, followed by raw
        // in little-endian order.
        const uint8_t report[] = {0, static_cast<uint8_t>(c.raw), static_cast<uint8_t>(c.raw >> 8),
                                  static_cast<uint8_t>(c.raw >> 16),
                                  static_cast<uint8_t>(c.raw >> 24)};
        ASSERT_TRUE(
            d.Unpack(report, sizeof report, HidReportKind::Input, items.data(), items.size()));
        EXPECT_EQ(items[0].rawValue, c.raw);
        EXPECT_EQ(items[0].scaledValue, c.scaled);
    }
}

TEST(HidReportDescriptor, ArrayIndexesBelowZeroWhenTheLogicalMinimumIsNegative) {
    // Buttons 1 to 4 as an 8-bit array with logical values -1 to 2.
    const std::vector<uint8_t> bytes = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x05, 0x09,
                                        0x19, 0x01, 0x29, 0x04, 0x15, 0xFF, 0x25, 0x02,
                                        0x75, 0x08, 0x95, 0x01, 0x81, 0x00, 0xC0};
    HidReportDescriptor d;
    ASSERT_TRUE(d.Parse(bytes)) << d.Error();
    auto items = d.BuildDataItems(1, HidReportKind::Input);
    ASSERT_EQ(items.size(), 1u);
    // The usage is 1 plus the value's distance from the logical minimum -1. So 0xFF (-1) gives 1,
    // 0 gives 2 and 2 gives 4, while 3 and 0xFE (-2) fall outside -1..2 and give 0.
    for (auto [value, usage] :
         {std::pair<uint8_t, uint16_t>{0xFF, 1}, {0x00, 2}, {0x02, 4}, {0x03, 0}, {0xFE, 0}}) {
        const uint8_t report[] = {0, value};
        d.Unpack(report, sizeof report, HidReportKind::Input, items.data(), items.size());
        EXPECT_EQ(items[0].usages[0], usage) << int(value);
    }
}

TEST(HidReportDescriptor, NoReportIdsSingleCollection) {
    HidReportDescriptor d;
    ASSERT_TRUE(d.Parse(kHeadsetDescriptor)) << d.Error();
    EXPECT_FALSE(d.UsesReportIds());
    ASSERT_EQ(d.Collections().size(), 1u);
    HidCaps caps = d.Caps(1);
    EXPECT_EQ(caps.inputReportByteLength, 2);   // id byte 0 + one data byte
    EXPECT_EQ(caps.outputReportByteLength, 17); // id byte 0 + 16 data bytes
    auto items = d.BuildDataItems(1, HidReportKind::Input);
    ASSERT_EQ(items.size(), 2u); // one cap per listed usage
    // Id byte 0, then 0x02, whose only set bit is the second, so only the second listed usage,
    // 0xEA, appears.
    const uint8_t report[] = {0, 0x02};
    d.Unpack(report, sizeof report, HidReportKind::Input, items.data(), items.size());
    EXPECT_EQ(items[0].usages[0], 0); // 0xE9 not pressed
    EXPECT_EQ(items[1].usages[0], 0xEA);
}

TEST(HidReportDescriptor, MalformedDescriptorsAreRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"truncated item", {0x05, 0x01, 0x09}},
        {"truncated 4-byte item", {0x07, 0x01, 0x02}},
        {"collection not closed", {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01}},
        {"end without collection", {0xC0}},
        {"report id 0", {0xA1, 0x01, 0x85, 0x00, 0xC0}},
        {"pop without push", {0xB4}},
        {"huge report", {0xA1, 0x01, 0x75, 0x08, 0x97, 0xFF, 0xFF, 0x00, 0x00, 0x81, 0x02, 0xC0}},
        {"wide data field", {0xA1, 0x01, 0x75, 0x40, 0x95, 0x01, 0x81, 0x02, 0xC0}},
        {"truncated long item", {0xFE, 0x10, 0x00, 0x01}},
    };
    for (const Case& c : cases) {
        HidReportDescriptor d;
        // Each refusal must also leave an error text and no collections behind.
        EXPECT_FALSE(d.Parse(c.bytes)) << c.what;
        EXPECT_FALSE(d.Error().empty()) << c.what;
        EXPECT_TRUE(d.Collections().empty()) << c.what;
    }
    // Nesting beyond the limit.
    std::vector<uint8_t> deep;
    // The loop runs kMaxDepth + 1 times, one collection opening more than the limit.
    for (size_t i = 0; i <= HidReportDescriptor::kMaxDepth; ++i) {
        deep.push_back(0xA1);
        deep.push_back(0x00);
    }
    HidReportDescriptor d;
    EXPECT_FALSE(d.Parse(deep));
}

TEST(HidReportDescriptor, HugeFieldsBuildBoundedItems) {
    // 65280 two-bit values over a usage range of 65536, and 65280 one-bit buttons.
    const std::vector<uint8_t> bytes = {0xA1, 0x01, 0x19, 0x00, 0x2A, 0xFF, 0xFF, 0x75, 0x02,
                                        0x96, 0x00, 0xFF, 0x81, 0x02, 0x85, 0x02, 0x19, 0x00,
                                        0x2A, 0xFF, 0xFF, 0x75, 0x01, 0x81, 0x02, 0xC0};
    HidReportDescriptor d;
    ASSERT_TRUE(d.Parse(bytes)) << d.Error();
    auto items = d.BuildDataItems(1, HidReportKind::Input);
    // Both limits must hold however large the field counts in the descriptor are.
    EXPECT_LE(items.size(), HidReportDescriptor::kMaxDataItems);
    for (const HidDataItem& item : items)
        EXPECT_LE(item.usages.size(), HidReportDescriptor::kMaxUsageListLength);
}

// Random and mutated descriptors never crash the parser or the decoder (the
// sanitizer build turns any stray access into a failure).
TEST(HidReportDescriptor, GarbageNeverCrashes) {
    // The fixed seed makes a failing round reproduce on every run.
    std::mt19937 random(1234);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = kDeviceDescriptor;
        // Even rounds use up to 199 fully random bytes. Odd rounds change four bytes of the real
        // descriptor, then cut it to a random length.
        if (round % 2 == 0) {
            bytes.resize(random() % 200);
            for (uint8_t& b : bytes)
                b = static_cast<uint8_t>(random());
        } else {
            for (int flips = 0; flips < 4; ++flips)
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            bytes.resize(random() % (bytes.size() + 1));
        }
        HidReportDescriptor d;
        if (!d.Parse(bytes))
            continue;
        // Reports of 1 to 80 random bytes, often shorter or longer than the descriptor's fields
        // expect.
        std::vector<uint8_t> report(1 + random() % 80);
        for (uint8_t& b : report)
            b = static_cast<uint8_t>(random());
        // Only descriptors that parsed reach this point, and each collection and report kind is
        // built and decoded against the same random report.
        for (uint16_t c = 1; c <= d.Collections().size(); ++c) {
            for (int kind = 0; kind < kHidReportKinds; ++kind) {
                auto items = d.BuildDataItems(c, static_cast<HidReportKind>(kind));
                CHidChannel::UnpackReport(report.data(), report.size(),
                                          static_cast<HidReportKind>(kind), items.data(),
                                          items.size(), d);
            }
        }
    }
}

} // namespace
} // namespace zorvek::link
