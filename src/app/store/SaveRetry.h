// When the meeting store writes again what it could not save. While a save is failing it looks
// at the library volume's free space every `checkSeconds`, and asks for the retry as soon as
// there is more free space than when a save last failed (someone freed space), or else once
// its back-off has passed: one check after the first failure, twice as many after each failed
// retry, at most `longestWaitChecks`. recovered() ends the back-off.
//
// Threads: the loop's thread only; `retry` runs there. The loop and the file system must
// outlive it.
#pragma once

#include "core/async/DelayedCall.h"
#include "core/async/MainLoop.h"
#include "core/files/FileSystem.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace nolt {

class SaveRetry {
public:
    static constexpr double checkSeconds = 5;
    static constexpr int longestWaitChecks = 12;

    SaveRetry(MainLoop& loop, FileSystem& files, std::filesystem::path volume, std::move_only_function<void()> retry);
    SaveRetry(const SaveRetry&) = delete;
    SaveRetry& operator=(const SaveRetry&) = delete;

    // A save failed just now. Failures while a retry is already waiting do not lengthen it.
    void failed();
    // Nothing is failing any more: no retry waits, and the next failure starts the back-off anew.
    void recovered();
    bool waiting() const { return check_.pending(); }

private:
    void check();
    std::optional<std::uint64_t> freeSpace() const;

    FileSystem& files_;
    std::filesystem::path volume_;
    std::move_only_function<void()> retry_;
    DelayedCall check_;
    // Checks to wait after the last failure, and how many of them are left.
    int waitChecks_ = 0;
    int checksLeft_ = 0;
    std::optional<std::uint64_t> freeAtFailure_;
};

}  // namespace nolt
