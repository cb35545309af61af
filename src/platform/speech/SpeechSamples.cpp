#include "platform/speech/SpeechSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

namespace nolt::SpeechSamples {

namespace {

// Zero crossings of the sinc on each side of a tap's centre, at the output's cut-off.
constexpr int kZeroCrossings = 12;
// The cut-off as a share of the lower Nyquist frequency.
constexpr double kCutoff = 0.92;
constexpr std::int64_t kBlockFrames = 16384;

double sinc(double x) { return x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x); }

}  // namespace

std::vector<float> resampled(std::span<const float> samples, double fromRate, double toRate) {
    if (samples.empty() || fromRate <= 0 || toRate <= 0 || fromRate == toRate) {
        return {samples.begin(), samples.end()};
    }
    const double step = fromRate / toRate;  // input samples per output sample
    const double cutoff = kCutoff * std::min(1.0, toRate / fromRate);
    const double halfWidth = kZeroCrossings / cutoff;  // in input samples
    const auto count = static_cast<std::size_t>(std::floor(static_cast<double>(samples.size()) / step));
    const auto last = static_cast<std::int64_t>(samples.size()) - 1;
    std::vector<float> out(count);
    for (std::size_t index = 0; index < count; ++index) {
        const double centre = static_cast<double>(index) * step;
        const auto first = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil(centre - halfWidth)));
        const auto end = std::min<std::int64_t>(last, static_cast<std::int64_t>(std::floor(centre + halfWidth)));
        double sum = 0;
        double weights = 0;
        for (std::int64_t tap = first; tap <= end; ++tap) {
            const double distance = static_cast<double>(tap) - centre;
            const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * distance / halfWidth);
            const double weight = cutoff * sinc(cutoff * distance) * window;
            sum += weight * samples[static_cast<std::size_t>(tap)];
            weights += weight;
        }
        // Normalising by the taps' sum keeps the level at the edges, where taps are missing.
        out[index] = weights != 0 ? static_cast<float>(sum / weights) : 0.0f;
    }
    return out;
}

std::expected<std::vector<float>, AudioFileError> read(AudioFileOpener& opener, const std::filesystem::path& file,
                                                       double rate) {
    std::expected<std::unique_ptr<AudioFileReader>, AudioFileError> reader = opener.open(file);
    if (!reader) return std::unexpected(reader.error());
    const int channels = std::max(1, (*reader)->channelCount());
    std::vector<std::vector<float>> planes(static_cast<std::size_t>(channels), std::vector<float>(kBlockFrames));
    std::vector<float*> pointers;
    for (auto& plane : planes) pointers.push_back(plane.data());

    std::vector<float> mono;
    mono.reserve(static_cast<std::size_t>(std::max<std::int64_t>(0, (*reader)->length())));
    for (;;) {
        std::expected<std::int64_t, AudioFileError> got = (*reader)->read(pointers, kBlockFrames);
        if (!got) return std::unexpected(got.error());
        if (*got == 0) break;
        for (std::int64_t frame = 0; frame < *got; ++frame) {
            float sum = 0;
            for (const auto& plane : planes) sum += plane[static_cast<std::size_t>(frame)];
            mono.push_back(sum / static_cast<float>(channels));
        }
    }
    return resampled(mono, (*reader)->sampleRate(), rate);
}

}  // namespace nolt::SpeechSamples
