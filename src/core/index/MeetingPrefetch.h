// Reads meetings ahead of a long database write on a thread of its own, so that reading and
// decoding the meeting files overlaps the writing instead of adding to it. Meetings come back
// in index order, and at most `depth` decoded meetings wait at any time, so a large library is
// still never held in memory at once.
//
// One consumer thread calls next(); the read function runs on the prefetch thread and must be
// safe to call there. Destruction stops the reading (after the meeting being read) and joins
// the thread, so an aborted write may drop it at any point. Not copyable or movable.
#pragma once

#include "core/base/ConditionVariable.h"
#include "core/base/Mutex.h"
#include "core/storage/LibraryMeeting.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <thread>

namespace nolt {

class MeetingPrefetch {
public:
    // The meeting at a position of the caller's list, none when it cannot be read.
    using Read = std::function<std::optional<LibraryMeeting>(std::size_t index)>;

    MeetingPrefetch(std::size_t count, Read read, std::size_t depth = 8);
    MeetingPrefetch(const MeetingPrefetch&) = delete;
    MeetingPrefetch& operator=(const MeetingPrefetch&) = delete;
    ~MeetingPrefetch();

    // The next position's meeting, waiting for it when it is not read yet. Called at most
    // `count` times.
    std::optional<LibraryMeeting> next();

private:
    void run(std::stop_token stop);

    const std::size_t count_;
    const std::size_t depth_;
    Read read_;
    Mutex mutex_;
    ConditionVariable changed_;
    std::deque<std::optional<LibraryMeeting>> ready_ GUARDED_BY(mutex_);
    // Declared last: it starts reading once every other member exists.
    std::jthread thread_;
};

}  // namespace nolt
