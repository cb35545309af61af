// An exclusive flock(2) held on an open file, made by FileSystem::lockExclusively. The lock
// belongs to the open descriptor: it lasts until this object is destroyed (or the process
// ends, also by a crash). Its status was taken with fstat once the lock was held, so it
// describes the very file that is locked, whatever happened to its name since.
//
// Move-only; any thread, one at a time.
#pragma once

#include <utility>

#include "core/files/FileStatus.h"

namespace nolt {

class FileLock {
public:
    FileLock(int descriptor, FileStatus status) : descriptor_(descriptor), status_(status) {}
    FileLock(FileLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)), status_(other.status_) {}
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock() { release(); }

    // The locked file at the time the lock was taken.
    const FileStatus& status() const { return status_; }

private:
    // Closing the only descriptor of the open file releases the lock.
    void release() noexcept;

    int descriptor_ = -1;
    FileStatus status_;
};

}  // namespace nolt
