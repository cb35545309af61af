// The live speaker engine of this system, which needs no model: it runs Nolt's own voice
// clustering (VoiceClusteringEngine) over a rolling window of the latest audio each time
// two more seconds have come, and settles the 0.08 s frames that lie a couple of seconds behind
// the newest audio, so that a voice has been heard long enough to be told apart. The window's
// voices are matched to the four slots by the frames already settled inside it, so one voice
// keeps its slot from window to window; a voice never heard before takes a free slot, and a
// fifth voice, finding none, stays without one. A frame the clustering gave no voice (silence)
// has no active slot.
//
// Threads: one caller at a time (LiveSpeakerEngine's contract).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "app/live/LiveSpeakerEngine.h"
#include "platform/speech/VoiceClusteringEngine.h"

namespace nolt {

class VoiceClusteringLiveSpeakerEngine final : public LiveSpeakerEngine {
public:
    static constexpr std::int64_t kFrameSamples = 1280;  // 0.08 s
    static constexpr std::int64_t kWindowSamples = 16000 * 12;
    static constexpr std::int64_t kStepSamples = 16000 * 2;
    static constexpr std::int64_t kLagSamples = 16000 * 2;

    std::expected<void, std::string> prepare(bool allowDownload) override;
    std::optional<LiveSpeakerPrediction> process(std::span<const float> samples) override;
    void reset() override;
    void release() override;

private:
    using Slot = std::optional<std::size_t>;

    // The slot of each of the window's voices, by the settled frames each one covers.
    std::vector<std::pair<std::string, Slot>> slotsOf(const std::vector<SpeakerSegment>& segments);

    bool prepared_ = false;
    VoiceClusteringEngine clustering_;
    // The latest audio; window_[0] is sample `windowStart_` of the stream.
    std::vector<float> window_;
    std::int64_t windowStart_ = 0;
    std::int64_t received_ = 0;
    std::int64_t lastRun_ = 0;
    // Frames before this one are settled; the slots of those still inside the window follow.
    std::int64_t settled_ = 0;
    std::deque<Slot> settledSlots_;
    std::array<bool, kSlots> slotTaken_{};
};

}  // namespace nolt
