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

// Two doubles computed side by side (the compiler's vector extension: SSE2
// on x86-64, plain code where the target has no vectors).
typedef double Pair __attribute__((vector_size(16)));

Pair Load(const double* p) {
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Store(double* p, Pair v) {
    std::memcpy(p, &v, sizeof v);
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
CFrequencyAnalyser::CFrequencyAnalyser() {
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
// use w = 1 on real values alone; the last block computes only the bins the
// spectrum keeps (0 to 499 of the lower half).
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
    // Two pairs at a time (every half block from size 4 on holds an even
    // number of values); each lane computes exactly what one pair would.
    for (int block = 4; block < kPoints; block *= 2) {
        const int span = block / 2;
        const double* wr = m_twiddleRe.data() + span - 2;
        const double* wi = m_twiddleIm.data() + span - 2;
        for (int first = 0; first < kPoints; first += block) {
            double* ar = re + first;
            double* ai = im + first;
            double* br = ar + span;
            double* bi = ai + span;
            for (int m = 0; m < span; m += 2) {
                Pair cr = Load(wr + m), ci = Load(wi + m);
                Pair xr = Load(br + m), xi = Load(bi + m);
                Pair yr = Load(ar + m), yi = Load(ai + m);
                Pair tr = cr * xr - ci * xi;
                Pair ti = cr * xi + ci * xr;
                Store(br + m, yr - tr);
                Store(bi + m, yi - ti);
                Store(ar + m, yr + tr);
                Store(ai + m, yi + ti);
            }
        }
    }
    const int span = kPoints / 2;
    const double* wr = m_twiddleRe.data() + span - 2;
    const double* wi = m_twiddleIm.data() + span - 2;
    for (int m = 0; m < kBins; m += 2) {
        Pair cr = Load(wr + m), ci = Load(wi + m);
        Pair xr = Load(re + span + m), xi = Load(im + span + m);
        Store(re + m, Load(re + m) + (cr * xr - ci * xi));
        Store(im + m, Load(im + m) + (cr * xi + ci * xr));
    }
}

} // namespace zorvek::lighting
