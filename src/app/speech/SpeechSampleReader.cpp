/*
 * Turns an audio file into mono samples at the speech recognizer's rate, handed out in pieces of
 * the size the caller asks for. The constructor reduces the two rates to a fraction and tabulates
 * a low-pass filter; next() then walks the output positions, pulls decoded blocks into input_
 * through decodeMore() and weighs the samples around each position. nextOutput_ counts on across
 * calls, so the pieces join without a seam, and reading goes forward only. input_ is a sliding
 * part of the file that starts at frame inputBase_; the two must change together.
 */
#include "app/speech/SpeechSampleReader.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "platform/speech/SpeechRecognizer.h"

namespace nolt {

namespace {

// Frames per decode. The planes are allocated at this size, so a read must not ask for more.
constexpr std::int64_t kDecodeBlock = 16384;
// Zero crossings of the sinc on either side of the centre, at the filter's cutoff.
constexpr int kZeroCrossings = 16;
// At most this many filter phases; finer ratios take the nearest phase (under 1/1024 of an
// input sample off).
constexpr std::int64_t kMaxPhases = 1024;

// The Blackman-windowed sinc `distance` input samples from the centre.
float kernel(double distance, double cutoff, int halfWidth) {
    if (std::abs(distance) >= halfWidth) return 0;
    const double argument = std::numbers::pi * cutoff * distance;
    // At the centre the quotient would be 0/0; its limit is 1.
    const double sinc = distance == 0 ? 1.0 : std::sin(argument) / argument;
    const double phase = std::numbers::pi * distance / halfWidth;
    // The window is 0.42 + 0.5 + 0.08 = 1 at the centre and 0.42 - 0.5 + 0.08 = 0 at halfWidth, so
    // the cut-off sinc ends without a step.
    const double blackman = 0.42 + 0.5 * std::cos(phase) + 0.08 * std::cos(2 * phase);
    // The factor `cutoff` keeps the sum of the weights near 1, so loudness stays the same when the
    // filter gets wider.
    return static_cast<float>(cutoff * sinc * blackman);
}

}  // namespace

std::expected<SpeechSampleReader, AudioFileError> SpeechSampleReader::open(AudioFileOpener& opener,
                                                                           const std::filesystem::path& path) {
    std::expected<std::unique_ptr<AudioFileReader>, AudioFileError> reader = opener.open(path);
    if (!reader) return std::unexpected(reader.error());
    return SpeechSampleReader(std::move(*reader));
}

// Opens through open(), so both fail with the same errors.
std::expected<std::shared_ptr<SpeechSampleReader>, AudioFileError> SpeechSampleReader::openShared(
    AudioFileOpener& opener, const std::filesystem::path& path) {
    std::expected<SpeechSampleReader, AudioFileError> reader = open(opener, path);
    if (!reader) return std::unexpected(reader.error());
    return std::make_shared<SpeechSampleReader>(std::move(*reader));
}

SpeechSampleReader::SpeechSampleReader(std::unique_ptr<AudioFileReader> reader) : reader_(std::move(reader)) {
    const double rate = reader_->sampleRate();
    duration_ = rate > 0 ? static_cast<double>(reader_->length()) / rate : 0;
    // At least 1, so that a rate of zero still gives a usable fraction and no division by zero.
    const std::int64_t inputRate = std::max<std::int64_t>(1, std::llround(rate));
    const std::int64_t common = std::gcd(inputRate, std::int64_t{SpeechRecognizer::kSampleRate});
    // Lowest terms: from 44100 to a rate of 16000 the common divisor is 100, which gives down_ 441
    // and up_ 160; from 48000 it gives 3 and 1.
    down_ = inputRate / common;
    up_ = SpeechRecognizer::kSampleRate / common;
    if (down_ != up_) {
        // A little below the output's Nyquist frequency, so that nothing folds back into speech.
        const double step = static_cast<double>(down_) / static_cast<double>(up_);
        // Cutoff is relative to the input's Nyquist frequency. For 441/160 the step is 2.756, the
        // cutoff 0.345 and the half width 47 samples; going up in rate the full input band is
        // kept.
        const double cutoff = step > 1 ? 0.95 / step : 1.0;
        halfWidth_ = static_cast<int>(std::ceil(kZeroCrossings / cutoff));
        // The fraction of an output position can take only up_ values, so a small up_ needs no
        // more rows than that.
        phases_ = std::min(up_, kMaxPhases);
        const std::size_t taps = static_cast<std::size_t>(2 * halfWidth_);
        weights_.resize(static_cast<std::size_t>(phases_) * taps);
        for (std::int64_t phase = 0; phase < phases_; ++phase) {
            const double fraction = static_cast<double>(phase) / static_cast<double>(phases_);
            for (std::size_t tap = 0; tap < taps; ++tap) {
                // Tap halfWidth_ - 1 is the input sample at or just before the output position.
                // filtered() starts its window at centre - halfWidth_ + 1 to match; change both or
                // neither.
                const double distance = fraction + halfWidth_ - 1 - static_cast<double>(tap);
                weights_[static_cast<std::size_t>(phase) * taps + tap] = kernel(distance, cutoff, halfWidth_);
            }
        }
    }
    // At least one plane, since decodeMore() divides by their number.
    planes_.assign(static_cast<std::size_t>(std::max(1, reader_->channelCount())),
                   std::vector<float>(static_cast<std::size_t>(kDecodeBlock)));
}

// Appends one decoded block to input_, mixed to mono. False means the file has ended, which
// inputEnded_ remembers so that next() stops asking.
std::expected<bool, AudioFileError> SpeechSampleReader::decodeMore() {
    std::vector<float*> planes;
    for (auto& plane : planes_) planes.push_back(plane.data());
    std::expected<std::int64_t, AudioFileError> got = reader_->read(planes, kDecodeBlock);
    if (!got) return std::unexpected(got.error());
    if (*got <= 0) {
        inputEnded_ = true;
        return false;
    }
    // The mean and not the sum, so the mix stays within the range of its channels: 0.5 and -0.1
    // give 0.2.
    const float share = 1.0f / static_cast<float>(planes_.size());
    for (std::int64_t frame = 0; frame < *got; ++frame) {
        float sum = 0;
        for (const auto& plane : planes_) sum += plane[static_cast<std::size_t>(frame)];
        input_.push_back(sum * share);
    }
    return true;
}

// Takes a frame number of the file, not an index into input_. Frames outside the buffer count as
// silence, which pads the start and the end of the file.
double SpeechSampleReader::inputAt(std::int64_t index) const {
    const std::int64_t offset = index - inputBase_;
    if (offset < 0 || offset >= static_cast<std::int64_t>(input_.size())) return 0;
    return input_[static_cast<std::size_t>(offset)];
}

float SpeechSampleReader::filtered(std::int64_t centre, std::int64_t phase) const {
    const std::size_t taps = static_cast<std::size_t>(2 * halfWidth_);
    const float* weights = weights_.data() + static_cast<std::size_t>(phase) * taps;
    const std::int64_t first = centre - halfWidth_ + 1;
    const std::int64_t offset = first - inputBase_;
    // With the whole window buffered, the sum runs over plain arrays without a bounds check for
    // each tap.
    if (offset >= 0 && offset + static_cast<std::int64_t>(taps) <= static_cast<std::int64_t>(input_.size())) {
        const float* input = input_.data() + offset;
        float sum = 0;
        for (std::size_t tap = 0; tap < taps; ++tap) sum += weights[tap] * input[tap];
        return sum;
    }
    double sum = 0;  // at the file's edges, where the window reaches past the input
    for (std::size_t tap = 0; tap < taps; ++tap) sum += weights[tap] * inputAt(first + static_cast<std::int64_t>(tap));
    return static_cast<float>(sum);
}

// Returns up to `frames` samples; fewer mean that the file has ended, and after that the result is
// empty. A count of zero or less gives an empty result too.
std::expected<std::vector<float>, AudioFileError> SpeechSampleReader::next(std::int64_t frames) {
    std::vector<float> output;
    output.reserve(static_cast<std::size_t>(std::max<std::int64_t>(frames, 0)));
    while (static_cast<std::int64_t>(output.size()) < frames) {
        // Output sample n lies at input position n * down / up.
        const std::int64_t scaled = nextOutput_ * down_;
        const std::int64_t centre = scaled / up_;
        // The window's last tap is centre + halfWidth_, so decoding goes on until that frame is
        // buffered or the file ends.
        while (!inputEnded_ && centre + halfWidth_ >= inputBase_ + static_cast<std::int64_t>(input_.size())) {
            std::expected<bool, AudioFileError> more = decodeMore();
            if (!more) return std::unexpected(more.error());
        }
        // Output stops when its position passes the last input frame, not when the window does: 10
        // frames at 3 to 1 give samples at 0, 3, 6 and 9.
        if (inputEnded_ && centre >= inputBase_ + static_cast<std::int64_t>(input_.size())) break;
        // The remainder is the position between two input frames, scaled to a table row. At
        // 441/160 output 1 has centre 2 and remainder 121, which is row 121 of 160.
        const std::int64_t phase = (scaled % up_) * phases_ / up_;
        output.push_back(halfWidth_ == 0 ? static_cast<float>(inputAt(centre)) : filtered(centre, phase));
        ++nextOutput_;
    }
    // Input that no later output reaches is dropped, a block at a time.
    const std::int64_t keepFrom = nextOutput_ * down_ / up_ - halfWidth_;
    // Waiting for more than a block avoids shifting the vector on each small call. keepFrom can
    // lie past the buffered input, hence the limit on `drop`; inputBase_ moves by the same amount,
    // so frame numbers keep their meaning.
    if (keepFrom - inputBase_ > kDecodeBlock) {
        const std::int64_t drop =
            std::min<std::int64_t>(keepFrom - inputBase_, static_cast<std::int64_t>(input_.size()));
        input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(drop));
        inputBase_ += drop;
    }
    return output;
}

}  // namespace nolt
