#include "lighting/music/CMusicBands.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace zorvek::lighting {
namespace {

std::vector<int32_t> Spectrum(std::initializer_list<std::pair<int, int32_t>> bins) {
    std::vector<int32_t> s(CMusicBands::kBins, 0);
    for (auto [bin, value] : bins)
        s[static_cast<size_t>(bin)] = value;
    return s;
}

TEST(MusicBands, FluxSummedOverFourBinsOfFive) {
    // Bins 5k to 5k+3 count for band k; 5k+4 is left out. One spectrum
    // from silence: the flux is the spectrum, the band a quarter of its sum.
    struct Case {
        std::vector<int32_t> spectrum;
        int band;
        uint32_t value;
    };
    const Case cases[] = {
        {Spectrum({{0, 400}, {1, 400}, {2, 400}, {3, 400}}), 0, 400},
        {Spectrum({{4, 4000}}), 0, 0}, // the fifth bin of band 0
        {Spectrum({{5, 4000}}), 1, 1000},
        {Spectrum({{120, 8192}, {123, 8192}}), 24, 4096},
        {Spectrum({{124, 8192}, {125, 8192}}), 24, 0}, // beyond the last band
        {Spectrum({{47, 10}, {48, 30}}), 9, 10},
    };
    for (const Case& c : cases) {
        CMusicBands bands;
        bands.AddSpectrum(c.spectrum, true, true);
        EXPECT_EQ(bands.KeyboardBands()[static_cast<size_t>(c.band)], c.value) << c.band;
        if (c.band < CMusicBands::kMouseBands) {
            EXPECT_EQ(bands.MouseBands()[static_cast<size_t>(c.band)], c.value) << c.band;
        }
    }
}

TEST(MusicBands, SilenceAndASteadyToneDecayToZero) {
    // A steady tone stops changing after its first spectrum: its flux is 0
    // from then on and the band falls by a quarter per spectrum, as silence
    // after it does (the flux of the tone's end counts once).
    CMusicBands bands;
    const std::vector<int32_t> tone = Spectrum({{10, 4000}, {11, 4000}});
    const uint32_t steady[] = {2000, 500, 125, 31, 7, 1, 0, 0};
    for (uint32_t want : steady) {
        bands.AddSpectrum(tone, true, false);
        EXPECT_EQ(bands.KeyboardBands()[2], want);
    }
    bands.AddSpectrum({}, true, false); // the tone ends: its flux once
    EXPECT_EQ(bands.KeyboardBands()[2], 2000u);
    const uint32_t silent[] = {500, 125, 31, 7, 1, 0};
    for (uint32_t want : silent) {
        bands.AddSpectrum({}, true, false);
        EXPECT_EQ(bands.KeyboardBands()[2], want);
    }
}

TEST(MusicBands, BandsAreDueEveryThirdSpectrumAndUpdatedOncePerSpectrum) {
    CMusicBands bands;
    // Without a device of the family its bands stay, its counter runs on.
    EXPECT_FALSE(bands.AddSpectrum(Spectrum({{0, 800}}), false, false).keyboards);
    EXPECT_EQ(bands.KeyboardBands()[0], 0u);
    EXPECT_FALSE(bands.AddSpectrum(Spectrum({{0, 0}}), true, false).keyboards);
    EXPECT_EQ(bands.KeyboardBands()[0], 200u); // once: (0 + 800) / 4
    CMusicBands::Due due = bands.AddSpectrum(Spectrum({{0, 800}}), true, true);
    EXPECT_TRUE(due.keyboards);
    EXPECT_TRUE(due.mice);
    EXPECT_EQ(bands.KeyboardBands()[0], 250u); // (200 + 800) / 4
    EXPECT_EQ(bands.MouseBands()[0], 200u);
    EXPECT_EQ(bands.KeyboardCounter(), 0u);
    for (int i = 1; i <= 2; ++i)
        EXPECT_FALSE(bands.AddSpectrum({}, true, true).keyboards) << i;
    EXPECT_TRUE(bands.AddSpectrum({}, true, true).keyboards);
}

TEST(MusicBands, ShortSpectraAreZeroFilledLongOnesCutAndExtremesHeld) {
    CMusicBands bands;
    std::vector<int32_t> longer(600, 1 << 30); // bins beyond 500 are not read
    longer[0] = longer[1] = 40;
    std::fill(longer.begin() + 2, longer.begin() + 500, 0);
    bands.AddSpectrum(longer, true, true);
    EXPECT_EQ(bands.KeyboardBands()[0], 20u);
    bands.AddSpectrum(std::vector<int32_t>{8}, true, true); // bin 1 falls back to 0
    EXPECT_EQ(bands.KeyboardBands()[0], 23u);               // (20 + 32 + 40) / 4

    // Values no capture makes (another program may send any) neither wrap
    // nor overflow: the flux of INT32_MIN to INT32_MAX is 2^32 - 1, and a
    // band held there stops at the largest value.
    CMusicBands extreme;
    extreme.AddSpectrum(Spectrum({{0, INT32_MIN}, {1, INT32_MIN}}), true, false);
    extreme.AddSpectrum(Spectrum({{0, INT32_MAX}, {1, INT32_MAX}}), true, false);
    EXPECT_EQ(extreme.KeyboardBands()[0], 2415919103u); // (2^30 + 2 (2^32 - 1)) / 4
    for (int i = 0; i < 40; ++i)
        extreme.AddSpectrum(Spectrum({{0, i % 2 ? INT32_MAX : INT32_MIN},
                                      {1, i % 2 ? INT32_MAX : INT32_MIN},
                                      {2, i % 2 ? INT32_MAX : INT32_MIN},
                                      {3, i % 2 ? INT32_MAX : INT32_MIN}}),
                            true, false);
    EXPECT_EQ(extreme.KeyboardBands()[0], UINT32_MAX);
}

} // namespace
} // namespace zorvek::lighting
