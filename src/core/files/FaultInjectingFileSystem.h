// A FileSystem for tests that passes every call on to another one, except the calls it was told
// to break: the nth write, sync, rename (or any other operation, counted per FileOperation)
// fails with a chosen errno without reaching the disk, or the nth write passes on only part of
// its bytes, as a short write does. An EINTR fault tests retries. dropUnsyncedData() then plays
// a power loss: every file written through this object loses what it gained since its last
// successful sync, and every name it made or moved in whose folder was not synced since is
// forgotten. Lock files and the names an exchange traded count as durable at once.
//
// Counting: each primitive call counts once at its operation (syncFile and WritableFile::sync
// at `sync`, renameNoReplace and exchange at `rename`, createSymbolicLink at `link`,
// removeTree at `remove`, checkAccess at `status`, readLink at `resolve`, every open and
// lockExclusively at `open`). The composed operations count their parts: replaceAtomically is
// an open, writes, a sync, a close, a rename and a folder sync. "The nth" is counted from the
// moment the fault is armed (1 is the next call).
//
// Thread rules: any thread may call it and arm faults at the same time. The inner FileSystem
// must outlive this object; the files it opens may outlive it.
#pragma once

#include <cerrno>
#include <memory>
#include <optional>

#include "core/files/FileSystem.h"

namespace nolt {

namespace detail {
struct FaultInjectionState;  // shared with the file handles it opens
}

class FaultInjectingFileSystem final : public FileSystem {
public:
    explicit FaultInjectingFileSystem(FileSystem& inner);

    // The nth call at `operation` from now fails with `errorNumber`, doing nothing.
    void failNth(FileOperation operation, int n, int errorNumber = EIO);
    // Every call at `operation` from the nth on fails with `errorNumber`, until clearFaults().
    void failFrom(FileOperation operation, int n, int errorNumber = EIO);
    // The nth call at `operation` from now, and every later call at any operation, fails with
    // EIO without reaching the disk, until clearFaults(): the process died at that call.
    void killAt(FileOperation operation, int n);
    // The nth write from now writes only its first `bytes` bytes (at least one) and reports that.
    void shortWriteNth(int n, std::size_t bytes);
    // Every call on `path` (any operation that names it) fails with `errorNumber`, until
    // clearFaults(): a file that is gone, or that cannot be reached.
    void failOn(const Path& path, int errorNumber = ENOENT);
    // Every call at `operation` that names a path waits `seconds` before it goes on, until
    // clearFaults(): a slow disk or a stalled network mount.
    void slowDown(FileOperation operation, double seconds);
    // Disarms every fault not yet triggered.
    void clearFaults();
    // Calls seen at `operation` since construction.
    int calls(FileOperation operation) const;

    // Cuts every file opened for writing through this object back to its size at its last
    // successful sync (a file created here and never synced becomes empty). Then forgets the
    // names made here (files, links, folders with everything in them) that no successful sync
    // of their folder covered since, and moves a name renamed here without that sync back to
    // its durable name. Names this object did not make, and removals, count as durable.
    [[nodiscard]] std::expected<void, FileError> dropUnsyncedData();

    [[nodiscard]] std::expected<std::unique_ptr<ReadableFile>, FileError> openForReading(const Path& path,
                                                                                         SymbolicLinks links) override;
    [[nodiscard]] std::expected<std::unique_ptr<WritableFile>, FileError> createExclusive(const Path& path,
                                                                                          mode_t mode) override;
    [[nodiscard]] std::expected<std::unique_ptr<WritableFile>, FileError> openForAppending(const Path& path) override;
    [[nodiscard]] std::expected<void, FileError> rename(const Path& from, const Path& to) override;
    [[nodiscard]] std::expected<void, FileError> renameNoReplace(const Path& from, const Path& to) override;
    [[nodiscard]] std::expected<void, FileError> link(const Path& existing, const Path& newName) override;
    [[nodiscard]] std::expected<void, FileError> exchange(const Path& first, const Path& second) override;
    [[nodiscard]] std::expected<void, FileError> createSymbolicLink(const Path& target, const Path& linkPath) override;
    [[nodiscard]] std::expected<FileLock, FileError> lockExclusively(const Path& path) override;
    [[nodiscard]] std::expected<void, FileError> checkAccess(const Path& path, FileAccess access) override;
    [[nodiscard]] std::expected<void, FileError> setPermissions(const Path& path, mode_t mode) override;
    [[nodiscard]] std::expected<void, FileError> removeFile(const Path& path) override;
    [[nodiscard]] std::expected<void, FileError> removeTree(const Path& path) override;
    [[nodiscard]] std::expected<bool, FileError> removeFileInside(const Path& folder, const Path& relative) override;
    [[nodiscard]] std::expected<void, FileError> truncateFile(const Path& path, std::uint64_t size) override;
    [[nodiscard]] std::expected<void, FileError> createFolder(const Path& path, mode_t mode) override;
    [[nodiscard]] std::expected<void, FileError> syncFolder(const Path& path) override;
    [[nodiscard]] std::expected<void, FileError> syncFile(const Path& path) override;
    // Counts at `sync`; once it succeeds, every file and name made through this object is durable.
    [[nodiscard]] std::expected<void, FileError> syncFileSystem(const Path& path) override;
    [[nodiscard]] std::expected<std::vector<std::string>, FileError> listFolder(const Path& path,
                                                                                HiddenEntries hidden) override;
    [[nodiscard]] std::expected<FileStatus, FileError> status(const Path& path) override;
    [[nodiscard]] std::expected<FileStatus, FileError> linkStatus(const Path& path) override;
    [[nodiscard]] std::expected<Path, FileError> resolve(const Path& path) override;
    [[nodiscard]] std::expected<Path, FileError> readLink(const Path& path) override;
    // The open-folder operations count and fail by the folder's path joined with the name.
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
    [[nodiscard]] std::expected<std::vector<std::string>, FileError> listFolderIn(const OpenFolder& folder,
                                                                                  HiddenEntries hidden) override;
    [[nodiscard]] std::expected<FileStatus, FileError> statusIn(const OpenFolder& folder,
                                                                const std::string& relative) override;
    [[nodiscard]] std::expected<void, FileError> setModified(const Path& path, double unixSeconds) override;
    // The inner figure, or the one set with reportAvailableSpace.
    [[nodiscard]] std::expected<std::uint64_t, FileError> availableSpace(const Path& path) override;

    // Makes availableSpace report `bytes` for every volume (nothing: the real figure again).
    void reportAvailableSpace(std::optional<std::uint64_t> bytes);

private:
    FileSystem& inner_;
    std::shared_ptr<detail::FaultInjectionState> state_;
};

}  // namespace nolt
