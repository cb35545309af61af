// The recording-space notice of the meeting being recorded: measures how much recording still
// fits where the meeting is written (the folder's write access and the free space of the
// library's volume) as soon as it is given a place, then again every `recheckSeconds` while
// it keeps the place, and publishes the warning. Each measurement runs on the workers, so the
// disk is never asked on the main thread; a new place, or none, drops the old place's warning
// at once and any measurement of it still under way.
//
// Threads: the main thread (the loop's); the workers only read the file system, which must be
// safe from any thread. The loop, the workers and the file system must outlive it.
#pragma once

#include <filesystem>
#include <optional>

#include "app/base/Published.h"
#include "app/store/RecordingSpace.h"
#include "core/async/MainLoop.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"
#include "core/async/ThreadPool.h"
#include "core/files/FileSystem.h"

namespace nolt {

class RecordingSpaceWatch {
public:
    inline static constexpr double recheckSeconds = 30;

    // Where a recording is being written: the meeting's folder in the library.
    struct Place {
        std::filesystem::path folder;
        std::filesystem::path library;
        bool operator==(const Place&) const = default;
    };

    RecordingSpaceWatch(MainLoop& loop, ThreadPool& workers, FileSystem& files);
    RecordingSpaceWatch(const RecordingSpaceWatch&) = delete;
    RecordingSpaceWatch& operator=(const RecordingSpaceWatch&) = delete;

    // Watches `place` (nothing: stops watching); the same place again changes nothing.
    void watch(std::optional<Place> place);
    // The last measurement's warning; none before the first, while there is room, or when the
    // space cannot be read.
    const Published<std::optional<RecordingSpace::Warning>>& warning() const { return warning_; }

private:
    Task<void> measure(Place place);

    ThreadPool& workers_;
    FileSystem& files_;
    std::optional<Place> place_;
    Published<std::optional<RecordingSpace::Warning>> warning_;
    // Last: its tasks use everything above.
    TaskScope scope_;
};

}  // namespace nolt
