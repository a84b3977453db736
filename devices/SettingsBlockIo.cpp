/*
 * Reads the active profile's settings block inside the caller's exchange, and writes one block in
 * its own bracketed exchange.
 */
#include "devices/SettingsBlockIo.h"

#include <algorithm>
#include <vector>

namespace zorvek::settings {

bool ReadActiveBlock(ConfigExchange& exchange, uint32_t stride, std::span<uint8_t> block,
                     uint8_t& active) {
    uint8_t profile = 0;
    // Reading into a temporary leaves block untouched when the second read fails. The && skips the
    // second read when the first fails.
    std::vector<uint8_t> read(block.size());
    bool ok = exchange.Run([&](link::CDeviceLink& l) { return l.ReadParams(0, &profile, 1); }) &&
              exchange.Run([&](link::CDeviceLink& l) {
                  // Profile 2 with a stride of 64 reads from offset 128.
                  return l.ReadParams(profile * stride, read.data(), read.size());
              });
    if (!ok)
        return false;
    std::copy(read.begin(), read.end(), block.begin());
    active = profile;
    return true;
}

int WriteBlock(link::CDeviceLink& link, int profile, uint32_t stride,
               std::span<const uint8_t> block, ConfigExchange::Receiver receiver) {
    ConfigExchange exchange(link, ConfigExchange::Kind::Bracketed, receiver);
    if (exchange.StillReachable())
        exchange.Run([&](link::CDeviceLink& l) {
            return l.WriteParams(static_cast<uint32_t>(profile) * stride, block.data(),
                                 block.size());
        });
    // Close runs even when the write was skipped, and its result is returned.
    return exchange.Close(true);
}

} // namespace zorvek::settings
