// One 1024-point spectrum of the music lighting: the program's transform
// (collecting a 10 ms packet included) and, on the same input in the same
// run, FFTW's real-input transform with the same magnitude step.
#include "lighting/music/CFrequencyAnalyser.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <vector>
#if ZORVEK_HAVE_FFTW
#include <fftw3.h>
#endif

namespace {

using zorvek::lighting::CFrequencyAnalyser;

// Music-like input: a few tones and some noise, interleaved stereo.
std::vector<int16_t> Input() {
    std::vector<int16_t> v(CFrequencyAnalyser::kPoints);
    uint32_t s = 1;
    for (size_t i = 0; i < v.size(); ++i) {
        s = s * 1664525u + 1013904223u;
        double t = static_cast<double>(i / 2) / 44100.0;
        double x = 9000 * std::sin(6.2831853 * 220 * t) + 4000 * std::sin(6.2831853 * 1760 * t) +
                   static_cast<double>(s >> 20) - 2048;
        v[i] = static_cast<int16_t>(x);
    }
    return v;
}

void ProgramTransform(benchmark::State& state) {
    const std::vector<int16_t> input = Input();
    CFrequencyAnalyser analyser;
    for (auto _ : state) {
        const CFrequencyAnalyser::Spectrum& s = analyser.Compute(input.data());
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(ProgramTransform);

// A 10 ms packet of 44.1 kHz stereo (882 values) collected, a spectrum on
// average 0.86 times per packet.
void ProgramPacket(benchmark::State& state) {
    const std::vector<int16_t> input = Input();
    struct Sink : CFrequencyAnalyser::ISink {
        int32_t last = 0;
        void OnSpectrum(const CFrequencyAnalyser::Spectrum& s) override { last = s[9]; }
    } sink;
    CFrequencyAnalyser analyser;
    for (auto _ : state) {
        analyser.AddPacket(reinterpret_cast<const uint8_t*>(input.data()), 1764, sink);
        benchmark::DoNotOptimize(sink.last);
    }
}
BENCHMARK(ProgramPacket);

#if ZORVEK_HAVE_FFTW
void Fftw(benchmark::State& state) {
    const std::vector<int16_t> input = Input();
    constexpr int n = CFrequencyAnalyser::kPoints;
    double* in = fftw_alloc_real(n);
    fftw_complex* out = fftw_alloc_complex(n / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
    CFrequencyAnalyser::Spectrum spectrum{};
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            in[i] = input[static_cast<size_t>(i)];
        fftw_execute(plan);
        for (int k = 1; k < CFrequencyAnalyser::kBins; ++k) {
            double m = std::sqrt((out[k][0] * out[k][0] + out[k][1] * out[k][1]) / n);
            spectrum[static_cast<size_t>(k)] = m >= 8192 ? 8192 : static_cast<int32_t>(m);
        }
        benchmark::DoNotOptimize(spectrum.data());
    }
    fftw_destroy_plan(plan);
    fftw_free(out);
    fftw_free(in);
}
BENCHMARK(Fftw);
#endif

} // namespace

BENCHMARK_MAIN();
