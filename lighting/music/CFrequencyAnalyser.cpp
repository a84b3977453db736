#include "lighting/music/CFrequencyAnalyser.h"

#include <cmath>
#include <cstring>

namespace zorvek::lighting {

namespace {

// The angle the stages divide; kept as the program has always used it, a
// hair below 2 pi (the magnitudes differ from an exact one far below 1).
constexpr double kTurn = 6.2831852;

// Index i's place in bit-reversed order (10 bits).
constexpr std::array<uint16_t, CFrequencyAnalyser::kPoints> kReversed = [] {
    std::array<uint16_t, CFrequencyAnalyser::kPoints> table{};
    for (unsigned i = 0; i < table.size(); ++i) {
        unsigned r = 0;
        for (unsigned b = 0, v = i; b < 10; ++b, v >>= 1)
            r = (r << 1) | (v & 1);
        table[i] = static_cast<uint16_t>(r);
    }
    return table;
}();

// Two or four doubles computed side by side (the compiler's vector
// extension). Each lane computes exactly what one pair of values would, so
// every width gives the same bits.
typedef double Pair __attribute__((vector_size(16)));
typedef double Quad __attribute__((vector_size(32)));

// One butterfly step of V's lanes: for each pair t = w x[j], x[i] = x[i] +
// t and, unless only the lower half is kept, x[j] = x[i] - t. Inlined, so
// that its vectors never cross a call.
template <typename V>
[[gnu::always_inline]] inline void Butterfly(const double* wr, const double* wi, double* ar,
                                             double* ai, double* br, double* bi, bool both) {
    V cr, ci, xr, xi, yr, yi;
    std::memcpy(&cr, wr, sizeof cr);
    std::memcpy(&ci, wi, sizeof ci);
    std::memcpy(&xr, br, sizeof xr);
    std::memcpy(&xi, bi, sizeof xi);
    std::memcpy(&yr, ar, sizeof yr);
    std::memcpy(&yi, ai, sizeof yi);
    V tr = cr * xr - ci * xi, ti = cr * xi + ci * xr;
    V ur = yr + tr, ui = yi + ti;
    if (both) {
        V lr = yr - tr, li = yi - ti;
        std::memcpy(br, &lr, sizeof lr);
        std::memcpy(bi, &li, sizeof li);
    }
    std::memcpy(ar, &ur, sizeof ur);
    std::memcpy(ai, &ui, sizeof ui);
}

// The butterflies of block sizes 4 to 1024 (the blocks of 2 are done), V's
// lanes at a time; the last block computes only the bins the spectrum keeps
// (0 to kBins - 1 of the lower half). A half block narrower than V (size 4
// with four lanes) goes two at a time.
template <typename V>
[[gnu::always_inline]] inline void Combine(double* re, double* im, const double* twiddleRe,
                                           const double* twiddleIm) {
    constexpr int kPoints = CFrequencyAnalyser::kPoints;
    constexpr int kLanes = static_cast<int>(sizeof(V) / sizeof(double));
    for (int block = 4; block <= kPoints; block *= 2) {
        const int span = block / 2;
        const double* wr = twiddleRe + span - 2;
        const double* wi = twiddleIm + span - 2;
        const bool last = block == kPoints;
        const int blockEnd = last ? span : kPoints;
        const int pairs = last ? CFrequencyAnalyser::kBins : span;
        for (int first = 0; first < blockEnd; first += block) {
            double* ar = re + first;
            double* ai = im + first;
            double* br = ar + span;
            double* bi = ai + span;
            if (span < kLanes) {
                for (int m = 0; m < span; m += 2)
                    Butterfly<Pair>(wr + m, wi + m, ar + m, ai + m, br + m, bi + m, true);
                continue;
            }
            for (int m = 0; m < pairs; m += kLanes)
                Butterfly<V>(wr + m, wi + m, ar + m, ai + m, br + m, bi + m, !last);
        }
    }
}

void CombinePairs(double* re, double* im, const double* twiddleRe, const double* twiddleIm) {
    Combine<Pair>(re, im, twiddleRe, twiddleIm);
}

#if defined(__x86_64__) && defined(__GNUC__)
// Four lanes where the processor has AVX2 (no FMA: a fused multiply-add
// would round differently from the two-lane code).
[[gnu::target("avx2")]] void CombineQuads(double* re, double* im, const double* twiddleRe,
                                          const double* twiddleIm) {
    Combine<Quad>(re, im, twiddleRe, twiddleIm);
}
#endif

CFrequencyAnalyser::CombineFn PickCombine() {
#if defined(__x86_64__) && defined(__GNUC__)
    if (__builtin_cpu_supports("avx2"))
        return &CombineQuads;
#endif
    return &CombinePairs;
}

} // namespace

int CFrequencyAnalyser::AddPacket(const uint8_t* bytes, std::size_t byteCount, ISink& sink) {
    if (!bytes)
        return 0;
    std::size_t values = byteCount / 2;
    int made = 0;
    for (std::size_t i = 0; i < values;) {
        std::size_t take = std::min<std::size_t>(values - i, kPoints - m_collected);
        std::memcpy(m_block.data() + m_collected, bytes + 2 * i, take * 2);
        m_collected += static_cast<int>(take);
        i += take;
        if (m_collected == kPoints) {
            m_collected = 0;
            sink.OnSpectrum(Compute(m_block.data()));
            ++made;
        }
    }
    return made;
}

// The factors w of each block size: w starts at 1 and turns by
// e^(i theta), theta = 6.2831852 / block size, through the recurrence
// w <- w - (2 sin^2(theta/2) w - sin(theta) i w).
CFrequencyAnalyser::CFrequencyAnalyser() : m_combine(PickCombine()) {
    for (int block = 4; block <= kPoints; block *= 2) {
        const double theta = kTurn / block;
        const double half = std::sin(0.5 * theta);
        const double wpr = -2.0 * half * half;
        const double wpi = std::sin(theta);
        double wr = 1.0;
        double wi = 0.0;
        const int offset = block / 2 - 2;
        for (int m = 0; m < block / 2; ++m) {
            m_twiddleRe[static_cast<std::size_t>(offset + m)] = wr;
            m_twiddleIm[static_cast<std::size_t>(offset + m)] = wi;
            double old = wr;
            wr = wr + wr * wpr - wi * wpi;
            wi = wi + wi * wpr + old * wpi;
        }
    }
}

const CFrequencyAnalyser::Spectrum& CFrequencyAnalyser::Compute(const int16_t* values) {
    // Bit-reversed order; the imaginary parts are 0 (set by the first stage).
    for (unsigned i = 0; i < kPoints; ++i)
        m_re[kReversed[i]] = values[i];
    Transform();
    m_spectrum[0] = 0;
    for (int k = 1; k < kBins; ++k) {
        double re = m_re[static_cast<std::size_t>(k)];
        double im = m_im[static_cast<std::size_t>(k)];
        double magnitude = std::sqrt((re * re + im * im) / kPoints);
        m_spectrum[static_cast<std::size_t>(k)] =
            magnitude >= kMaxMagnitude ? kMaxMagnitude : static_cast<int32_t>(magnitude);
    }
    return m_spectrum;
}

// Combines pairs for block sizes 2, 4, ..., 1024: for each pair (i, j = i +
// half the block) t = w x[j], x[j] = x[i] - t, x[i] = x[i] + t. Blocks of 2
// use w = 1 on real values alone.
void CFrequencyAnalyser::Transform() {
    double* re = m_re.data();
    double* im = m_im.data();
    for (int i = 0; i < kPoints; i += 2) {
        double a = re[i];
        double b = re[i + 1];
        re[i] = a + b;
        re[i + 1] = a - b;
        im[i] = 0.0;
        im[i + 1] = 0.0;
    }
    m_combine(re, im, m_twiddleRe.data(), m_twiddleIm.data());
}

} // namespace zorvek::lighting
