/*
 * Measures the pitch, level and jumps of 16-bit samples. dominant_frequency takes the strongest
 * bin from power_spectrum, then refines it between bins with magnitude_at. Both must see the same
 * samples, so it recovers the transform length from the spectrum's size.
 */
#include "support/sound_analysis.h"

#include <cmath>
#include <complex>
#include <cstdlib>
#include <numbers>

namespace korvel::test {

namespace {

// 1000 samples give 512; those beyond are left out of the spectrum.
size_t power_of_two_prefix(size_t size) {
    size_t n = 1;
    while (n * 2 <= size) n *= 2;
    return n;
}

// |X(f)| of the first n samples at the fractional bin k.
double magnitude_at(const std::vector<int16_t>& samples, size_t n, double k) {
    const std::complex<double> turn = std::polar(1.0, -2 * std::numbers::pi * k / double(n));
    std::complex<double> w = 1, sum = 0;
    for (size_t i = 0; i < n; ++i, w *= turn) sum += double(samples[i]) * w;
    return std::abs(sum);
}

}  // namespace

// Radix-2, in place.
std::vector<double> power_spectrum(const std::vector<int16_t>& samples) {
    const size_t n = power_of_two_prefix(samples.size());
    std::vector<std::complex<double>> x(samples.begin(), samples.begin() + long(n));
    // Bit-reversal order: j counts with its bits mirrored, so for n = 8, i = 1, 2, 3 gives j = 4,
    // 2, 6. Swapping only when i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    // Each pass joins neighbouring transforms of len / 2 points into one of len.
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * std::numbers::pi / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (size_t k = 0; k < len / 2; ++k, wk *= w) {
                const std::complex<double> u = x[i + k], v = x[i + k + len / 2] * wk;
                x[i + k] = u + v;
                x[i + k + len / 2] = u - v;
            }
        }
    }
    // For real samples the upper half mirrors the lower, so n / 2 bins are enough.
    std::vector<double> power(n / 2);
    for (size_t k = 0; k < n / 2; ++k) power[k] = std::norm(x[k]);
    return power;
}

// The peak's main lobe spans a bin on either side, and the magnitude rises
// to the true frequency inside it: a golden-section search finds it.
double dominant_frequency(const std::vector<int16_t>& samples, int rate) {
    const std::vector<double> power = power_spectrum(samples);
    const size_t n = power.size() * 2;
    // Starts past bin 0, so a constant offset is not taken for the tone.
    size_t best = 1;
    for (size_t k = 1; k < power.size(); ++k)
        if (power[k] > power[best]) best = k;
    // About 0.618 of the interval survives each step, so two bins shrink below 0.001 in 16 steps.
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double low = double(best) - 1, high = double(best) + 1;
    while (high - low > 0.001) {
        const double a = high - ratio * (high - low), b = low + ratio * (high - low);
        if (magnitude_at(samples, n, a) < magnitude_at(samples, n, b)) low = a;
        else high = b;
    }
    // Bin to hertz: bin 10.5 of 1024 samples at rate 8000 is about 82 Hz.
    return (low + high) / 2 * rate / double(n);
}

// The mean is removed first, so a constant offset adds nothing: samples 3 and 5 give 1. last is
// exclusive and must lie above first.
double ac_rms(const std::vector<int16_t>& samples, size_t first, size_t last) {
    double mean = 0;
    for (size_t i = first; i < last; ++i) mean += samples[i];
    mean /= double(last - first);
    double sum = 0;
    for (size_t i = first; i < last; ++i) sum += (samples[i] - mean) * (samples[i] - mean);
    return std::sqrt(sum / double(last - first));
}

// Scans backwards, so the first hit is the latest edge. i stops at lag, the lowest index with a
// sample lag places before it; -1 means no difference exceeded step.
long last_edge(const std::vector<int16_t>& samples, int lag, int step) {
    for (size_t i = samples.size(); i-- > size_t(lag);)
        if (std::abs(samples[i] - samples[i - size_t(lag)]) > step) return long(i);
    return -1;
}

}  // namespace korvel::test
