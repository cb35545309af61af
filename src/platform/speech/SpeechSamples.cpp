#include "platform/speech/SpeechSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>
#include <numeric>

namespace nolt::SpeechSamples {

namespace {

// Zero crossings of the sinc on each side of a tap's centre, at the output's cut-off.
constexpr int kZeroCrossings = 12;
// The cut-off as a share of the lower Nyquist frequency.
constexpr double kCutoff = 0.92;
constexpr std::int64_t kBlockFrames = 16384;
// Rates whose ratio needs more filter phases than this share the nearest of this many.
constexpr std::int64_t kMostPhases = 512;

double sinc(double x) { return x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x); }

// A polyphase windowed-sinc converter fed in blocks: output sample n sits at input position
// n × step, and its taps come from a table per fractional position, computed once. Only the
// input the next outputs still need is kept, so a long recording is never held at its own rate.
class Resampler {
public:
    Resampler(double fromRate, double toRate) : step_(fromRate / toRate) {
        const double cutoff = kCutoff * std::min(1.0, toRate / fromRate);
        const double halfWidth = kZeroCrossings / cutoff;
        reach_ = static_cast<std::int64_t>(std::ceil(halfWidth));
        const auto from = static_cast<std::int64_t>(std::llround(fromRate));
        const auto to = static_cast<std::int64_t>(std::llround(toRate));
        const std::int64_t divisor = std::gcd(from, to);
        phases_ = std::clamp<std::int64_t>(divisor > 0 ? to / divisor : kMostPhases, 1, kMostPhases);
        const std::size_t taps = static_cast<std::size_t>(2 * reach_ + 1);
        table_.assign(static_cast<std::size_t>(phases_) * taps, 0.0f);
        for (std::int64_t phase = 0; phase < phases_; ++phase) {
            const double fraction = static_cast<double>(phase) / static_cast<double>(phases_);
            double sum = 0;
            std::vector<double> weights(taps);
            for (std::size_t tap = 0; tap < taps; ++tap) {
                const double distance = static_cast<double>(static_cast<std::int64_t>(tap) - reach_) - fraction;
                if (std::abs(distance) >= halfWidth) continue;
                const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * distance / halfWidth);
                weights[tap] = cutoff * sinc(cutoff * distance) * window;
                sum += weights[tap];
            }
            for (std::size_t tap = 0; tap < taps; ++tap) {
                table_[static_cast<std::size_t>(phase) * taps + tap] = static_cast<float>(weights[tap] / sum);
            }
        }
    }

    // Adds input and appends every output whose taps it completes.
    void push(std::span<const float> input, std::vector<float>& out) {
        kept_.insert(kept_.end(), input.begin(), input.end());
        emit(out, false);
    }
    // Appends the remaining outputs, with silence after the end.
    void finish(std::vector<float>& out) { emit(out, true); }

private:
    void emit(std::vector<float>& out, bool atEnd) {
        const std::int64_t available = keptStart_ + static_cast<std::int64_t>(kept_.size());
        const auto total = static_cast<std::int64_t>(std::floor(static_cast<double>(available) / step_));
        const std::size_t taps = static_cast<std::size_t>(2 * reach_ + 1);
        for (;; ++next_) {
            const double centre = static_cast<double>(next_) * step_;
            const auto base = static_cast<std::int64_t>(std::floor(centre));
            if (atEnd ? next_ >= total : base + reach_ >= available) break;
            auto phase = static_cast<std::int64_t>((centre - static_cast<double>(base)) * static_cast<double>(phases_));
            phase = std::min(phase, phases_ - 1);
            const float* weights = table_.data() + static_cast<std::size_t>(phase) * taps;
            double sum = 0;
            for (std::size_t tap = 0; tap < taps; ++tap) {
                const std::int64_t at = base - reach_ + static_cast<std::int64_t>(tap) - keptStart_;
                if (at >= 0 && at < static_cast<std::int64_t>(kept_.size())) {
                    sum += static_cast<double>(weights[tap]) * kept_[static_cast<std::size_t>(at)];
                }
            }
            out.push_back(static_cast<float>(sum));
        }
        // Drop what no later output reaches.
        const auto needed = static_cast<std::int64_t>(std::floor(static_cast<double>(next_) * step_)) - reach_;
        const std::int64_t drop =
            std::clamp<std::int64_t>(needed - keptStart_, 0, static_cast<std::int64_t>(kept_.size()));
        kept_.erase(kept_.begin(), kept_.begin() + drop);
        keptStart_ += drop;
    }

    double step_;  // input samples per output sample
    std::int64_t reach_ = 0;
    std::int64_t phases_ = 1;
    std::vector<float> table_;
    std::vector<float> kept_;
    std::int64_t keptStart_ = 0;  // the input position of kept_[0]
    std::int64_t next_ = 0;       // the next output's index
};

}  // namespace

std::vector<float> resampled(std::span<const float> samples, double fromRate, double toRate) {
    if (samples.empty() || fromRate <= 0 || toRate <= 0 || fromRate == toRate) {
        return {samples.begin(), samples.end()};
    }
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(static_cast<double>(samples.size()) * toRate / fromRate) + 1);
    Resampler resampler(fromRate, toRate);
    resampler.push(samples, out);
    resampler.finish(out);
    return out;
}

[[nodiscard]] std::expected<std::vector<float>, AudioFileError> read(AudioFileOpener& opener,
                                                                     const std::filesystem::path& file, double rate) {
    std::expected<std::unique_ptr<AudioFileReader>, AudioFileError> reader = opener.open(file);
    if (!reader) return std::unexpected(reader.error());
    const int channels = std::max(1, (*reader)->channelCount());
    const double fileRate = (*reader)->sampleRate();
    std::vector<std::vector<float>> planes(static_cast<std::size_t>(channels), std::vector<float>(kBlockFrames));
    std::vector<float*> pointers;
    for (auto& plane : planes) pointers.push_back(plane.data());

    const bool converts = fileRate > 0 && fileRate != rate;
    std::optional<Resampler> resampler;
    if (converts) resampler.emplace(fileRate, rate);
    std::vector<float> out;
    const double frames = static_cast<double>(std::max<std::int64_t>(0, (*reader)->length()));
    out.reserve(static_cast<std::size_t>(converts ? frames * rate / fileRate : frames) + 1);
    std::vector<float> mono(kBlockFrames);
    for (;;) {
        std::expected<std::int64_t, AudioFileError> got = (*reader)->read(pointers, kBlockFrames);
        if (!got) return std::unexpected(got.error());
        if (*got == 0) break;
        const auto count = static_cast<std::size_t>(*got);
        for (std::size_t frame = 0; frame < count; ++frame) {
            float sum = 0;
            for (const auto& plane : planes) sum += plane[frame];
            mono[frame] = sum / static_cast<float>(channels);
        }
        const std::span<const float> block(mono.data(), count);
        if (resampler) {
            resampler->push(block, out);
        } else {
            out.insert(out.end(), block.begin(), block.end());
        }
    }
    if (resampler) resampler->finish(out);
    return out;
}

}  // namespace nolt::SpeechSamples
