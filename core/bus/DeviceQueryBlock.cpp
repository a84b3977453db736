/*
 * Lays out the fixed device-query block: a four-value head, a row count, then three values per
 * row.
 */
#include "core/bus/DeviceQueryBlock.h"

#include "core/bus/CAppBus.h"

namespace zorvek::bus {

namespace {
constexpr uint32_t kHead[] = {2, 3, 0, 2};
constexpr std::size_t kRowsAt = 5;
constexpr std::size_t kRowValues = 3;
} // namespace

std::vector<uint32_t> BuildDeviceQueryBlock(const std::vector<DeviceQueryRow>& rows) {
    std::vector<uint32_t> block(kDeviceQueryValues, 0);
    std::copy(std::begin(kHead), std::end(kHead), block.begin());
    // (256 - 5) / 3 = 83 rows fit; row 82 ends at index 253, so indices 254 and 255 stay zero.
    const std::size_t room = (kDeviceQueryValues - kRowsAt) / kRowValues;
    const std::size_t count = std::min(rows.size(), room);
    // The count stored is the one after clipping.
    block[kRowsAt - 1] = static_cast<uint32_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kRowsAt + i * kRowValues;
        block[at] = rows[i].vendorId;
        block[at + 1] = rows[i].productId;
        block[at + 2] = rows[i].kind;
    }
    return block;
}

} // namespace zorvek::bus
