// The spectrum of captured sound against a plain reference transform, the
// collecting of packets, and that adding packets allocates nothing (this
// binary counts the allocations of the global operator new).
#include "lighting/music/CFrequencyAnalyser.h"
#include "tests/AllocationCounter.h"

#include <atomic>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iomanip>
#include <new>
#include <string>
#include <vector>

using zorvek::test::g_allocations;
// Counting is on while it is set.
inline auto& g_counting = zorvek::test::g_countAllocations;

namespace zorvek::lighting {
namespace {

using Block = std::vector<int16_t>;
constexpr int kN = CFrequencyAnalyser::kPoints;

// The same transform written plainly: a recursive radix-2 split into even
// and odd values, every twiddle factor e^(i m theta) computed on its own in
// long double (no recurrence, no bit reversal, no buffers shared), theta =
// 6.2831852 / block size as the program has it; then sqrt(|X_k|^2 / 1024).
using Complex = std::complex<long double>;

std::vector<Complex> Split(const std::vector<Complex>& x) {
    const size_t n = x.size();
    if (n == 1)
        return x;
    std::vector<Complex> even(n / 2), odd(n / 2);
    for (size_t i = 0; i < n / 2; ++i) {
        even[i] = x[2 * i];
        odd[i] = x[2 * i + 1];
    }
    std::vector<Complex> e = Split(even), o = Split(odd), out(n);
    const long double theta = 6.2831852L / static_cast<long double>(n);
    for (size_t m = 0; m < n / 2; ++m) {
        Complex t = std::polar(1.0L, theta * static_cast<long double>(m)) * o[m];
        out[m] = e[m] + t;
        out[m + n / 2] = e[m] - t;
    }
    return out;
}

std::vector<long double> Reference(const Block& x) {
    std::vector<Complex> in(x.begin(), x.end());
    std::vector<Complex> spectrum = Split(in);
    std::vector<long double> out(CFrequencyAnalyser::kBins, 0.0L);
    for (size_t k = 1; k < out.size(); ++k)
        out[k] = std::sqrt(std::norm(spectrum[k]) / kN);
    return out;
}

// A fixed pseudo-random sequence (the same on every machine).
Block Noise(int amplitude) {
    Block b(kN);
    uint32_t s = 12345;
    for (auto& v : b) {
        s = s * 1103515245u + 12345u;
        v = static_cast<int16_t>(static_cast<int>((s >> 16) % (2 * amplitude + 1)) - amplitude);
    }
    return b;
}

// Interleaved stereo: a tone in each channel (cycles per 512 frames).
Block Stereo(double left, double right, double amplitude) {
    Block b(kN);
    for (int i = 0; i < kN / 2; ++i) {
        b[2 * static_cast<size_t>(i)] =
            static_cast<int16_t>(std::lround(amplitude * std::sin(6.283185307 * left * i / 512)));
        b[2 * static_cast<size_t>(i) + 1] =
            static_cast<int16_t>(std::lround(amplitude * std::cos(6.283185307 * right * i / 512)));
    }
    return b;
}

// A drum-like hit: a decaying low thump with a burst of noise.
Block Drum() {
    Block noise = Noise(6000);
    Block b(kN);
    for (int i = 0; i < kN; ++i) {
        double decay = std::exp(-i / 150.0);
        double v = decay * (20000 * std::sin(6.283185307 * 60 * i / 44100.0) +
                            noise[static_cast<size_t>(i)] * std::exp(-i / 40.0));
        b[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(v));
    }
    return b;
}

TEST(FrequencyAnalyser, EveryBinMatchesTheReferenceTransform) {
    struct Case {
        std::string name;
        Block block;
    };
    Block square(kN);
    for (int i = 0; i < kN; ++i)
        square[static_cast<size_t>(i)] = (i / 16) % 2 ? 32767 : -32768;
    const Case cases[] = {
        {"silence", Block(kN, 0)},
        {"noise", Noise(3000)},
        {"stereo tones", Stereo(7, 45.5, 12000)},
        {"full-scale square (clamps)", square},
        {"drum", Drum()},
    };
    CFrequencyAnalyser analyser;
    for (const Case& c : cases) {
        const CFrequencyAnalyser::Spectrum& got = analyser.Compute(c.block.data());
        std::vector<long double> want = Reference(c.block);
        EXPECT_EQ(got[0], 0) << c.name;
        int compared = 0;
        for (size_t k = 1; k < want.size(); ++k) {
            long double whole = std::floor(want[k]);
            // A value a hair from a whole number could truncate either way
            // (0 itself, as in silence, is exact).
            if (want[k] != 0 && (want[k] - whole < 1e-6L || whole + 1 - want[k] < 1e-6L))
                continue;
            int32_t expected = want[k] >= 8192 ? 8192 : static_cast<int32_t>(whole);
            EXPECT_EQ(got[k], expected)
                << c.name << ", bin " << k << ": " << std::setprecision(20) << want[k];
            ++compared;
        }
        EXPECT_GT(compared, 490) << c.name;
    }
}

TEST(FrequencyAnalyser, KnownValuesAndOffsets) {
    CFrequencyAnalyser analyser;
    // An impulse of 3200 has |X_k| = 3200 in every bin: sqrt(3200^2 / 1024) = 100.
    Block impulse(kN, 0);
    impulse[0] = 3200;
    const CFrequencyAnalyser::Spectrum spectrum = analyser.Compute(impulse.data());
    for (int k = 1; k < CFrequencyAnalyser::kBins; ++k)
        ASSERT_EQ(spectrum[static_cast<size_t>(k)], 100) << k;

    // A constant offset changes only bin 0, which is never used.
    Block tone = Stereo(12, 12, 8000);
    const CFrequencyAnalyser::Spectrum plain = analyser.Compute(tone.data());
    for (auto& v : tone)
        v = static_cast<int16_t>(v + 5000);
    EXPECT_EQ(analyser.Compute(tone.data()), plain);
    // The tone's energy is in its bin (12 cycles per 512 interleaved frames).
    EXPECT_GT(plain[12], 1000);
    EXPECT_LT(plain[40], 10);
}

TEST(FrequencyAnalyser, PacketsAreCollectedIntoBlocksOf1024Values) {
    struct Sink : CFrequencyAnalyser::ISink {
        std::vector<CFrequencyAnalyser::Spectrum> spectra;
        void OnSpectrum(const CFrequencyAnalyser::Spectrum& s) override { spectra.push_back(s); }
    };
    Block two = Noise(9000);
    Block second = Drum();
    two.insert(two.end(), second.begin(), second.end());
    CFrequencyAnalyser reference;
    const CFrequencyAnalyser::Spectrum first = reference.Compute(two.data());
    const CFrequencyAnalyser::Spectrum next = reference.Compute(two.data() + kN);
    const auto* bytes = reinterpret_cast<const uint8_t*>(two.data());

    // Short packets (an odd byte count leaves its last byte out) make up
    // the blocks in order; the values over a block wait for the next packet.
    CFrequencyAnalyser analyser;
    Sink sink;
    EXPECT_EQ(analyser.AddPacket(bytes, 701, sink), 0); // 350 values
    EXPECT_EQ(analyser.Collected(), 350);
    EXPECT_EQ(analyser.AddPacket(bytes + 700, 2 * 1000, sink), 1);
    EXPECT_EQ(analyser.Collected(), 326);
    EXPECT_EQ(analyser.AddPacket(bytes + 2700, 2 * 698, sink), 1);
    EXPECT_EQ(analyser.Collected(), 0);
    EXPECT_EQ(analyser.AddPacket(nullptr, 4096, sink), 0);
    ASSERT_EQ(sink.spectra.size(), 2u);
    EXPECT_EQ(sink.spectra[0], first);
    EXPECT_EQ(sink.spectra[1], next);

    // A long packet gives a spectrum per full block and keeps the rest.
    CFrequencyAnalyser whole;
    Sink all;
    EXPECT_EQ(whole.AddPacket(bytes, 2 * (2 * kN - 24), all), 1);
    EXPECT_EQ(whole.Collected(), kN - 24);
    whole.Reset();
    EXPECT_EQ(whole.AddPacket(bytes, 4 * kN, all), 2);
    EXPECT_EQ(all.spectra[2], next);
}

TEST(FrequencyAnalyser, AddingPacketsAllocatesNothing) {
    struct Sink : CFrequencyAnalyser::ISink {
        long sum = 0;
        void OnSpectrum(const CFrequencyAnalyser::Spectrum& s) override { sum += s[7]; }
    } sink;
    Block noise = Noise(20000);
    CFrequencyAnalyser analyser;
    g_allocations = 0;
    g_counting = true;
    int made = 0;
    for (int i = 0; i < 200; ++i)
        made += analyser.AddPacket(reinterpret_cast<const uint8_t*>(noise.data()), 1764, sink);
    g_counting = false;
    EXPECT_EQ(made, 200 * 882 / kN);
    EXPECT_GT(sink.sum, 0);
    EXPECT_EQ(g_allocations.load(), 0);
}

} // namespace
} // namespace zorvek::lighting
