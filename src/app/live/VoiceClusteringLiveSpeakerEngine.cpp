#include "app/live/VoiceClusteringLiveSpeakerEngine.h"

#include <algorithm>
#include <map>
#include <stop_token>
#include <string>

namespace nolt {
namespace {

constexpr float kActive = 0.9F;

}  // namespace

std::expected<void, std::string> VoiceClusteringLiveSpeakerEngine::prepare(bool) {
    prepared_ = true;
    return {};
}

void VoiceClusteringLiveSpeakerEngine::reset() {
    window_.clear();
    windowStart_ = 0;
    received_ = 0;
    lastRun_ = 0;
    settled_ = 0;
    settledSlots_.clear();
    slotTaken_ = {};
}

void VoiceClusteringLiveSpeakerEngine::release() {
    reset();
    window_.shrink_to_fit();
    prepared_ = false;
}

std::vector<std::pair<std::string, VoiceClusteringLiveSpeakerEngine::Slot>> VoiceClusteringLiveSpeakerEngine::slotsOf(
    const std::vector<SpeakerSegment>& segments) {
    const std::int64_t firstSettled = settled_ - static_cast<std::int64_t>(settledSlots_.size());
    // Label to the number of its settled frames in each slot.
    std::map<std::string, std::array<std::int64_t, kSlots>> votes;
    std::vector<std::string> order;
    for (const SpeakerSegment& segment : segments) {
        auto [entry, added] = votes.try_emplace(segment.speakerID, std::array<std::int64_t, kSlots>{});
        if (added) order.push_back(segment.speakerID);
        const auto sample = [&](double seconds) { return windowStart_ + static_cast<std::int64_t>(seconds * kSampleRate); };
        const std::int64_t from = std::max(firstSettled, sample(segment.start) / kFrameSamples);
        const std::int64_t to = std::min(settled_, sample(segment.end) / kFrameSamples);
        for (std::int64_t frame = from; frame < to; ++frame) {
            if (const Slot slot = settledSlots_[static_cast<std::size_t>(frame - firstSettled)]) ++entry->second[*slot];
        }
    }
    std::vector<std::pair<std::string, Slot>> slots;
    for (const std::string& label : order) {
        const std::array<std::int64_t, kSlots>& count = votes[label];
        const auto best = std::max_element(count.begin(), count.end());
        Slot slot;
        if (*best > 0) {
            slot = static_cast<std::size_t>(best - count.begin());
        } else if (const auto free = std::find(slotTaken_.begin(), slotTaken_.end(), false); free != slotTaken_.end()) {
            *free = true;
            slot = static_cast<std::size_t>(free - slotTaken_.begin());
        }
        slots.emplace_back(label, slot);
    }
    return slots;
}

std::optional<LiveSpeakerPrediction> VoiceClusteringLiveSpeakerEngine::process(std::span<const float> samples) {
    if (!prepared_) return std::nullopt;
    window_.insert(window_.end(), samples.begin(), samples.end());
    received_ += static_cast<std::int64_t>(samples.size());
    if (const auto excess = static_cast<std::int64_t>(window_.size()) - kWindowSamples; excess > 0) {
        window_.erase(window_.begin(), window_.begin() + excess);
        windowStart_ += excess;
    }
    while (!settledSlots_.empty() &&
           (settled_ - static_cast<std::int64_t>(settledSlots_.size())) * kFrameSamples < windowStart_) {
        settledSlots_.pop_front();
    }
    if (received_ - lastRun_ < kStepSamples) return std::nullopt;
    lastRun_ = received_;
    const std::int64_t target = (received_ - kLagSamples) / kFrameSamples;
    if (received_ < kLagSamples || target <= settled_) return std::nullopt;

    const std::vector<SpeakerSegment> segments = clustering_.diarize(window_, std::stop_token());
    const std::vector<std::pair<std::string, Slot>> slots = slotsOf(segments);
    LiveSpeakerPrediction prediction{settled_, static_cast<double>(static_cast<float>(kFrameSamples) / 16000.0F), {}};
    prediction.probabilities.reserve(static_cast<std::size_t>(target - settled_) * kSlots);
    std::size_t next = 0;  // segments are in order of start
    for (std::int64_t frame = settled_; frame < target; ++frame) {
        const double middle =
            static_cast<double>(frame * kFrameSamples + kFrameSamples / 2 - windowStart_) / kSampleRate;
        while (next < segments.size() && segments[next].end <= middle) ++next;
        Slot slot;
        if (next < segments.size() && segments[next].start <= middle) {
            const auto found = std::find_if(slots.begin(), slots.end(),
                                            [&](const auto& s) { return s.first == segments[next].speakerID; });
            slot = found->second;
        }
        for (std::size_t s = 0; s < kSlots; ++s) prediction.probabilities.push_back(slot == s ? kActive : 0.0F);
        settledSlots_.push_back(slot);
    }
    settled_ = target;
    return prediction;
}

}  // namespace nolt
