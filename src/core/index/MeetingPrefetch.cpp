#include "core/index/MeetingPrefetch.h"

#include <utility>

namespace nolt {

MeetingPrefetch::MeetingPrefetch(std::size_t count, Read read, std::size_t depth)
    : count_(count),
      depth_(depth < 1 ? 1 : depth),
      read_(std::move(read)),
      thread_([this](std::stop_token stop) { run(std::move(stop)); }) {}

MeetingPrefetch::~MeetingPrefetch() {
    thread_.request_stop();
    thread_.join();
}

void MeetingPrefetch::run(std::stop_token stop) {
    for (std::size_t index = 0; index < count_; ++index) {
        {
            std::unique_lock lock(mutex_);
            if (!changed_.wait(lock, stop, [&] { return ready_.size() < depth_; })) {
                return;
            }
        }
        std::optional<LibraryMeeting> meeting = read_(index);
        {
            std::lock_guard lock(mutex_);
            ready_.push_back(std::move(meeting));
        }
        changed_.notify_all();
    }
}

std::optional<LibraryMeeting> MeetingPrefetch::next() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !ready_.empty(); });
    std::optional<LibraryMeeting> meeting = std::move(ready_.front());
    ready_.pop_front();
    lock.unlock();
    changed_.notify_all();
    return meeting;
}

}  // namespace nolt
