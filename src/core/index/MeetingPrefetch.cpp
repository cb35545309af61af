/*
 * Hands meetings from a reading thread to the consumer through a bounded queue. run() waits for
 * room, reads and appends; next() waits for an entry, takes the front and signals the freed room.
 * Both wait on the same condition variable, so each checks its own condition again after waking.
 */
#include "core/index/MeetingPrefetch.h"

#include "core/base/MutexLock.h"
#include "core/base/ThreadStart.h"

#include <utility>

namespace nolt {

MeetingPrefetch::MeetingPrefetch(std::size_t count, Read read, std::size_t depth)
    : count_(count),
      depth_(depth < 1 ? 1 : depth),
      read_(std::move(read)),
      thread_([this](std::stop_token stop) {
          ThreadStart::run();
          run(std::move(stop));
      }) {}

MeetingPrefetch::~MeetingPrefetch() {
    thread_.request_stop();
    thread_.join();
}

void MeetingPrefetch::run(std::stop_token stop) {
    // A stop wakes the wait below; taking the lock first means it cannot slip in between the
    // wait's check and its sleep.
    std::stop_callback wake(stop, [this] {
        MutexLock lock(mutex_);
        changed_.notify_all();
    });
    for (std::size_t index = 0; index < count_; ++index) {
        {
            MutexLock lock(mutex_);
            while (ready_.size() >= depth_ && !stop.stop_requested()) {
                changed_.wait(lock);
            }
            // Still full after the wait means that a stop ended it.
            if (ready_.size() >= depth_) {
                return;
            }
        }
        // Read without the lock, so next() can take finished meetings meanwhile. Only this thread
        // appends, so the room found above remains.
        std::optional<LibraryMeeting> meeting = read_(index);
        {
            MutexLock lock(mutex_);
            ready_.push_back(std::move(meeting));
        }
        changed_.notify_all();
    }
}

std::optional<LibraryMeeting> MeetingPrefetch::next() {
    MutexLock lock(mutex_);
    // An unreadable meeting is queued as none, so only an empty queue means waiting.
    while (ready_.empty()) {
        changed_.wait(lock);
    }
    std::optional<LibraryMeeting> meeting = std::move(ready_.front());
    ready_.pop_front();
    lock.unlock();
    changed_.notify_all();
    return meeting;
}

}  // namespace nolt
