// The bounded queue between the capture and one live consumer. The capture's offer() never
// waits for the consumer: when `capacity` chunks already wait, the oldest is dropped and
// counted. finish() lets the consumer take what waits and then see the end; offers after it are
// refused (and still counted as offered).
//
// Threads: offer() on the capture's queue, take() on the one consumer's thread, counts() and
// finish() on any; one short lock guards the queue and the counts.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/live/LiveAudioChunk.h"
#include "core/base/ConditionVariable.h"
#include "core/base/Mutex.h"

namespace nolt {

class LiveAudioHandoff {
public:
    struct Counts {
        std::int64_t offered = 0;
        std::int64_t dropped = 0;
        double droppedSeconds = 0;
        std::int64_t maxQueued = 0;

        bool operator==(const Counts&) const = default;
    };

    // A capacity below 1 is 1.
    explicit LiveAudioHandoff(std::int64_t capacity);
    LiveAudioHandoff(const LiveAudioHandoff&) = delete;
    LiveAudioHandoff& operator=(const LiveAudioHandoff&) = delete;

    std::int64_t capacity() const { return capacity_; }
    void offer(LiveAudioChunk chunk);
    // The next chunk, waiting for one; none once finished and drained.
    std::optional<LiveAudioChunk> take();
    void finish();
    Counts counts() const;

private:
    const std::int64_t capacity_;
    mutable Mutex mutex_;
    ConditionVariable ready_;
    // A ring of `capacity` places, so that an offer never allocates: `count_` chunks wait from
    // `head_` on.
    std::vector<std::optional<LiveAudioChunk>> ring_ GUARDED_BY(mutex_);
    std::size_t head_ GUARDED_BY(mutex_) = 0;
    std::size_t count_ GUARDED_BY(mutex_) = 0;
    bool finished_ GUARDED_BY(mutex_) = false;
    // The consumer waits in take(): only then does an offer wake it.
    bool consumerWaits_ GUARDED_BY(mutex_) = false;
    Counts counts_ GUARDED_BY(mutex_);
};

}  // namespace nolt
