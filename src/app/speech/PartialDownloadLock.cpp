#include "app/speech/PartialDownloadLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
    const std::filesystem::path& path) {
    using Failed = std::pair<Failure, FileError>;
    if (!claim(path)) return std::unexpected(Failed{Failure::busy, {}});
    for (;;) {
        int descriptor = -1;
        do {
            descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        } while (descriptor < 0 && errno == EINTR);
        if (descriptor < 0) {
            const int error = errno;
            unclaim(path);
            return std::unexpected(Failed{Failure::file, FileError::system(FileOperation::open, error, path)});
        }
        int locked = -1;
        do {
            locked = ::flock(descriptor, LOCK_EX | LOCK_NB);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const int error = errno;
            ::close(descriptor);
            unclaim(path);
            if (error == EWOULDBLOCK) return std::unexpected(Failed{Failure::busy, {}});
            return std::unexpected(Failed{Failure::file, FileError::system(FileOperation::open, error, path)});
        }
        // The name must still be the file that was locked: the last holder may have renamed
        // or deleted it between our open and our lock.
        struct stat opened{};
        struct stat named{};
        if (::fstat(descriptor, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino) {
            return PartialDownloadLock(path, descriptor);
        }
        ::close(descriptor);
    }
}

PartialDownloadLock::PartialDownloadLock(PartialDownloadLock&& other) noexcept
    : path_(std::move(other.path_)), descriptor_(std::exchange(other.descriptor_, -1)) {}

PartialDownloadLock& PartialDownloadLock::operator=(PartialDownloadLock&& other) noexcept {
    if (this != &other) {
        release();
        path_ = std::move(other.path_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

PartialDownloadLock::~PartialDownloadLock() { release(); }

void PartialDownloadLock::release() noexcept {
    if (descriptor_ < 0) return;
    ::close(descriptor_);  // closing the only descriptor of the open file releases the flock
    descriptor_ = -1;
    unclaim(path_);
}

}  // namespace nolt
