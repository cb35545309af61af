/*
 * Audio becomes features in a rolling window, and each due run clusters that window together with
 * the remembered speech of each slot. The labels of the clustering mean something within one run
 * only, so slotsOf() ties them to lasting slots before process() settles new frames. Those frames
 * then feed settledSlots_ and remembered_, which the next run matches against. Positions are kept
 * in samples, frames of 1280 samples and features of 160, all counted from the last reset.
 */
#include "app/live/VoiceClusteringLiveSpeakerEngine.h"

#include <algorithm>
#include <map>
#include <set>
#include <stop_token>
#include <string>

namespace nolt {
namespace {

// The clustering gives a voice or none, not a degree of certainty, so an active slot gets this
// fixed value and the others get 0.
constexpr float kActive = 0.9F;
// A settled frame spans 1280 / 160 = 8 features, and the 12 s window holds 1200.
constexpr std::int64_t kHopSamples = 160;  // one feature frame, 10 ms
// Quieter than any speech: it keeps the remembered stretches apart.
const VoiceFeatures::Frame kSilence{.logEnergy = -30, .cepstrum = {}, .logPitch = std::nullopt};

}  // namespace

// There is nothing to load or download, so this cannot fail; it only lets process() accept audio.
std::expected<void, std::string> VoiceClusteringLiveSpeakerEngine::prepare(bool) {
    prepared_ = true;
    return {};
}

// Starts a new stream at frame 0 with all slots free. prepared_ stays set, so audio can follow at
// once, whereas release() asks for a new prepare().
void VoiceClusteringLiveSpeakerEngine::reset() {
    stream_.reset();
    features_.clear();
    windowStart_ = 0;
    received_ = 0;
    lastRun_ = 0;
    settled_ = 0;
    settledSlots_.clear();
    for (auto& speech : remembered_) speech.clear();
    slotTaken_ = {};
}

void VoiceClusteringLiveSpeakerEngine::release() {
    reset();
    features_.shrink_to_fit();
    heard_ = {};
    prepared_ = false;
}

std::vector<std::pair<std::string, VoiceClusteringLiveSpeakerEngine::Slot>> VoiceClusteringLiveSpeakerEngine::slotsOf(
    const std::vector<SpeakerSegment>& segments, std::int64_t target) {
    // The stream's number of the frame at the front of settledSlots_: with settled_ at 50 and 40
    // slots kept, it is 10.
    const std::int64_t firstSettled = settled_ - static_cast<std::int64_t>(settledSlots_.size());
    // Label to the number of its settled frames in each slot.
    std::map<std::string, std::array<std::int64_t, kSlots>> votes;
    // The labels heard in the frames settled now.
    std::set<std::string> settling;
    // The map sorts by label, so this list keeps the order in which the voices first appear; free
    // slots are given out in that order.
    std::vector<std::string> order;
    for (const SpeakerSegment& segment : segments) {
        auto [entry, added] = votes.try_emplace(segment.speakerID, std::array<std::int64_t, kSlots>{});
        if (added) order.push_back(segment.speakerID);
        const auto sample = [&](double seconds) {
            // Segment times count from the start of the window; this turns them into sample
            // positions in the stream.
            return windowStart_ + static_cast<std::int64_t>(seconds * kSampleRate);
        };
        const std::int64_t from = std::max(firstSettled, sample(segment.start) / kFrameSamples);
        const std::int64_t to = std::min(settled_, sample(segment.end) / kFrameSamples);
        for (std::int64_t frame = from; frame < to; ++frame) {
            if (const Slot slot = settledSlots_[static_cast<std::size_t>(frame - firstSettled)]) ++entry->second[*slot];
        }
        // The segment must overlap the frames from settled_ up to target. Remembered speech lies
        // after the window's audio and so beyond target, which keeps a voice found only there from
        // counting as settling.
        if (sample(segment.start) < target * kFrameSamples && sample(segment.end) > settled_ * kFrameSamples) {
            settling.insert(segment.speakerID);
        }
        // Remembered speech of a slot, heard after the window's.
        const auto feature = [](double seconds) {
            return static_cast<std::int64_t>(seconds / VoiceFeatures::kFrameSeconds);
        };
        for (std::size_t slot = 0; slot < kSlots; ++slot) {
            const auto begin = static_cast<std::int64_t>(rememberedAt_[slot].first);
            const auto end = static_cast<std::int64_t>(rememberedAt_[slot].second);
            const std::int64_t overlap = std::min(end, feature(segment.end)) - std::max(begin, feature(segment.start));
            // Features are turned into frames so that both kinds of vote weigh the same: an
            // overlap of 300 features adds 300 / 8 = 37 votes.
            if (overlap > 0) entry->second[slot] += overlap / (kFrameSamples / kHopSamples);
        }
    }
    std::vector<std::pair<std::string, Slot>> slots;
    for (const std::string& label : order) {
        const std::array<std::int64_t, kSlots>& count = votes[label];
        const auto best = std::max_element(count.begin(), count.end());
        Slot slot;
        // Any vote for a known slot wins over taking a new one. On a tie the lower slot wins, as
        // max_element returns the first maximum. Two labels may get the same slot when the
        // clustering has split one voice.
        if (*best > 0) {
            slot = static_cast<std::size_t>(best - count.begin());
        } else if (const auto free = std::find(slotTaken_.begin(), slotTaken_.end(), false);
                   settling.contains(label) && free != slotTaken_.end()) {
            // Only a voice heard in the frames settled now takes a slot: one that has not
            // reached them yet waits, so that it keeps no slot it may never fill.
            *free = true;
            slot = static_cast<std::size_t>(free - slotTaken_.begin());
        }
        slots.emplace_back(label, slot);
    }
    return slots;
}

void VoiceClusteringLiveSpeakerEngine::remember(std::int64_t frame, std::size_t slot) {
    // Negative when the frame began before the window, hence the clamp below. With frame 0 and
    // windowStart_ at 800, first is -5 and end is 3, so features 0 to 2 are kept.
    const std::int64_t first = (frame * kFrameSamples - windowStart_) / kHopSamples;
    const std::int64_t end = std::min(first + kFrameSamples / kHopSamples, static_cast<std::int64_t>(features_.size()));
    std::deque<VoiceFeatures::Frame>& speech = remembered_[slot];
    for (std::int64_t at = std::max<std::int64_t>(first, 0); at < end; ++at)
        speech.push_back(features_[static_cast<std::size_t>(at)]);
    while (speech.size() > kRememberedFeatures) speech.pop_front();
}

std::optional<LiveSpeakerPrediction> VoiceClusteringLiveSpeakerEngine::process(std::span<const float> samples) {
    if (!prepared_) return std::nullopt;
    stream_.append(samples, features_);
    received_ += static_cast<std::int64_t>(samples.size());
    constexpr std::int64_t kWindowFeatures = kWindowSamples / kHopSamples;
    // With 1250 features the oldest 50 go and windowStart_ moves on by 8000 samples. Both must
    // change together, or every segment time would point at the wrong audio.
    if (const auto excess = static_cast<std::int64_t>(features_.size()) - kWindowFeatures; excess > 0) {
        features_.erase(features_.begin(), features_.begin() + excess);
        windowStart_ += excess * kHopSamples;
    }
    // Drops the slots of frames that begin before the window, as their audio is no longer
    // clustered. With windowStart_ at 8000, frame 6 (sample 7680) goes and frame 7 (sample 8960)
    // stays.
    while (!settledSlots_.empty() &&
           (settled_ - static_cast<std::int64_t>(settledSlots_.size())) * kFrameSamples < windowStart_) {
        settledSlots_.pop_front();
    }
    // Counts samples rather than calls, so one long block leads to a single run.
    if (received_ - lastRun_ < kStepSamples) return std::nullopt;
    lastRun_ = received_;
    // Only frames that end at least the lag behind the newest sample are settled. At 64000 samples
    // received, target is 32000 / 1280 = 25; at 96000 it is 50, so that run settles frames 25 to
    // 49.
    const std::int64_t target = (received_ - kLagSamples) / kFrameSamples;
    if (received_ < kLagSamples || target <= settled_) return std::nullopt;

    heard_.assign(features_.begin(), features_.end());
    // With a full window and full memories, slot 0's speech lies at features 1300 to 1600 and slot
    // 1's at 1700 to 2000. An empty memory gives an empty range, which can win no votes.
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        heard_.insert(heard_.end(), kSeparatorFeatures, kSilence);
        rememberedAt_[slot].first = heard_.size();
        heard_.insert(heard_.end(), remembered_[slot].begin(), remembered_[slot].end());
        rememberedAt_[slot].second = heard_.size();
    }
    const std::vector<SpeakerSegment> segments = clustering_.diarizeFrames(heard_, std::stop_token());
    const std::vector<std::pair<std::string, Slot>> slots = slotsOf(segments, target);
    LiveSpeakerPrediction prediction{settled_, static_cast<double>(static_cast<float>(kFrameSamples) / 16000.0F), {}};
    // Laid out frame by frame, with kSlots values for each.
    prediction.probabilities.reserve(static_cast<std::size_t>(target - settled_) * kSlots);
    std::size_t next = 0;  // segments are in order of start
    for (std::int64_t frame = settled_; frame < target; ++frame) {
        // A frame belongs to the segment that covers its middle. With the window starting at 0,
        // frame 25 is judged at 32640 / 16000 = 2.04 s.
        const double middle =
            static_cast<double>(frame * kFrameSamples + kFrameSamples / 2 - windowStart_) / kSampleRate;
        while (next < segments.size() && segments[next].end <= middle) ++next;
        Slot slot;
        if (next < segments.size() && segments[next].start <= middle) {
            // The label is found without fail, because slotsOf() returns an entry for every label
            // among the segments, even one without a slot.
            const auto found = std::find_if(slots.begin(), slots.end(),
                                            [&](const auto& s) { return s.first == segments[next].speakerID; });
            slot = found->second;
        }
        for (std::size_t s = 0; s < kSlots; ++s) prediction.probabilities.push_back(slot == s ? kActive : 0.0F);
        settledSlots_.push_back(slot);
        // Frames are remembered in order of time, so the oldest speech of a slot falls out first.
        // It is heard from the next run on, as heard_ is already built.
        if (slot) remember(frame, *slot);
    }
    settled_ = target;
    return prediction;
}

}  // namespace nolt
