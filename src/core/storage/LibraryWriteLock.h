// The one-writer rule of a library folder: the app holds an exclusive flock(2) on
// "local/library.lock" for as long as it may write the library, and a second process (a second
// app instance) that asks for it is refused at once instead of waiting. Readers never take it.
//
// The lock belongs to the open descriptor: it lasts until this object is destroyed (or the
// process ends, also by a crash), and a second acquire in the same process is refused as well.
// The lock file itself is left in place; its content is never used. Move-only; any thread.
#pragma once

#include "core/files/FileLock.h"
#include "core/files/FileSystem.h"
#include "core/storage/StorageError.h"

#include <expected>
#include <filesystem>

namespace nolt {

class LibraryWriteLock {
public:
    static constexpr std::string_view fileName = "library.lock";

    // Takes the lock in `localDirectory` (created when missing, through `files`). Fails with
    // libraryInUse while any other holder keeps it, or with the file error of the step that failed.
    [[nodiscard]] static std::expected<LibraryWriteLock, StorageError> acquire(
        FileSystem& files, const std::filesystem::path& localDirectory);

private:
    explicit LibraryWriteLock(FileLock lock) : lock_(std::move(lock)) {}

    FileLock lock_;
};

}  // namespace nolt
