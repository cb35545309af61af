#include "app/live/LiveAudioHandoff.h"

#include <algorithm>
#include <utility>

namespace nolt {

LiveAudioHandoff::LiveAudioHandoff(std::int64_t capacity) : capacity_(std::max<std::int64_t>(1, capacity)) {}

void LiveAudioHandoff::offer(LiveAudioChunk chunk) {
    // The dropped chunk's samples are released after the lock, so the capture never frees a
    // buffer while holding it.
    std::optional<LiveAudioChunk> dropped;
    {
        const std::lock_guard lock(mutex_);
        ++counts_.offered;
        if (finished_) return;
        if (static_cast<std::int64_t>(queue_.size()) >= capacity_) {
            dropped = std::move(queue_.front());
            queue_.pop_front();
            ++counts_.dropped;
            counts_.droppedSeconds += dropped->duration;
        }
        queue_.push_back(std::move(chunk));
        counts_.maxQueued = std::max(counts_.maxQueued, static_cast<std::int64_t>(queue_.size()));
    }
    ready_.notify_one();
}

std::optional<LiveAudioChunk> LiveAudioHandoff::take() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return !queue_.empty() || finished_; });
    if (queue_.empty()) return std::nullopt;
    LiveAudioChunk chunk = std::move(queue_.front());
    queue_.pop_front();
    return chunk;
}

void LiveAudioHandoff::finish() {
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
    }
    ready_.notify_all();
}

LiveAudioHandoff::Counts LiveAudioHandoff::counts() const {
    const std::lock_guard lock(mutex_);
    return counts_;
}

}  // namespace nolt
