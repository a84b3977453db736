#pragma once

#include <array>
#include <cstdint>

namespace zorvek {

// Per-key intensities and the ring of pattern bytes that the reactive
// lighting effects work on. Plain data; the owner serialises access.
class ReactiveBuffers {
public:
    static constexpr int kKeys = 170;
    static constexpr int kRing = 23;

    // Zeroes the intensities and the ring.
    void Clear();
    // For ring bytes 0..8 that are set, lights keys 0..8 at full intensity.
    void Trigger();
    // Rotates the ring by one place: forward moves byte 22 to 0.
    void RotateRing(bool forward);
    // Lowers one key's intensity by a step that depends on the intensity and
    // on the style; keys outside the array are ignored.
    void Decay(int key, int style);

    std::array<uint8_t, kKeys> intensity{};
    std::array<uint8_t, kRing> ring{};
};

} // namespace zorvek
