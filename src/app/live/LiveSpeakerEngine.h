// What live speaker guesses ask of a streaming speaker engine: prepared once, then fed 16 kHz
// mono samples in order, each call answering the frames that became final, with the activity
// of four speaker slots in each; reset at a gap in the audio (the next samples start a new
// stream at frame 0) and released at the end.
//
// Threads: one caller at a time, on the guesses' background thread.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace nolt {

struct LiveSpeakerPrediction {
    // Index of the first frame, counted from the start of the engine's current stream.
    std::int64_t startFrame = 0;
    double frameSeconds = 0;
    // Frame after frame, one activity (0 to 1) per speaker slot in slot order.
    std::vector<float> probabilities;
};

class LiveSpeakerEngine {
public:
    static constexpr std::size_t kSlots = 4;
    static constexpr double kSampleRate = 16000;

    virtual ~LiveSpeakerEngine() = default;

    // The error is the sentence a person reads.
    virtual std::expected<void, std::string> prepare(bool allowDownload) = 0;
    // `samples` directly follow those of the previous call; none until prepared or while no
    // frame became final.
    virtual std::optional<LiveSpeakerPrediction> process(std::span<const float> samples) = 0;
    virtual void reset() = 0;
    virtual void release() = 0;
};

}  // namespace nolt
