#pragma once

#include <cstdint>

namespace zorvek::lighting {

// What the synchronised lighting animates: the sync kind (0 breathing,
// 1 static, 2 flash, 3 spectrum, 4 off) and bytes 1 to 7 of the lighting
// state it was taken from.
struct SyncLightingState {
    uint8_t kind = 0;
    uint8_t brightness = 0; // step 0..4
    uint8_t speed = 0;      // step 0..4
    uint8_t direction = 0;  // 1: forward
    uint8_t multicolour = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const SyncLightingState&) const = default;
};

} // namespace zorvek::lighting
