// Small PNG thumbnails of material files, at most 96 pixels a side and turned upright, kept in
// memory for the 128 files used most recently so that the materials list does not decode full
// images again. A thumbnail is made again when its file's size or modification time changes.
// Only regular files of 1 to 500,000,000 bytes are looked at, never through a symbolic link;
// every failure gives none and leaves the cache as it was. Nothing is written to disk.
//
// The app makes one; load() is awaited from the loop's thread, where the task resumes. All state
// lives on the cache's own queue, one load at a time, so a second load of a file that is being
// made waits and finds the fresh entry. A stop is honoured before anything is read and after
// the thumbnail is made, before it is stored. Destroying the cache waits for the load that runs.
#pragma once

#include "core/async/Task.h"
#include "core/base/SerialQueue.h"
#include "core/files/FileSystem.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <optional>
#include <stop_token>

namespace nolt {

class AttachmentThumbnailCache {
public:
    static constexpr int maximumSide = 96;
    static constexpr std::size_t maximumEntries = 128;

    // `files` must outlive the cache and be usable from its queue.
    explicit AttachmentThumbnailCache(FileSystem& files);
    AttachmentThumbnailCache(const AttachmentThumbnailCache&) = delete;
    AttachmentThumbnailCache& operator=(const AttachmentThumbnailCache&) = delete;

    // The PNG bytes of the thumbnail of the material at `file`, or none. Paths are compared
    // as given: two paths to one file are two entries.
    Task<std::optional<QByteArray>> load(std::filesystem::path file);

private:
    struct Entry {
        std::uint64_t bytes = 0;
        std::optional<double> modified;
        QByteArray thumbnail;
    };

    std::optional<QByteArray> loadNow(const std::filesystem::path& file, const std::stop_token& stop);
    void touch(const std::filesystem::path& file);

    FileSystem& files_;
    // Reached only on the queue.
    std::map<std::filesystem::path, Entry> entries_;
    std::list<std::filesystem::path> recent_;  // least recently used first
    // Last: destroyed first, so that no job outlives what it uses.
    SerialQueue queue_;
};

}  // namespace nolt
