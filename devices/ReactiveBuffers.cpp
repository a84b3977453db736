/*
 * Holds the per-key decay tables for the reactive buffers. Trigger lights keys from the ring,
 * RotateRing shifts the ring, and Decay lowers one key through its style's band table.
 */
#include "devices/ReactiveBuffers.h"

#include <algorithm>

namespace zorvek {
namespace {

// Decay steps by intensity band, from the top band (144 and more) down to
// the band 1..16; an intensity of 0 stays.
struct DecayBands {
    uint8_t steps[9];
};
// Bands are tried from the top, so a value takes the step of the first floor it reaches. Style 0
// at 150 drops 40 to 110, and style 29 at 20 drops 5 to 15.
constexpr uint8_t kBandFloors[9] = {144, 128, 112, 96, 80, 64, 32, 17, 1};
constexpr DecayBands kStyle0 = {{40, 40, 30, 30, 30, 30, 15, 8, 1}};
constexpr DecayBands kStyle29 = {{45, 40, 35, 30, 25, 20, 10, 5, 1}};
constexpr DecayBands kStyleOther = {{40, 40, 30, 30, 30, 30, 10, 8, 1}};

const DecayBands& BandsFor(int style) {
    if (style == 0)
        return kStyle0;
    if (style == 29)
        return kStyle29;
    return kStyleOther;
}

} // namespace

void ReactiveBuffers::Clear() {
    intensity.fill(0);
    ring.fill(0);
}

void ReactiveBuffers::Trigger() {
    for (int i = 0; i <= 8; ++i) {
        if (ring[i] != 0)
            intensity[i] = 255;
    }
}

void ReactiveBuffers::RotateRing(bool forward) {
    if (forward)
        std::rotate(ring.rbegin(), ring.rbegin() + 1, ring.rend());
    else
        std::rotate(ring.begin(), ring.begin() + 1, ring.end());
}

void ReactiveBuffers::Decay(int key, int style) {
    if (key < 0 || key >= kKeys)
        return;
    uint8_t& value = intensity[key];
    const DecayBands& bands = BandsFor(style);
    for (int band = 0; band < 9; ++band) {
        if (value >= kBandFloors[band]) {
            uint8_t step = bands.steps[band];
            // The subtraction stops at 0 instead of wrapping. A value of 0 matches no floor and
            // stays.
            value = value > step ? static_cast<uint8_t>(value - step) : 0;
            return;
        }
    }
}

} // namespace zorvek
