#pragma once

#include <cstdint>
#include <vector>

// The answer to the device query of the session-bus interface (1024 bytes as
// 256 32-bit values): four constant values 2, 3, 0, 2, the number of rows,
// then vendor id, product id and kind per row, the rest zero.
namespace zorvek::bus {

struct DeviceQueryRow {
    uint32_t vendorId = 0;
    uint32_t productId = 0;
    uint32_t kind = 0;
};

// Builds the block from the device-page rows. Rows beyond the block's room
// (83) are left out and not counted.
std::vector<uint32_t> BuildDeviceQueryBlock(const std::vector<DeviceQueryRow>& rows);

} // namespace zorvek::bus
