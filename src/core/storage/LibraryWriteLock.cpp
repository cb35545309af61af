/*
 * Creates the folder first, since the lock file is opened inside it, then passes the held lock to
 * the caller in the returned object.
 */
#include "core/storage/LibraryWriteLock.h"

namespace nolt {

std::expected<LibraryWriteLock, StorageError> LibraryWriteLock::acquire(FileSystem& files,
                                                                        const std::filesystem::path& localDirectory) {
    if (std::expected<void, FileError> created =
            files.createFolderDurably(localDirectory, FileModes::privateFolder, localDirectory.parent_path());
        !created) {
        return std::unexpected(StorageError::file(created.error()));
    }
    std::expected<FileLock, FileError> lock = files.lockExclusively(localDirectory / fileName);
    if (!lock) {
        // flock(2) reports a lock held elsewhere as EWOULDBLOCK; any other number is a file
        // failure and keeps its own error.
        if (lock.error().errorNumber == EWOULDBLOCK) {
            return std::unexpected(StorageError::of(StorageError::Kind::libraryInUse));
        }
        return std::unexpected(StorageError::file(lock.error()));
    }
    return LibraryWriteLock(std::move(*lock));
}

}  // namespace nolt
