#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zorvek::lighting {

// Turns captured sound (interleaved signed 16-bit samples, channels left
// interleaved) into magnitude spectra. Samples are collected across packets
// until 1024 values are there; each full block of 1024 values gives one
// spectrum of 500 bins (bin 0 always 0), on the scale 0 to 8192. The
// transform is an in-place radix-2 FFT (decimation in time, inputs in
// bit-reversed order) whose twiddle factors come from a trigonometric
// recurrence (two sines per stage), no window function. The recurrence runs
// once, when the analyser is made, and its values are kept per stage: each
// transform uses exactly the factors the recurrence gives.
//
// Every buffer is a member: adding packets allocates nothing. One thread at
// a time.
class CFrequencyAnalyser {
public:
    static constexpr int kPoints = 1024;
    static constexpr int kBins = 500;
    static constexpr int32_t kMaxMagnitude = 8192;
    using Spectrum = std::array<int32_t, kBins>;

    // Receives each spectrum as it is computed.
    class ISink {
    public:
        virtual ~ISink() = default;
        virtual void OnSpectrum(const Spectrum& spectrum) = 0;
    };

    // Adds the samples of one packet of byteCount bytes (a trailing odd byte
    // is not a sample and is left out). Each time 1024 values have been
    // collected a spectrum goes to sink; values left over wait for the next
    // packet. Returns how many spectra were made. A null packet adds nothing.
    int AddPacket(const uint8_t* bytes, std::size_t byteCount, ISink& sink);
    // Forgets the values collected so far (a new stream begins).
    void Reset() { m_collected = 0; }
    int Collected() const { return m_collected; }

    CFrequencyAnalyser();

    // The transform's butterflies (re, im, twiddle re, twiddle im): two
    // lanes, or four where the processor has AVX2; the same bits either way.
    using CombineFn = void (*)(double*, double*, const double*, const double*);

    // The spectrum of exactly 1024 values, computed in this object's buffers.
    const Spectrum& Compute(const int16_t* values);

private:
    void Transform();

    std::array<int16_t, kPoints> m_block{};
    int m_collected = 0;
    // Real and imaginary parts.
    std::array<double, kPoints> m_re{};
    std::array<double, kPoints> m_im{};
    // The twiddle factors of block sizes 4 to 1024, block after block (the
    // block of size b at offset b/2 - 2, b/2 factors each).
    std::array<double, kPoints> m_twiddleRe{};
    std::array<double, kPoints> m_twiddleIm{};
    Spectrum m_spectrum{};
    CombineFn m_combine;
};

} // namespace zorvek::lighting
