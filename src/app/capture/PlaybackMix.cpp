/*
 * Keeps one sample queue per stream; hold() appends to it, and addInto() sums the front of every
 * queue into the same block, so streams sound together: 0.25 and 0.5 give 0.75.
 */
#include "app/capture/PlaybackMix.h"

#include <algorithm>

namespace nolt {
namespace {

constexpr std::size_t maxPendingSamples = 48000 * 2;

}  // namespace

void PlaybackMix::hold(std::uint32_t stream, std::span<const float> samples) {
    std::deque<float>& queued = pending_[stream];
    queued.insert(queued.end(), samples.begin(), samples.end());
    while (queued.size() > maxPendingSamples) queued.pop_front();
}

void PlaybackMix::addInto(std::span<float> track) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        std::deque<float>& queued = it->second;
        const std::size_t count = std::min(queued.size(), track.size());
        // With 300 samples queued and a track of 960, only the first 300 change.
        for (std::size_t i = 0; i < count; ++i) track[i] += queued[i];
        queued.erase(queued.begin(), queued.begin() + static_cast<std::ptrdiff_t>(count));
        // A stream that has ended leaves no entry behind.
        it = queued.empty() ? pending_.erase(it) : std::next(it);
    }
}

}  // namespace nolt
