// The live speaker engine of this system, which needs no model: it runs Nolt's own voice
// clustering (VoiceClusteringEngine) over a rolling window of the latest audio each time
// two more seconds have come, on voice features made once as the audio comes in, and settles the 0.08 s frames that lie
// a couple of seconds behind the newest audio, so that a voice has been heard long enough to be told apart. The
// window's voices are matched to the four slots by the frames already settled inside it, and by the last seconds of
// speech settled in each slot, which the clustering hears after the window's audio: so one voice keeps its slot from
// window to window, and one that comes back after more than a window's time finds its slot again. A voice never heard
// before takes a free slot once its frames settle, and a fifth voice, finding none, stays without one. A frame the
// clustering gave no voice (silence) has no active slot.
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
    // The speech each slot keeps, in 10 ms feature frames, and the silence that sets it apart.
    static constexpr std::size_t kRememberedFeatures = 300;
    static constexpr std::size_t kSeparatorFeatures = 100;

    std::expected<void, std::string> prepare(bool allowDownload) override;
    std::optional<LiveSpeakerPrediction> process(std::span<const float> samples) override;
    void reset() override;
    void release() override;

private:
    using Slot = std::optional<std::size_t>;

    // The slot of each of the window's voices, by the settled frames each one covers; a new
    // voice heard before frame `target` takes a free slot.
    std::vector<std::pair<std::string, Slot>> slotsOf(const std::vector<SpeakerSegment>& segments, std::int64_t target);
    // Keeps the features of a frame just settled in `slot` as that slot's latest speech.
    void remember(std::int64_t frame, std::size_t slot);

    bool prepared_ = false;
    VoiceClusteringEngine clustering_;
    VoiceFeatures::Stream stream_;
    // The voice features of the latest audio; features_[0] begins at sample `windowStart_` of
    // the stream.
    std::vector<VoiceFeatures::Frame> features_;
    std::int64_t windowStart_ = 0;
    std::int64_t received_ = 0;
    std::int64_t lastRun_ = 0;
    // Frames before this one are settled; the slots of those still inside the window follow.
    std::int64_t settled_ = 0;
    std::deque<Slot> settledSlots_;
    std::array<std::deque<VoiceFeatures::Frame>, kSlots> remembered_;
    // What the clustering hears: the window's features, then each slot's remembered ones.
    std::vector<VoiceFeatures::Frame> heard_;
    // Where each slot's remembered features lie in heard_.
    std::array<std::pair<std::size_t, std::size_t>, kSlots> rememberedAt_{};
    std::array<bool, kSlots> slotTaken_{};
};

}  // namespace nolt
