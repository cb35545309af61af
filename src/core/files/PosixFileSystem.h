// The FileSystem of the running system: each primitive is one or a few POSIX calls, retried on
// EINTR where the call allows it. Holds no state: one instance may serve every thread.
#pragma once

#include "core/files/FileSystem.h"

namespace nolt {

// Failures come back as FileError values rather than exceptions. Methods ending in `In` and
// syncOpenFolder act through an OpenFolder's descriptor and so keep to that folder even when its
// path is renamed or replaced; the others look their path up afresh on each call, so two calls in
// a row may meet different files.
class PosixFileSystem final : public FileSystem {
public:
    // Yields regular files only: a folder, FIFO or device is refused as notRegularFile.
    [[nodiscard]] std::expected<std::unique_ptr<ReadableFile>, FileError> openForReading(const Path& path,
                                                                                         SymbolicLinks links) override;
    // Fails when the name exists in any form, a dangling link included.
    [[nodiscard]] std::expected<std::unique_ptr<WritableFile>, FileError> createExclusive(const Path& path,
                                                                                          mode_t mode) override;
    [[nodiscard]] std::expected<std::unique_ptr<WritableFile>, FileError> openForAppending(const Path& path) override;
    [[nodiscard]] std::expected<void, FileError> rename(const Path& from, const Path& to) override;
    // Existence test and rename are one step in the kernel, so no other process can take the name
    // in between. The error carries `to` when that name is taken, else `from`.
    [[nodiscard]] std::expected<void, FileError> renameNoReplace(const Path& from, const Path& to) override;
    [[nodiscard]] std::expected<void, FileError> link(const Path& existing, const Path& newName) override;
    [[nodiscard]] std::expected<void, FileError> exchange(const Path& first, const Path& second) override;
    [[nodiscard]] std::expected<void, FileError> createSymbolicLink(const Path& target, const Path& linkPath) override;
    // Does not wait: fails at once while the lock is held elsewhere. Creates the lock file when
    // missing and refuses a link in its place.
    [[nodiscard]] std::expected<FileLock, FileError> lockExclusively(const Path& path) override;
    [[nodiscard]] std::expected<void, FileError> checkAccess(const Path& path, FileAccess access) override;
    // Follows a link and changes its target.
    [[nodiscard]] std::expected<void, FileError> setPermissions(const Path& path, mode_t mode) override;
    [[nodiscard]] std::expected<void, FileError> removeFile(const Path& path) override;
    // Not undone on failure: part of the tree may already be gone.
    [[nodiscard]] std::expected<void, FileError> removeTree(const Path& path) override;
    // True when removed, false when it was already missing. `relative` must stay below `folder`:
    // "", "../x" and "/x" fail with EINVAL.
    [[nodiscard]] std::expected<bool, FileError> removeFileInside(const Path& folder, const Path& relative) override;
    [[nodiscard]] std::expected<void, FileError> truncateFile(const Path& path, std::uint64_t size) override;
    // Makes missing parents too; an existing folder is a success and keeps its mode.
    [[nodiscard]] std::expected<void, FileError> createFolder(const Path& path, mode_t mode) override;
    [[nodiscard]] std::expected<void, FileError> syncFolder(const Path& path) override;
    [[nodiscard]] std::expected<void, FileError> syncFileSystem(const Path& path) override;
    [[nodiscard]] std::expected<void, FileError> syncFile(const Path& path) override;
    [[nodiscard]] std::expected<std::vector<std::string>, FileError> listFolder(const Path& path,
                                                                                HiddenEntries hidden) override;
    [[nodiscard]] std::expected<FileStatus, FileError> status(const Path& path) override;
    // Describes a link itself, where `status` describes what it points to.
    [[nodiscard]] std::expected<FileStatus, FileError> linkStatus(const Path& path) override;
    [[nodiscard]] std::expected<Path, FileError> resolve(const Path& path) override;
    [[nodiscard]] std::expected<Path, FileError> readLink(const Path& path) override;
    // Leaves the access time alone and sets a link's own time, not its target's.
    [[nodiscard]] std::expected<void, FileError> setModified(const Path& path, double unixSeconds) override;
    [[nodiscard]] std::expected<std::uint64_t, FileError> availableSpace(const Path& path) override;
    // Refuses a path whose last part is a link.
    [[nodiscard]] std::expected<OpenFolder, FileError> openFolder(const Path& path) override;
    [[nodiscard]] std::expected<std::unique_ptr<ReadableFile>, FileError> openForReadingIn(
        const OpenFolder& folder, const std::string& name) override;
    [[nodiscard]] std::expected<std::unique_ptr<WritableFile>, FileError> createExclusiveIn(const OpenFolder& folder,
                                                                                            const std::string& name,
                                                                                            mode_t mode) override;
    [[nodiscard]] std::expected<void, FileError> renameIn(const OpenFolder& folder, const std::string& from,
                                                          const std::string& to) override;
    [[nodiscard]] std::expected<void, FileError> removeFileIn(const OpenFolder& folder,
                                                              const std::string& name) override;
    [[nodiscard]] std::expected<void, FileError> syncOpenFolder(const OpenFolder& folder) override;
    // Moves the descriptor's read position, so one OpenFolder must not be listed by two threads at
    // once.
    [[nodiscard]] std::expected<std::vector<std::string>, FileError> listFolderIn(const OpenFolder& folder,
                                                                                  HiddenEntries hidden) override;
    [[nodiscard]] std::expected<FileStatus, FileError> statusIn(const OpenFolder& folder,
                                                                const std::string& relative) override;

private:
    // The opened descriptor `fd` (or the errno of its failed open) as a regular file to read.
    static std::expected<std::unique_ptr<ReadableFile>, FileError> readableFrom(int fd, const Path& path,
                                                                                SymbolicLinks links);
};

}  // namespace nolt
