// Measures the library's disk use for the storage settings and the recording-space notice.
// The walk never follows a symbolic link: a link is neither counted nor entered, so a link to
// a large folder elsewhere cannot inflate the figures or lead the walk out of the library.
// Hidden files count. Nothing here fails: an unreadable folder adds nothing, an unreadable
// file is skipped, an unreadable volume gives no free space.
//
// measure() and the rest are synchronous and keep no state (any thread); measureInBackground()
// walks on a pool thread so that the caller's loop stays free.
#pragma once

#include "app/store/LibraryUsage.h"
#include "core/async/Task.h"
#include "core/async/ThreadPool.h"
#include "core/files/FileSystem.h"
#include "core/model/MeetingList.h"
#include "core/model/Meeting.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::LibraryStorage {

using Path = std::filesystem::path;

// File-name extensions (compared in lower case) that count as recordings.
inline constexpr std::array<std::string_view, 10> audioExtensions{"m4a",  "mp3",  "wav", "mp4", "mpeg",
                                                                  "mpga", "webm", "aac", "caf", "aiff"};

struct FileSize {
    std::string relativePath;
    std::int64_t bytes = 0;
    bool operator==(const FileSize&) const = default;
};

LibraryUsage measure(FileSystem& files, const Path& root, const MeetingList& meetings);
// measure() on `pool`, with its own copy of the meetings.
Task<LibraryUsage> measureInBackground(ThreadPool& pool, FileSystem& files, Path root, MeetingList meetings);
// Every regular file below `folder`, by its path relative to it, in listing order.
std::vector<FileSize> files(FileSystem& files, const Path& folder);
// Free bytes of the volume that holds `location`, or of its nearest existing ancestor.
std::optional<std::int64_t> freeBytes(FileSystem& files, const Path& location);

}  // namespace nolt::LibraryStorage
