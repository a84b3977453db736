#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace zorvek::lighting {

// Turns consecutive spectra into the smoothed band values the keyboards and
// mice light by. Each spectrum is first replaced by its spectral flux (the
// absolute change of every bin against the previous spectrum); band k of
// the keyboards sums the flux of bins 5k to 5k+3 (bin 5k+4 is left out) and
// moves the band value a quarter of the way: m <- (m + sum) / 4. The 25
// keyboard bands and the 10 mouse bands keep their own values, each updated
// once per spectrum while a device of its family is connected, and each
// family is due for delivery on every third spectrum (a frame counter that
// is reset when the bands go out). Plain data, allocates nothing.
class CMusicBands {
public:
    static constexpr int kBins = 500;
    static constexpr int kKeyboardBands = 25;
    static constexpr int kMouseBands = 10;
    // The mice take the mouse bands from the second one on.
    static constexpr int kMouseFirstBand = 1;

    // What one spectrum gave: which families are due for their bands.
    struct Due {
        bool keyboards = false;
        bool mice = false;
    };

    // One spectrum of up to 500 values (missing values count as 0, further
    // values are not used). keyboards / mice: whether a device of the
    // family is connected (its bands are updated only then).
    Due AddSpectrum(std::span<const int32_t> values, bool keyboards, bool mice);

    const std::array<uint32_t, kKeyboardBands>& KeyboardBands() const { return m_keyboard; }
    const std::array<uint32_t, kMouseBands>& MouseBands() const { return m_mouse; }
    uint32_t KeyboardCounter() const { return m_keyboardFrames; }
    uint32_t MouseCounter() const { return m_mouseFrames; }

private:
    template <std::size_t N>
    void UpdateBands(std::array<uint32_t, N>& bands) const;

    std::array<int32_t, kBins> m_previous{};
    std::array<uint32_t, kBins> m_flux{};
    std::array<uint32_t, kKeyboardBands> m_keyboard{};
    std::array<uint32_t, kMouseBands> m_mouse{};
    uint32_t m_keyboardFrames = 0;
    uint32_t m_mouseFrames = 0;
};

} // namespace zorvek::lighting
