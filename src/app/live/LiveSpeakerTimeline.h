// The probable voice over the time of a recording, built from a speaker engine's activity
// probabilities (four slots per frame) and asked for the voice of one live row's span. It is
// cautious: a frame has a voice only when one slot clearly dominates it, and a span only when
// frames cover it, one voice fills most of it and no second voice has a real share; else the
// span is "unassigned", or has no answer while the timeline does not reach it yet.
//
// A voice key is "<epoch>:<slot>": the same slot in another stretch of continuous audio is
// another voice. At most kMaxFrames frames are kept, the oldest dropped first.
//
// A plain value; one thread at a time.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace nolt {

class LiveSpeakerTimeline {
public:
    static constexpr std::size_t kSlots = 4;
    static constexpr std::size_t kMaxFrames = 6000;
    static constexpr std::size_t kMaxProbabilities = kMaxFrames * kSlots;
    static constexpr const char* kUnassigned = "unassigned";

    struct Frame {
        double start = 0;
        double end = 0;
        // The dominant slot's voice key; none when no slot dominates.
        std::optional<std::string> voice;

        bool operator==(const Frame&) const = default;
    };

    // Adds the frames of `probabilities` (frame after frame, kSlots each) from `start` on the
    // session clock. Invalid input (a negative or non-finite start, a frame length not above 0,
    // a count that is not a multiple of kSlots or above kMaxProbabilities) changes nothing;
    // frames starting more than 1 ms before the stored timeline's end are skipped.
    void append(double start, double frameSeconds, std::span<const float> probabilities, const std::string& epoch);
    // The voice key of [start, end), kUnassigned, or none while the timeline does not cover it
    // (or for an invalid span).
    std::optional<std::string> voice(double start, double end) const;
    const std::vector<Frame>& frames() const { return frames_; }
    void clear() { frames_.clear(); }

private:
    std::vector<Frame> frames_;
};

}  // namespace nolt
