/*
 * Tests BuildDeviceQueryBlock's fixed-size output. A five-value head carries the row count at
 * index 4. Three values follow per row, and every unused value is zero.
 */
#include "core/bus/DeviceQueryBlock.h"

#include "core/bus/CAppBus.h"

#include <gtest/gtest.h>

namespace zorvek::bus {
namespace {

TEST(DeviceQueryBlockTest, HeadCountRowsAndZeroRest) {
    const std::vector<uint32_t> block =
        BuildDeviceQueryBlock({{0x1a2b, 0x0101, 1}, {0x1a2b, 0x0202, 2}});
    ASSERT_EQ(block.size(), kDeviceQueryValues);
    const std::vector<uint32_t> head(block.begin(), block.begin() + 11);
    // Each row contributes vendor, product and kind in order, so two rows fill indices 5 to 10 and
    // index 11 onward stays zero.
    EXPECT_EQ(head, (std::vector<uint32_t>{2, 3, 0, 2, 2, 0x1a2b, 0x0101, 1, 0x1a2b, 0x0202, 2}));
    for (std::size_t i = 11; i < block.size(); ++i)
        ASSERT_EQ(block[i], 0u) << i;
}

TEST(DeviceQueryBlockTest, RowsBeyondTheBlockAreLeftOutAndNotCounted) {
    const std::vector<uint32_t> none = BuildDeviceQueryBlock({});
    EXPECT_EQ(none[4], 0u);

    std::vector<DeviceQueryRow> rows(90);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = {1, static_cast<uint32_t>(i + 1), 9};
    const std::vector<uint32_t> block = BuildDeviceQueryBlock(rows);
    ASSERT_EQ(block.size(), kDeviceQueryValues);
    // 90 rows are offered but only 83 fit. 83 rows of three after the five-value head use 254
    // values, and an 84th row would need 257. The count in index 4 reports the rows kept, not the
    // rows offered.
    EXPECT_EQ(block[4], 83u);
    EXPECT_EQ(block[5 + 82 * 3 + 1], 83u); // the last row that fits
    EXPECT_EQ(block[255], 0u);             // 5 + 83 * 3 = 254 values used
}

} // namespace
} // namespace zorvek::bus
