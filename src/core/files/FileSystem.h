// The one door to the operating system for files. Every subsystem reads, writes, renames and
// lists through a FileSystem it is given, so that tests can hand it a FaultInjectingFileSystem
// that fails a chosen write, sync or rename, makes short writes, or drops unsynced data.
//
// Everything is created private (FileModes::privateFile, privateFolder) unless the caller gives
// another mode: an export passes FileModes::documentFile and documentFolder.
//
// The virtual methods are the primitives, one system operation each; PosixFileSystem
// implements them. The non-virtual methods (readFile, replaceAtomically, sha256OfFile, exists,
// isExecutableFile) are built from the primitives only, so a wrapper's faults reach them too.
// Errors are values.
// Every descriptor is opened close-on-exec. Paths are used as given (relative ones against the
// working folder); paths from stored records or outside input go through SafePath first.
//
// PosixFileSystem holds no state and may be shared by every thread; an implementation says so
// if it differs.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/SHA256.h"
#include "core/files/FileError.h"
#include "core/files/FileLock.h"
#include "core/files/FileModes.h"
#include "core/files/FileStatus.h"
#include "core/files/OpenFolder.h"
#include "core/files/ReadableFile.h"
#include "core/files/WritableFile.h"

namespace nolt {

// Whether opening for reading follows a symbolic link in the last component of the path.
enum class SymbolicLinks { follow, refuse };

// Whether a folder listing includes names that begin with ".".
enum class HiddenEntries { include, skip };

// What checkAccess asks the system to allow this process.
enum class FileAccess { write, execute };

class FileSystem {
public:
    using Path = std::filesystem::path;

    virtual ~FileSystem() = default;

    // --- Primitives -----------------------------------------------------------------------

    // Opens a regular file for reading (O_RDONLY, O_CLOEXEC, O_NONBLOCK so a FIFO cannot block
    // the open; O_NOFOLLOW with `refuse`), then checks the opened descriptor with fstat: a
    // link (with `refuse`) fails with reason symbolicLink, anything but a regular file with
    // notRegularFile. Use `refuse` for files from outside the library.
    [[nodiscard]] virtual std::expected<std::unique_ptr<ReadableFile>, FileError> openForReading(
        const Path& path, SymbolicLinks links) = 0;

    // Creates a new file for writing (O_WRONLY, O_CREAT, O_EXCL, O_CLOEXEC) with `mode` before
    // the umask; fails with EEXIST when the name exists, whatever it names.
    [[nodiscard]] virtual std::expected<std::unique_ptr<WritableFile>, FileError> createExclusive(
        const Path& path, mode_t mode = FileModes::privateFile) = 0;

    // Opens for appending (O_WRONLY, O_APPEND, O_CREAT, O_CLOEXEC, private mode), creating the
    // file when it is missing; every write lands at the end. Only Nolt's own records append.
    [[nodiscard]] virtual std::expected<std::unique_ptr<WritableFile>, FileError> openForAppending(
        const Path& path) = 0;

    // rename(2): replaces an existing `to` in one step.
    [[nodiscard]] virtual std::expected<void, FileError> rename(const Path& from, const Path& to) = 0;
    // renameat2 with RENAME_NOREPLACE: fails with EEXIST when `to` exists (an empty folder
    // included), leaving both names as they were. File systems without the flag fail EINVAL;
    // there is no fallback that could replace (renameWithoutReplacing has one that cannot).
    [[nodiscard]] virtual std::expected<void, FileError> renameNoReplace(const Path& from, const Path& to) = 0;
    // renameat2 with RENAME_EXCHANGE: `first` and `second` (files or folders, both existing)
    // trade names in one step, so neither name is ever missing. Fails, changing nothing, when
    // either is missing or the file system cannot exchange (EINVAL).
    [[nodiscard]] virtual std::expected<void, FileError> exchange(const Path& first, const Path& second) = 0;
    // link(2): gives the file `existing` the second name `newName`; fails with EEXIST when that
    // name exists, so a published name is never replaced.
    [[nodiscard]] virtual std::expected<void, FileError> link(const Path& existing, const Path& newName) = 0;

    // symlink(2): makes `linkPath` a symbolic link whose text is `target` (not resolved, not
    // checked); fails with EEXIST when the name exists.
    [[nodiscard]] virtual std::expected<void, FileError> createSymbolicLink(const Path& target,
                                                                            const Path& linkPath) = 0;

    // Opens `path` (O_RDWR, O_CREAT, O_NOFOLLOW, private mode, creating the file when missing) and
    // takes an exclusive flock(2) on it without waiting: fails with EWOULDBLOCK while another
    // open file holds it, in this process or another.
    [[nodiscard]] virtual std::expected<FileLock, FileError> lockExclusively(const Path& path) = 0;

    // Removes one name (a file or a symbolic link; not a folder).
    [[nodiscard]] virtual std::expected<void, FileError> removeFile(const Path& path) = 0;
    // Removes `path` and, when it is a folder, everything in it. Symbolic links are removed, never
    // followed, also if one is swapped in during the removal. Stops at the first failure.
    [[nodiscard]] virtual std::expected<void, FileError> removeTree(const Path& path) = 0;
    // Removes the file `relative` ("a/b.m4a") of `folder` without following any symbolic link:
    // `folder` and every step below it are opened with O_DIRECTORY|O_NOFOLLOW and the last name
    // goes with unlinkat, so no link on the way can lead outside `folder`. True when a name was
    // removed, false when there was none (a missing step included). A step that is a link fails
    // (reason symbolicLink, or ENOTDIR); a link at the last name is itself removed, never what it
    // names. A `relative` that is absolute, climbs ("..") or is empty fails with EINVAL.
    [[nodiscard]] virtual std::expected<bool, FileError> removeFileInside(const Path& folder, const Path& relative) = 0;

    // truncate(2): cuts or extends the file at `path` to `size` bytes.
    [[nodiscard]] virtual std::expected<void, FileError> truncateFile(const Path& path, std::uint64_t size) = 0;

    // Creates the folder and every missing parent with `mode` before the umask; an existing
    // folder is success, an existing non-folder fails with EEXIST.
    [[nodiscard]] virtual std::expected<void, FileError> createFolder(const Path& path,
                                                                      mode_t mode = FileModes::privateFolder) = 0;
    // fsync of a folder: names created, renamed or removed in it are on the device afterwards.
    [[nodiscard]] virtual std::expected<void, FileError> syncFolder(const Path& path) = 0;
    // Opens `path` read-only, fsyncs it and closes it: makes another writer's bytes durable.
    [[nodiscard]] virtual std::expected<void, FileError> syncFile(const Path& path) = 0;
    // syncfs(2) of the file system that holds `path` (a file or folder): every file and name
    // written on it is on the device afterwards, in one commit rather than one per file.
    [[nodiscard]] virtual std::expected<void, FileError> syncFileSystem(const Path& path) = 0;
    // The names in a folder (never "." or ".."), sorted by their bytes.
    [[nodiscard]] virtual std::expected<std::vector<std::string>, FileError> listFolder(const Path& path,
                                                                                        HiddenEntries hidden) = 0;

    // stat(2), following symbolic links, and lstat(2), describing a link itself.
    [[nodiscard]] virtual std::expected<FileStatus, FileError> status(const Path& path) = 0;
    [[nodiscard]] virtual std::expected<FileStatus, FileError> linkStatus(const Path& path) = 0;
    // realpath(3): the absolute path with every symbolic link, "." and ".." resolved. The path
    // must exist.
    [[nodiscard]] virtual std::expected<Path, FileError> resolve(const Path& path) = 0;
    // readlink(2): the text of the symbolic link `path`, as stored (not resolved).
    [[nodiscard]] virtual std::expected<Path, FileError> readLink(const Path& path) = 0;

    // access(2): whether this process may write, or execute, what `path` names (links
    // followed); fails with the system's reason (EACCES, ENOENT, ...) when it may not.
    [[nodiscard]] virtual std::expected<void, FileError> checkAccess(const Path& path, FileAccess access) = 0;
    // chmod(2): sets the permission bits of what `path` names (links followed).
    [[nodiscard]] virtual std::expected<void, FileError> setPermissions(const Path& path, mode_t mode) = 0;

    // Sets the modification time of `path` itself (a link is not followed), in seconds since
    // 1970 with nanoseconds; the access time is left as it is.
    [[nodiscard]] virtual std::expected<void, FileError> setModified(const Path& path, double unixSeconds) = 0;
    // The bytes an unprivileged writer may still use on the volume that holds `path`
    // (statvfs: available blocks times the fragment size). Counted as a status call.
    [[nodiscard]] virtual std::expected<std::uint64_t, FileError> availableSpace(const Path& path) = 0;

    // Opens the folder `path` itself (O_RDONLY, O_DIRECTORY, O_NOFOLLOW): a symbolic link at its
    // last name fails with reason symbolicLink, anything but a folder with ENOTDIR. The "In"
    // operations below then act on single names inside it through the descriptor, never
    // following a link at the name, so checking a path and using it cannot be told apart.
    [[nodiscard]] virtual std::expected<OpenFolder, FileError> openFolder(const Path& path) = 0;
    // openForReading of `name` in `folder` with links refused.
    [[nodiscard]] virtual std::expected<std::unique_ptr<ReadableFile>, FileError> openForReadingIn(
        const OpenFolder& folder, const std::string& name) = 0;
    // createExclusive of `name` in `folder`.
    [[nodiscard]] virtual std::expected<std::unique_ptr<WritableFile>, FileError> createExclusiveIn(
        const OpenFolder& folder, const std::string& name, mode_t mode = FileModes::privateFile) = 0;
    // renameat(2) of `from` to `to`, both in `folder`: replaces an existing `to` in one step (a
    // link there is itself replaced, never what it names).
    [[nodiscard]] virtual std::expected<void, FileError> renameIn(const OpenFolder& folder, const std::string& from,
                                                                  const std::string& to) = 0;
    // unlinkat(2) of the file (or link) `name` in `folder`.
    [[nodiscard]] virtual std::expected<void, FileError> removeFileIn(const OpenFolder& folder,
                                                                      const std::string& name) = 0;
    // fsync of the open folder.
    [[nodiscard]] virtual std::expected<void, FileError> syncOpenFolder(const OpenFolder& folder) = 0;
    // listFolder of the open folder itself: every name from the first, however often it was
    // listed before; a folder removed since it was opened fails with ENOENT. It moves the open
    // folder's read position, so one open folder is listed on one thread at a time.
    [[nodiscard]] virtual std::expected<std::vector<std::string>, FileError> listFolderIn(const OpenFolder& folder,
                                                                                          HiddenEntries hidden) = 0;
    // status of `relative` (names joined by "/", none of them "." or "..") under the open
    // folder, links followed as status follows them: what status(folder.path() / relative)
    // says, without the kernel walking the folder's own path again.
    [[nodiscard]] virtual std::expected<FileStatus, FileError> statusIn(const OpenFolder& folder,
                                                                        const std::string& relative) = 0;

    // --- Built from the primitives ----------------------------------------------------------

    // The whole content of the regular file at `path` (links followed). A file larger than
    // `maxBytes` fails with reason tooLarge, judged by its size before anything is read (and
    // again while reading, should it grow).
    [[nodiscard]] std::expected<std::string, FileError> readFile(const Path& path, std::uint64_t maxBytes);
    // The whole content of a file opened for reading, as readFile reads it: for a reader that
    // keeps the file's status at its opening too.
    [[nodiscard]] static std::expected<std::string, FileError> readWhole(ReadableFile& source, std::uint64_t maxBytes);

    // Replaces `path` with `bytes` in one step: writes a hidden temporary file in the same
    // folder (".<name>.tmp-<16 random hex digits>", exclusive create with `mode`), fsyncs and
    // closes it, renames it over `path`, then fsyncs the folder. Readers see the old content or
    // the new, never a mix. On any failure before the rename the old file is untouched and the
    // temporary file is removed. A failure of the final folder sync is returned although the
    // new content is in place (it may not survive a power loss).
    [[nodiscard]] std::expected<void, FileError> replaceAtomically(const Path& path, std::string_view bytes,
                                                                   mode_t mode = FileModes::privateFile);

    // The whole content of `name` in `folder`, a link at the name refused, as readFile reads.
    [[nodiscard]] std::expected<std::string, FileError> readFileIn(const OpenFolder& folder, const std::string& name,
                                                                   std::uint64_t maxBytes);

    // Whether `name` in `folder` holds exactly `expected` (none: that nothing has the name), a
    // link at the name refused. The sizes are compared first, then the content a block at a time
    // as it is read, so a large file is never held whole to be compared.
    [[nodiscard]] std::expected<bool, FileError> holdsExactlyIn(const OpenFolder& folder, const std::string& name,
                                                                std::optional<std::string_view> expected);

    // replaceAtomically of `name` in `folder`: the temporary file is made, renamed over the
    // name and synced through the folder's descriptor.
    [[nodiscard]] std::expected<void, FileError> replaceAtomicallyIn(const OpenFolder& folder, const std::string& name,
                                                                     std::string_view bytes,
                                                                     mode_t mode = FileModes::privateFile);

    // One file of replaceEachAtomicallyIn: its name in the folder and its new content.
    struct Replacement {
        std::string name;
        std::string bytes;
    };
    // replaceAtomicallyIn of many files of `folder` with two syncs in all instead of two a file:
    // every temporary file is written, then one syncfs makes them durable, then each is renamed
    // over its name and the folder is synced once. Each file is replaced whole or not at all, as
    // by replaceAtomicallyIn; the result says, a file at a time in the order given, whether its
    // new content is in place and durable.
    [[nodiscard]] std::vector<std::expected<void, FileError>> replaceEachAtomicallyIn(
        const OpenFolder& folder, std::span<const Replacement> replacements, mode_t mode = FileModes::privateFile);

    // Creates the folder and every missing parent as createFolder does, one folder at a time,
    // and syncs the parent of each folder it made, and of `path` even when it existed (an
    // earlier call may have failed that sync), so that a power loss cannot drop a folder that
    // synced files live in. With `within` (an ancestor of `path`), every folder below it on
    // the way to `path` must be a real folder: a symbolic link there fails with reason
    // symbolicLink (errorNumber ELOOP) and is never followed; `within` itself may be a link.
    [[nodiscard]] std::expected<void, FileError> createFolderDurably(const Path& path,
                                                                     mode_t mode = FileModes::privateFolder,
                                                                     const Path& within = {});

    // renameNoReplace; where the file system has no such rename (EINVAL, ENOSYS), a file
    // `from` is given the name `to` with link(2) and then loses the name `from`, which cannot
    // replace either. An existing `to` fails with EEXIST both ways and is left as it was. When
    // the link is refused for another reason (a folder, no hard links), the rename's error is
    // returned.
    [[nodiscard]] std::expected<void, FileError> renameWithoutReplacing(const Path& from, const Path& to);

    // The SHA-256 of the regular file at `path` (links followed), read in blocks.
    [[nodiscard]] std::expected<SHA256::Digest, FileError> sha256OfFile(const Path& path);

    // Whether anything, a dangling link included, has this name (lstat succeeds).
    bool exists(const Path& path);

    // Whether `path` names (links followed) a regular file this process may execute.
    bool isExecutableFile(const Path& path);
};

}  // namespace nolt
