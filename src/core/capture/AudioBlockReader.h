// The block walk shared by the readers that measure saved recordings (RecordedAudioLevel and
// CaptureRecovery::decode): 4096-frame reads into one buffer made up front and reused, from
// the reader's position to its length, and the sparse level of a block's plane. Keeping both
// readers on this one walk keeps their block boundaries, and with them their levels, alike.
// One thread at a time; the reader must outlive this object.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <vector>

#include "core/capture/AudioFileReader.h"

namespace nolt {

class AudioBlockReader {
public:
    static constexpr std::int64_t kBlockFrames = 4096;
    // Only every 8th sample of a block enters its level.
    static constexpr std::int64_t kSampleStep = 8;

    // Makes the buffer for the reader's channel count.
    explicit AudioBlockReader(AudioFileReader& reader);

    // The next block: the frames delivered, 0 when the position has reached the length or the
    // reader delivered nothing, or the reader's error.
    [[nodiscard]] std::expected<std::int64_t, AudioFileError> next();

    // The root-mean-square of samples 0, 8, 16, ... below `frames` of the last block's plane
    // `channel`, counting finite samples only (widened to double); nothing when none counts.
    std::optional<double> level(int channel, std::int64_t frames) const;

private:
    AudioFileReader& reader_;
    std::vector<float> samples_;
    std::vector<float*> planes_;
};

}  // namespace nolt
