/*
 * Passes chunks through a fixed ring under one lock, with a condition variable to wake the
 * consumer.
 */
#include "app/live/LiveAudioHandoff.h"

#include <algorithm>
#include <utility>

#include "core/base/MutexLock.h"

namespace nolt {

// At least one place keeps the modulo by ring_.size() defined.
LiveAudioHandoff::LiveAudioHandoff(std::int64_t capacity)
    : capacity_(std::max<std::int64_t>(1, capacity)), ring_(static_cast<std::size_t>(capacity_)) {}

void LiveAudioHandoff::offer(LiveAudioChunk chunk) {
    // The dropped chunk's samples are released after the lock, so the capture never frees a
    // buffer while holding it.
    std::optional<LiveAudioChunk> dropped;
    bool wake = false;
    {
        const MutexLock lock(mutex_);
        ++counts_.offered;
        if (finished_) return;
        if (count_ == ring_.size()) {
            dropped = std::move(ring_[head_]);
            head_ = (head_ + 1) % ring_.size();
            --count_;
            ++counts_.dropped;
            counts_.droppedSeconds += dropped->duration;
        }
        // With 4 places, head_ 3 and count_ 2, places 3 and 0 are taken and the chunk goes to (3 +
        // 2) % 4 = 1.
        ring_[(head_ + count_) % ring_.size()] = std::move(chunk);
        ++count_;
        counts_.maxQueued = std::max(counts_.maxQueued, static_cast<std::int64_t>(count_));
        // Read under the lock, so no wake is lost: a consumer not yet waiting sees count_ before
        // it sleeps.
        wake = consumerWaits_;
    }
    if (wake) ready_.notify_one();
}

std::optional<LiveAudioChunk> LiveAudioHandoff::take() {
    MutexLock lock(mutex_);
    consumerWaits_ = true;
    while (count_ == 0 && !finished_) ready_.wait(lock);
    consumerWaits_ = false;
    if (count_ == 0) return std::nullopt;
    std::optional<LiveAudioChunk> chunk = std::move(ring_[head_]);
    // A moved-from optional still holds a value; reset() empties the place.
    ring_[head_].reset();
    head_ = (head_ + 1) % ring_.size();
    --count_;
    return chunk;
}

void LiveAudioHandoff::finish() {
    {
        const MutexLock lock(mutex_);
        finished_ = true;
    }
    ready_.notify_all();
}

LiveAudioHandoff::Counts LiveAudioHandoff::counts() const {
    const MutexLock lock(mutex_);
    return counts_;
}

}  // namespace nolt
