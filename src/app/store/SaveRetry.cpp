/*
 * Runs the back-off on one delayed check: failed() arms it, and check() either arms it again or
 * calls the retry and leaves it to the next failed() to go on.
 */
#include "app/store/SaveRetry.h"

#include <algorithm>

namespace nolt {

SaveRetry::SaveRetry(MainLoop& loop, FileSystem& files, std::filesystem::path volume,
                     std::move_only_function<void()> retry)
    : files_(files), volume_(std::move(volume)), retry_(std::move(retry)),
      check_(loop, checkSeconds, DelayedCall::Restart::never, [this] { check(); }) {}

void SaveRetry::failed() {
    freeAtFailure_ = freeSpace();
    if (check_.pending()) return;
    // The waits run 1, 2, 4, 8, 12, 12 checks, so from 5 to 60 seconds.
    waitChecks_ = waitChecks_ == 0 ? 1 : std::min(waitChecks_ * 2, longestWaitChecks);
    checksLeft_ = waitChecks_;
    check_.request();
}

void SaveRetry::recovered() {
    check_.cancel();
    waitChecks_ = 0;
    checksLeft_ = 0;
    freeAtFailure_.reset();
}

void SaveRetry::check() {
    const std::optional<std::uint64_t> free = freeSpace();
    // A reading that is unknown on either side counts as no space freed, which leaves the decision
    // to the countdown.
    const bool spaceFreed = free && freeAtFailure_ && *free > *freeAtFailure_;
    if (spaceFreed || --checksLeft_ <= 0) {
        retry_();
        return;
    }
    check_.request();
}

std::optional<std::uint64_t> SaveRetry::freeSpace() const {
    const std::expected<std::uint64_t, FileError> free = files_.availableSpace(volume_);
    if (!free) return std::nullopt;
    return *free;
}

}  // namespace nolt
