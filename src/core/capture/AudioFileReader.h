// One saved recording opened for decoding: its processing format (sample rate and channel
// count of the decoded audio), its length in frames, and reads of 32-bit floating-point
// samples, one plane per channel, from the current position onwards. The record side measures
// and checks recordings through this interface only, so that the core library needs no
// decoder; nolt-segments implements it over FFmpeg, tests with samples of their own.
//
// Owns the open file; not copyable. One thread at a time.
#pragma once

#include <cstdint>
#include <expected>
#include <span>

#include "core/capture/AudioFileError.h"

namespace nolt {

class AudioFileReader {
public:
    AudioFileReader() = default;
    virtual ~AudioFileReader() = default;
    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    // Hz; 0 when the file declares none.
    virtual double sampleRate() const = 0;
    virtual int channelCount() const = 0;
    // The file's length in frames of the processing format.
    virtual std::int64_t length() const = 0;
    // Frames delivered so far (the position of the next read).
    virtual std::int64_t framePosition() const = 0;

    // Decodes up to `frames` frames into `planes` (channelCount() planes, each with room for
    // `frames` samples) and returns how many it delivered: fewer at the end of the audio, 0
    // once it is reached. An error means the file could not be decoded further; frames
    // delivered before it stand.
    [[nodiscard]] virtual std::expected<std::int64_t, AudioFileError> read(std::span<float* const> planes,
                                                                           std::int64_t frames) = 0;
};

}  // namespace nolt
