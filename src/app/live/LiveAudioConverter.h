// Turns captured buffers into what live recognition and speaker guesses take: one channel of
// 32-bit float samples at 16 kHz (several channels are mixed down). One resampler is kept while
// the capture's format stays the same, so its state carries over from one buffer to the next;
// a change of format makes a new one at that buffer, and reset() forgets the carried state (at
// a jump in the audio).
//
// One thread at a time.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "app/capture/CaptureBuffer.h"

namespace nolt {

class SampleRateConverter;

class LiveAudioConverter {
public:
    static constexpr int kSampleRate = 16000;

    LiveAudioConverter();
    ~LiveAudioConverter();
    LiveAudioConverter(const LiveAudioConverter&) = delete;
    LiveAudioConverter& operator=(const LiveAudioConverter&) = delete;

    // The buffer's samples at 16 kHz mono, valid until the next call; none for a buffer without
    // frames or channels, or one the resampler refuses, and none while the resampler still
    // holds every frame it was given.
    std::optional<std::span<const float>> convert(const CaptureBuffer& buffer);
    void reset();

private:
    std::unique_ptr<SampleRateConverter> converter_;
};

}  // namespace nolt
