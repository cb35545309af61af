#include "app/speech/PartialDownloadLock.h"

#include "core/files/FileSystem.h"

#include <cerrno>
#include <set>
#include <utility>

#include "core/base/MutexLock.h"

namespace nolt {

namespace {

// The partial files claimed in this process.
Mutex claimsMutex;
std::set<std::filesystem::path> claims GUARDED_BY(claimsMutex);

bool claim(const std::filesystem::path& path) {
    MutexLock lock(claimsMutex);
    return claims.insert(path).second;
}

void unclaim(const std::filesystem::path& path) {
    MutexLock lock(claimsMutex);
    claims.erase(path);
}

}  // namespace

std::expected<PartialDownloadLock, std::pair<PartialDownloadLock::Failure, FileError>> PartialDownloadLock::acquire(
    FileSystem& files, const std::filesystem::path& path) {
    using Failed = std::pair<Failure, FileError>;
    if (!claim(path)) return std::unexpected(Failed{Failure::busy, {}});
    for (;;) {
        std::expected<FileLock, FileError> lock = files.lockExclusively(path);
        if (!lock) {
            unclaim(path);
            if (lock.error().errorNumber == EWOULDBLOCK) return std::unexpected(Failed{Failure::busy, {}});
            return std::unexpected(Failed{Failure::file, lock.error()});
        }
        // The name must still be the file that was locked: the last holder may have renamed
        // or deleted it between our open and our lock.
        const std::expected<FileStatus, FileError> named = files.linkStatus(path);
        if (named && named->device == lock->status().device && named->inode == lock->status().inode) {
            return PartialDownloadLock(path, std::move(*lock));
        }
        // Only a name that went away is worth another try; any other failure would repeat.
        if (!named && !named.error().notFound()) {
            unclaim(path);
            return std::unexpected(Failed{Failure::file, named.error()});
        }
    }
}

PartialDownloadLock::PartialDownloadLock(PartialDownloadLock&& other) noexcept
    : path_(std::move(other.path_)), lock_(std::exchange(other.lock_, std::nullopt)) {}

PartialDownloadLock& PartialDownloadLock::operator=(PartialDownloadLock&& other) noexcept {
    if (this != &other) {
        release();
        path_ = std::move(other.path_);
        lock_ = std::exchange(other.lock_, std::nullopt);
    }
    return *this;
}

PartialDownloadLock::~PartialDownloadLock() { release(); }

void PartialDownloadLock::release() noexcept {
    if (!lock_) return;
    lock_.reset();
    unclaim(path_);
}

}  // namespace nolt
