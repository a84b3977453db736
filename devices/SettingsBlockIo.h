#pragma once

#include "devices/ConfigExchange.h"

#include <cstdint>
#include <span>

// Reading and writing a device's settings blocks, one per on-device profile
// at profile × stride of the settings memory.
namespace zorvek::settings {

// Reads the active on-device profile (one byte at offset 0), then its block
// at active × stride into block, outside a configuration exchange. False
// (block and active untouched) when a read fails.
bool ReadActiveBlock(ConfigExchange& exchange, uint32_t stride, std::span<uint8_t> block,
                     uint8_t& active);

// Writes block at profile × stride in one configuration exchange. A device
// the receiver is asked for (ConfigExchange::Receiver::Ask) is asked for
// before each step: CMD_BEGIN, the write and CMD_END. Returns the exchange's
// result.
int WriteBlock(link::CDeviceLink& link, int profile, uint32_t stride,
               std::span<const uint8_t> block, ConfigExchange::Receiver receiver);

} // namespace zorvek::settings
