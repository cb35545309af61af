#include "core/storage/LibraryWriteLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace nolt {

std::expected<LibraryWriteLock, StorageError> LibraryWriteLock::acquire(FileSystem& files,
                                                                        const std::filesystem::path& localDirectory) {
    if (std::expected<void, FileError> created = files.createFolderDurably(localDirectory, 0755, localDirectory.parent_path()); !created) {
        return std::unexpected(StorageError::file(created.error()));
    }
    const std::filesystem::path path = localDirectory / fileName;
    int descriptor = -1;
    do {
        descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        return std::unexpected(StorageError::file(FileError::system(FileOperation::open, errno, path)));
    }
    int locked = -1;
    do {
        locked = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        ::close(descriptor);
        if (error == EWOULDBLOCK) {
            return std::unexpected(StorageError::of(StorageError::Kind::libraryInUse));
        }
        return std::unexpected(StorageError::file(FileError::system(FileOperation::open, error, path)));
    }
    return LibraryWriteLock(descriptor);
}

LibraryWriteLock::LibraryWriteLock(LibraryWriteLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

LibraryWriteLock& LibraryWriteLock::operator=(LibraryWriteLock&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

LibraryWriteLock::~LibraryWriteLock() {
    if (descriptor_ >= 0) {
        // Closing the only descriptor of the open file releases the lock.
        ::close(descriptor_);
    }
}

}  // namespace nolt
