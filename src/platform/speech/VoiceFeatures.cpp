/*
 * Turns 16 kHz samples into frames by two separate paths. Each 400-sample window is weighted,
 * transformed, summed into mel bands and reduced to cepstral coefficients, while an
 * autocorrelation of the same stretch at half the rate looks for a pitch. The whole-recording
 * function and the stream both go through frameAt, so a piecewise stream repeats the same
 * arithmetic. The window, filter and cosine tables are built once and then only read; the scratch
 * vectors belong to the caller and are reused from frame to frame.
 */
#include "platform/speech/VoiceFeatures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace nolt::VoiceFeatures {

namespace {

constexpr std::size_t kWindow = 400;  // 25 ms
constexpr std::size_t kHop = 160;     // 10 ms
// Must stay a power of two for transform(). The 400 window samples are padded with zeros to this
// length, which gives bins 16000 / 512 = 31.25 Hz apart.
constexpr std::size_t kFFT = 512;
constexpr std::size_t kBands = 40;
constexpr double kLowestHz = 60;
constexpr double kHighestHz = 7600;
// Added before logarithms and tested before divisions, so digital silence gives a finite value
// instead of minus infinity or a division by zero.
constexpr double kFloor = 1e-10;
// Pitch runs on every second sample (8 kHz) over 40 ms.
constexpr std::size_t kPitchWindow = 320;
// Lags count samples at 8 kHz, so a lag of 20 is 8000 / 20 = 400 Hz and one of 133 is about 60 Hz.
// The shortest lag is the highest pitch.
constexpr std::size_t kShortestPeriod = 20;  // 400 Hz
constexpr std::size_t kLongestPeriod = 133;  // 60 Hz
constexpr double kVoicedCorrelation = 0.6;

double mel(double hz) { return 2595 * std::log10(1 + hz / 700); }
double hertz(double mel) { return 700 * (std::pow(10, mel / 2595) - 1); }

// In-place iterative radix-2 transform of kFFT points.
void transform(std::vector<std::complex<double>>& values) {
    const std::size_t n = values.size();
    // Puts the values in bit-reversed order, which the in-place passes below need. j is i with its
    // bits mirrored, counted up from the top bit: with n = 8, i = 1 gives j = 4 and i = 3 gives j
    // = 6. Swapping only where i < j keeps a pair from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(values[i], values[j]);
    }
    // Each pass merges neighbouring transforms of half the length into one of the full length, so
    // the lengths must go upwards from 2. Both inputs are copied out first because the results
    // overwrite them.
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2 * std::numbers::pi / static_cast<double>(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t start = 0; start < n; start += length) {
            std::complex<double> twiddle(1);
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> even = values[start + k];
                const std::complex<double> odd = values[start + k + length / 2] * twiddle;
                values[start + k] = even + odd;
                values[start + k + length / 2] = even - odd;
                twiddle *= step;
            }
        }
    }
}

// Everything that depends only on the constants above, worked out once so that a frame costs no
// cosines or filter shapes of its own.
struct Tables {
    std::array<double, kWindow> window{};
    // filters[band][bin]: the triangular mel filters over the kFFT / 2 + 1 bins.
    std::vector<std::vector<double>> filters;
    // The bins where each filter is not zero: [firstBin, endBin).
    std::array<std::size_t, kBands> firstBin{};
    std::array<std::size_t, kBands> endBin{};
    // dct[coefficient][band], for coefficients 1 to kCoefficients.
    std::vector<std::vector<double>> dct;

    Tables() {
        for (std::size_t i = 0; i < kWindow; ++i) {
            window[i] = 0.54 - 0.46 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / (kWindow - 1));
        }
        const std::size_t bins = kFFT / 2 + 1;
        std::vector<double> edges(kBands + 2);
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const double m =
                mel(kLowestHz) + (mel(kHighestHz) - mel(kLowestHz)) * static_cast<double>(i) / (kBands + 1);
            // Edges stay fractional: 60 Hz lies at bin 1.92 and 7600 Hz at bin 243.2, inside the
            // 257 bins. Band b rises from edge b to a peak at edge b + 1 and falls to zero at edge
            // b + 2, so neighbours overlap by half.
            edges[i] = hertz(m) * kFFT / kSampleRate;  // in bins
        }
        filters.assign(kBands, std::vector<double>(bins, 0));
        for (std::size_t band = 0; band < kBands; ++band) {
            for (std::size_t bin = 0; bin < bins; ++bin) {
                const double at = static_cast<double>(bin);
                const double rise = (at - edges[band]) / (edges[band + 1] - edges[band]);
                const double fall = (edges[band + 2] - at) / (edges[band + 2] - edges[band + 1]);
                filters[band][bin] = std::max(0.0, std::min(rise, fall));
                if (filters[band][bin] > 0) {
                    // An endBin of 0 means that no bin has counted yet. That is unambiguous
                    // because a found bin always stores at least 1.
                    if (endBin[band] == 0) firstBin[band] = bin;
                    endBin[band] = bin + 1;
                }
            }
        }
        dct.assign(kCoefficients, std::vector<double>(kBands));
        for (std::size_t c = 0; c < kCoefficients; ++c) {
            for (std::size_t band = 0; band < kBands; ++band) {
                dct[c][band] = std::cos(std::numbers::pi * static_cast<double>(c + 1) *
                                        (static_cast<double>(band) + 0.5) / kBands);
            }
        }
    }
};

const Tables& tables() {
    // A function-local static is initialised once even when several threads arrive together, and
    // is constant afterwards.
    static const Tables shared;
    return shared;
}

// The pitch of the 40 ms from `start`, where the samples are that long and voiced.
std::optional<double> logPitch(std::span<const float> samples, std::size_t start, std::vector<double>& decimated) {
    // The longest lag reads 133 values past the 320 of the window, so this needs 2 * 453 = 906
    // samples, more than the spectrum's 400. Near the end of a recording a frame can therefore
    // have a cepstrum but no pitch.
    if (start + 2 * (kPitchWindow + kLongestPeriod) > samples.size()) return std::nullopt;
    const std::size_t length = kPitchWindow + kLongestPeriod;
    decimated.resize(length);
    for (std::size_t i = 0; i < length; ++i) {
        // Averaging each pair halves the rate and softens the high frequencies that would
        // otherwise fold into the pitch range.
        decimated[i] = 0.5 * (samples[start + 2 * i] + samples[start + 2 * i + 1]);
    }
    double energy = 0;
    for (std::size_t i = 0; i < kPitchWindow; ++i) energy += decimated[i] * decimated[i];
    if (energy <= kFloor) return std::nullopt;
    double best = 0;
    std::size_t bestLag = 0;
    for (std::size_t lag = kShortestPeriod; lag <= kLongestPeriod; ++lag) {
        double product = 0;
        double lagged = 0;
        for (std::size_t i = 0; i < kPitchWindow; ++i) {
            product += decimated[i] * decimated[i + lag];
            lagged += decimated[i + lag] * decimated[i + lag];
        }
        // Dividing by the energy of both stretches makes the result independent of loudness, with
        // 1 for a perfect repeat. The comparison below is strict, so of equal peaks the shorter
        // lag, the higher pitch, stays.
        const double correlation = lagged > kFloor ? product / std::sqrt(energy * lagged) : 0;
        if (correlation > best) {
            best = correlation;
            bestLag = lag;
        }
    }
    if (best < kVoicedCorrelation) return std::nullopt;
    // Reaching this line means best is at least 0.6, so bestLag was set and the division is sound.
    // A lag of 80 gives 8000 / 80 = 100 Hz, stored as about 4.6.
    return std::log(kSampleRate / 2 / static_cast<double>(bestLag));
}

// The frame whose window begins at `start`.
Frame frameAt(std::span<const float> samples, std::size_t start, std::vector<std::complex<double>>& spectrum,
              std::vector<double>& decimated) {
    const Tables& table = tables();
    spectrum.resize(kFFT);
    double power = 0;
    for (std::size_t i = 0; i < kFFT; ++i) {
        const double sample = i < kWindow ? samples[start + i] : 0.0;
        // Power is summed before the window weighting, so logEnergy describes the plain samples.
        // Silence comes out as ln(1e-10), about -23.
        power += i < kWindow ? sample * sample : 0.0;
        spectrum[i] = i < kWindow ? sample * table.window[i] : 0.0;
    }
    transform(spectrum);
    std::array<double, kBands> bands{};
    for (std::size_t band = 0; band < kBands; ++band) {
        double energy = 0;
        const std::vector<double>& filter = table.filters[band];
        for (std::size_t bin = table.firstBin[band]; bin < table.endBin[band]; ++bin) {
            energy += filter[bin] * std::norm(spectrum[bin]);
        }
        bands[band] = std::log(energy + kFloor);
    }
    Frame frame;
    frame.logEnergy = std::log(power / kWindow + kFloor);
    for (std::size_t c = 0; c < kCoefficients; ++c) {
        double sum = 0;
        for (std::size_t band = 0; band < kBands; ++band) sum += table.dct[c][band] * bands[band];
        frame.cepstrum[c] = sum;
    }
    frame.logPitch = logPitch(samples, start, decimated);
    return frame;
}

}  // namespace

std::vector<Frame> frames(std::span<const float> samples) {
    std::vector<Frame> result;
    // Must come before the reserve below, whose unsigned subtraction would wrap round for shorter
    // input. With 16000 samples the count is 15600 / 160 + 1 = 98 frames.
    if (samples.size() < kWindow) return result;
    std::vector<std::complex<double>> spectrum;
    std::vector<double> decimated;
    result.reserve((samples.size() - kWindow) / kHop + 1);
    for (std::size_t start = 0; start + kWindow <= samples.size(); start += kHop) {
        result.push_back(frameAt(samples, start, spectrum, decimated));
    }
    return result;
}

void Stream::append(std::span<const float> samples, std::vector<Frame>& out) {
    pending_.insert(pending_.end(), samples.begin(), samples.end());
    // The longer of the spectrum's window and the pitch's.
    constexpr std::size_t kReach = std::max(kWindow, 2 * (kPitchWindow + kLongestPeriod));
    std::size_t start = 0;
    // A frame is made only when all 906 samples it may look at are here, so its pitch never
    // depends on how the audio was cut up. With 1066 pending samples, frames start at 0 and 160,
    // and 746 samples stay for the next call.
    for (; start + kReach <= pending_.size(); start += kHop) {
        out.push_back(frameAt(pending_, start, spectrum_, decimated_));
    }
    // start is now the first sample of the next frame. It cannot pass the end of the buffer,
    // because the hop is shorter than the reach.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(start));
}

}  // namespace nolt::VoiceFeatures
