/*
 * Keeps the previous spectrum, turns each new one into per-bin absolute changes (flux), and folds
 * that flux into the band arrays of whichever families are connected. Both frame counters advance
 * on every spectrum but reset only when their family is connected and due, so a family that
 * connects after three or more spectra is due at once.
 */
#include "lighting/music/CMusicBands.h"

#include <algorithm>
#include <limits>

namespace zorvek::lighting {

namespace {

constexpr int kBinsPerBand = 5;
constexpr int kSummedBins = 4;
// Counters above this one make the bands due.
constexpr uint32_t kFramesPerDelivery = 2;

} // namespace

CMusicBands::Due CMusicBands::AddSpectrum(std::span<const int32_t> values, bool keyboards,
                                          bool mice) {
    ++m_keyboardFrames;
    ++m_mouseFrames;
    const std::size_t given = std::min<std::size_t>(values.size(), kBins);
    for (std::size_t i = 0; i < kBins; ++i) {
        int32_t value = i < given ? values[i] : 0;
        // int64 keeps the difference exact: INT32_MAX minus INT32_MIN is 4294967295, which still
        // fits uint32.
        int64_t change = int64_t{value} - m_previous[i];
        m_flux[i] = static_cast<uint32_t>(
            std::min<int64_t>(change < 0 ? -change : change, std::numeric_limits<uint32_t>::max()));
        m_previous[i] = value;
    }
    Due due;
    if (keyboards) {
        UpdateBands(m_keyboard);
        if (m_keyboardFrames > kFramesPerDelivery) {
            m_keyboardFrames = 0;
            due.keyboards = true;
        }
    }
    if (mice) {
        UpdateBands(m_mouse);
        if (m_mouseFrames > kFramesPerDelivery) {
            m_mouseFrames = 0;
            due.mice = true;
        }
    }
    return due;
}

template <std::size_t N>
void CMusicBands::UpdateBands(std::array<uint32_t, N>& bands) const {
    for (std::size_t k = 0; k < N; ++k) {
        uint64_t sum = 0;
        for (int b = 0; b < kSummedBins; ++b)
            sum += m_flux[kBinsPerBand * k + b];
        // With a steady sum s the value settles at s/3: m = 100 and s = 300 give (100 + 300) / 4 =
        // 100.
        uint64_t moved = (uint64_t{bands[k]} + sum) / 4;
        bands[k] =
            static_cast<uint32_t>(std::min<uint64_t>(moved, std::numeric_limits<uint32_t>::max()));
    }
}

} // namespace zorvek::lighting
