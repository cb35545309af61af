// How much whole AAC audio a byte sequence in ADTS framing holds from its start: the raw data
// blocks of the unbroken run of whole frames at its front, where that run ends, the sampling
// rate the stream declares and the seconds that makes. One pass over the 7-byte headers that
// jumps over each payload by its frame length; it never decodes, copies or allocates, so a
// whole segment can be scanned in place. It stops at the first header that is not whole or
// not ADTS and never looks past it (ADTSFrameRuns does, for repairs).
// A plain value: any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace nolt {

struct ADTSFrameScan {
    // Samples in one AAC raw data block.
    static constexpr std::int64_t samplesPerFrame = 1024;

    // Raw data blocks in the whole frames found (a frame holds its
    // number_of_raw_data_blocks_in_frame + 1).
    std::int64_t frames = 0;
    // Bytes of the unbroken run of whole frames at the start: where the scan stopped.
    std::int64_t completeBytes = 0;
    // Hz, from the first whole frame whose sampling-frequency index names a rate.
    std::optional<double> sampleRate;

    ADTSFrameScan() = default;
    explicit ADTSFrameScan(std::span<const std::uint8_t> bytes);
    explicit ADTSFrameScan(std::string_view bytes);

    // frames x 1024 / sampleRate; nothing without a sample rate.
    std::optional<double> seconds() const;

    // The rate of a sampling-frequency index (0 to 12), nothing for 13 to 15.
    static std::optional<double> rateOfIndex(int index);

    bool operator==(const ADTSFrameScan&) const = default;
};

}  // namespace nolt
