// Measures rendered sound: pitch, loudness, spectrum and where it ends.
//
//   double f = korvel::test::dominant_frequency(wav.samples, wav.rate);
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvel::test {

// The power of each frequency bin of the samples' discrete Fourier
// transform, over their longest power-of-two prefix (bin k is k / size of
// the sample rate; the bins up to half the prefix).
std::vector<double> power_spectrum(const std::vector<int16_t>& samples);

// The strongest frequency of the samples in Hz: the largest bin of the
// spectrum, refined between its neighbours to a thousandth of a bin.
double dominant_frequency(const std::vector<int16_t>& samples, int rate);

// The root mean square of the samples from first to last (exclusive) about
// their mean.
double ac_rms(const std::vector<int16_t>& samples, size_t first, size_t last);

// Index of the last sample that differs by more than step from the sample
// lag before it (the last edge of a square wave), or -1.
long last_edge(const std::vector<int16_t>& samples, int lag, int step);

}  // namespace korvel::test
