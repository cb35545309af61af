/*
 * Carries out file operations with Linux system calls and turns a failed call's errno, with the
 * path at fault, into a FileError. Opens for reading share openReadingAt, which retries and spares
 * the access time, and readableFrom, which accepts regular files only; listings share readNames.
 * Operations on an OpenFolder work relative to its descriptor, and those that take a single name
 * check it with plainName first. Where a descriptor must be closed or another call made before
 * reporting, errno is saved beforehand, since the later call may overwrite it.
 */
#include "core/files/PosixFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/files/PosixFiles.h"

namespace nolt {

namespace {

using Path = FileSystem::Path;

// The default argument reads errno at the place of the call, so `failure` must come before
// anything else that may change errno; otherwise pass the saved value.
std::unexpected<FileError> failure(FileOperation operation, const Path& path, int error = errno) {
    return std::unexpected(FileError::system(operation, error, path));
}

// For calls that return 0 on success and set errno otherwise. The result must come straight from
// the call, as errno is read here.
[[nodiscard]] std::expected<void, FileError> done(int result, FileOperation operation, const Path& path) {
    if (result != 0) return failure(operation, path);
    return {};
}

// A name inside an open folder: one entry of that folder, never a path that leaves it.
bool plainName(const std::string& name) {
    // "a.txt" and ".hidden" pass; "", "..", "a/b" and "/a" do not. The *at calls would resolve a
    // slash or ".." out of the folder.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// open(2) retried on EINTR (an open of a FIFO or a slow device may be interrupted).
int openRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        // O_CLOEXEC is set in the same call as the open, so a program started by another thread at
        // that moment can't inherit the descriptor.
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// O_CREAT is part of each open here: without O_EXCL in `flags` an existing file is opened and
// keeps its contents and mode, and `mode` counts only for a new file, less the umask.
[[nodiscard]] std::expected<std::unique_ptr<WritableFile>, FileError> openWritable(const Path& path, int flags,
                                                                                   mode_t mode) {
    int fd = openRetrying(path.c_str(), O_WRONLY | O_CREAT | flags, mode);
    if (fd < 0) return failure(FileOperation::open, path);
    return std::make_unique<PosixWritableFile>(path, fd);
}

// Opens the path just to have a descriptor for `sync`; reading access is enough for that. A failed
// open is reported as `operation` too, so the caller sees one kind of failure for the whole step.
[[nodiscard]] std::expected<void, FileError> syncPath(const Path& path, int flags, FileOperation operation,
                                                      int (*sync)(int) = ::fsync) {
    int fd = openRetrying(path.c_str(), O_RDONLY | flags);
    if (fd < 0) return failure(operation, path);
    int result;
    do {
        result = sync(fd);
    } while (result != 0 && errno == EINTR);
    // Saved before the close, which may set errno itself.
    int error = result != 0 ? errno : 0;
    ::close(fd);
    if (error != 0) return failure(operation, path, error);
    return {};
}

// Opens `name` in `parent` to read it, retried on EINTR, leaving its access time alone where
// the kernel lets it (the files are the person's own): under relatime the first read of a day,
// or of a library just copied, would otherwise write back the inode of every file and folder
// a load reads. A file of another owner, which O_NOATIME refuses, is opened as usual.
int openReadingAt(int parent, const char* name, int flags) {
    int fd;
    do {
        fd = ::openat(parent, name, O_RDONLY | O_NOATIME | O_CLOEXEC | flags);
    } while (fd < 0 && errno == EINTR);
    // Only EPERM, the refusal of O_NOATIME, leads to the second open; another error, such as
    // ENOENT, would just come back again and is returned with errno intact.
    if (fd >= 0 || errno != EPERM) return fd;
    do {
        fd = ::openat(parent, name, O_RDONLY | O_CLOEXEC | flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Opens a folder to read its entries; -1 with errno set on failure.
int openFolderAt(int parent, const char* name, int flags) { return openReadingAt(parent, name, O_DIRECTORY | flags); }

// Appends the names in the folder open as `fd`, from where its descriptor stands, except "."
// and ".."; returns 0 or getdents's errno. Straight from getdents64 into the names, so a
// listing costs no stat or fcntl of its own, as opendir's would.
int readNames(int fd, HiddenEntries hidden, std::vector<std::string>& names) {
    // Aligned for dirent64 because the records are read in place below.
    alignas(dirent64) char entries[32 * 1024];
    while (true) {
        const ssize_t filled = ::getdents64(fd, entries, sizeof entries);
        if (filled < 0) return errno;
        if (filled == 0) return 0;
        // One call fills the buffer with several records of varying length, so the step is each
        // record's own d_reclen, not sizeof(dirent64). The inner loop ends when `at` reaches
        // `filled`, and the outer one then asks for more until getdents64 returns 0.
        for (ssize_t at = 0; at < filled;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            std::string_view name = entry->d_name;
            if (name == "." || name == "..") continue;
            if (hidden == HiddenEntries::skip && name.starts_with('.')) continue;
            // Copies the name, as the next getdents64 overwrites the buffer that `name` points
            // into.
            names.emplace_back(name);
        }
    }
}

// The sorted names of the folder open as `fd`, which stays open.
std::expected<std::vector<std::string>, FileError> sortedNames(int fd, HiddenEntries hidden, const Path& path) {
    std::vector<std::string> names;
    // Names read before an error are dropped, so a caller gets a whole listing or none.
    if (int error = readNames(fd, hidden, names); error != 0) return failure(FileOperation::listFolder, path, error);
    // Plain byte order, the same on each call whatever order the kernel gives: "B" comes before
    // "a", and "10" before "9".
    std::sort(names.begin(), names.end());
    return names;
}

// Removes the entry `name` of the folder open as `parent` and, for a folder, all inside it.
// Every step goes through descriptors opened with O_NOFOLLOW, so a link swapped in for a
// folder is unlinked instead of entered. Returns 0 or an errno.
int removeTreeAt(int parent, const char* name) {
    // Tried first so that a file or a link goes without being opened; a link is removed itself and
    // its target stays.
    if (::unlinkat(parent, name, 0) == 0) return 0;
    int unlinkError = errno;
    // Linux answers EISDIR for a folder and POSIX names EPERM, so both may mean a folder. Another
    // error, such as ENOENT or EACCES, is final.
    if (unlinkError != EISDIR && unlinkError != EPERM) return unlinkError;
    const int folder = openFolderAt(parent, name, O_NOFOLLOW);
    // ENOTDIR or ELOOP shows that the entry is no folder after all, so EPERM from the unlink was a
    // real refusal, as for an immutable file, and is the error worth reporting.
    if (folder < 0) return errno == ENOTDIR || errno == ELOOP ? unlinkError : errno;
    // Collect first: removing while reading may make the listing skip entries.
    std::vector<std::string> names;
    int error = readNames(folder, HiddenEntries::include, names);
    for (const std::string& child : names) {
        // Stops at the first error: entries already removed stay removed, and the folder itself is
        // kept. Also covers a failed readNames, after which nothing is removed.
        if (error != 0) break;
        // `folder` stays open during the recursion, so one descriptor is in use for each level of
        // depth.
        error = removeTreeAt(folder, child.c_str());
    }
    ::close(folder);
    if (error != 0) return error;
    // AT_REMOVEDIR takes an empty folder only; an entry added since the listing makes this fail
    // with ENOTEMPTY.
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0 ? 0 : errno;
}

}  // namespace

std::expected<std::unique_ptr<ReadableFile>, FileError> PosixFileSystem::openForReading(const Path& path,
                                                                                        SymbolicLinks links) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer, so readableFrom gets to
    // refuse it. O_NOFOLLOW looks at the last part of the path only; links in the folders before
    // it are still followed.
    const int flags = O_NONBLOCK | (links == SymbolicLinks::refuse ? O_NOFOLLOW : 0);
    return readableFrom(openReadingAt(AT_FDCWD, path.c_str(), flags), path, links);
}

std::expected<std::unique_ptr<ReadableFile>, FileError> PosixFileSystem::openForReadingIn(const OpenFolder& folder,
                                                                                          const std::string& name) {
    if (!plainName(name)) return failure(FileOperation::open, folder.path() / name, EINVAL);
    const int fd = openReadingAt(folder.descriptor(), name.c_str(), O_NONBLOCK | O_NOFOLLOW);
    return readableFrom(fd, folder.path() / name, SymbolicLinks::refuse);
}

std::expected<std::unique_ptr<ReadableFile>, FileError> PosixFileSystem::readableFrom(int fd, const Path& path,
                                                                                      SymbolicLinks links) {
    if (fd < 0) {
        // ELOOP also arises from a chain of too many links when links are followed; only under
        // `refuse` does it become a symbolicLink refusal, otherwise it stays a system error.
        if (errno == ELOOP && links == SymbolicLinks::refuse) {
            return std::unexpected(FileError::refused(FileOperation::open, FileErrorReason::symbolicLink, path));
        }
        return failure(FileOperation::open, path);
    }
    struct stat info {};
    // Asks the descriptor rather than the path, so the type checked and the status handed on
    // belong to the very file that was opened, even if the name has been replaced since.
    if (::fstat(fd, &info) != 0) {
        int error = errno;
        ::close(fd);
        return failure(FileOperation::status, path, error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::unexpected(FileError::refused(FileOperation::open, FileErrorReason::notRegularFile, path));
    }
    // The descriptor stays open and passes to the returned file; the failing branches above close
    // it themselves.
    return std::make_unique<PosixReadableFile>(path, fileStatusOf(info), fd);
}

std::expected<std::unique_ptr<WritableFile>, FileError> PosixFileSystem::createExclusive(const Path& path,
                                                                                         mode_t mode) {
    // O_NOFOLLOW as well: with O_EXCL a link at the name already fails, and saying so keeps a
    // file created inside a staging folder from ever landing where a link points.
    return openWritable(path, O_EXCL | O_NOFOLLOW, mode);
}

// Creates the file when missing. O_APPEND makes the kernel move to the end for each write, so
// writes through other descriptors are not overwritten.
std::expected<std::unique_ptr<WritableFile>, FileError> PosixFileSystem::openForAppending(const Path& path) {
    return openWritable(path, O_APPEND, FileModes::privateFile);
}

// Replaces an existing file at `to` in one step, so that name shows either the old file or the new
// one. Across volumes it fails with EXDEV; nothing is copied.
std::expected<void, FileError> PosixFileSystem::rename(const Path& from, const Path& to) {
    return done(::rename(from.c_str(), to.c_str()), FileOperation::rename, from);
}

std::expected<void, FileError> PosixFileSystem::renameNoReplace(const Path& from, const Path& to) {
    int result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    // An existing target is the target's fault: report its path.
    if (result != 0 && errno == EEXIST) return failure(FileOperation::rename, to);
    // errno is still that of renameat2, as only comparisons came between.
    return done(result, FileOperation::rename, from);
}

std::expected<void, FileError> PosixFileSystem::exchange(const Path& first, const Path& second) {
    // Both paths must exist. They swap in one step, so neither name is missing at any moment.
    return done(::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE), FileOperation::rename,
                first);
}

// The target is stored as text and not looked up: it may be missing, and a relative one counts
// from the folder that holds the link.
std::expected<void, FileError> PosixFileSystem::createSymbolicLink(const Path& target, const Path& linkPath) {
    return done(::symlink(target.c_str(), linkPath.c_str()), FileOperation::link, linkPath);
}

std::expected<FileLock, FileError> PosixFileSystem::lockExclusively(const Path& path) {
    // No O_TRUNC: an existing lock file keeps its contents even when the lock is not obtained.
    int fd = openRetrying(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, FileModes::privateFile);
    if (fd < 0) return failure(FileOperation::open, path);
    int locked;
    do {
        // LOCK_NB makes a lock held elsewhere an immediate EWOULDBLOCK, reported below as a failed
        // open, instead of a wait.
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    struct stat info {};
    if (locked != 0 || ::fstat(fd, &info) != 0) {
        int error = errno;
        ::close(fd);
        return failure(locked != 0 ? FileOperation::open : FileOperation::status, path, error);
    }
    // The lock belongs to the open descriptor, so it is handed on open; closing it here would
    // release the lock.
    return FileLock(fd, fileStatusOf(info));
}

std::expected<void, FileError> PosixFileSystem::link(const Path& existing, const Path& newName) {
    int result = ::link(existing.c_str(), newName.c_str());
    // A taken name is reported under `newName`; other errors name the existing file.
    if (result != 0 && errno == EEXIST) return failure(FileOperation::link, newName);
    return done(result, FileOperation::link, existing);
}

std::expected<void, FileError> PosixFileSystem::removeFile(const Path& path) {
    return done(::unlink(path.c_str()), FileOperation::remove, path);
}

// `path` may have several parts here; only what is found below it is handled by single names. A
// missing path fails with ENOENT.
std::expected<void, FileError> PosixFileSystem::removeTree(const Path& path) {
    int error = removeTreeAt(AT_FDCWD, path.c_str());
    if (error != 0) return failure(FileOperation::remove, path, error);
    return {};
}

std::expected<bool, FileError> PosixFileSystem::removeFileInside(const Path& folder, const Path& relative) {
    // A climbing or absolute name could leave `folder` without any link on the way.
    bool leaves = relative.is_absolute();
    std::vector<std::string> steps;
    for (const Path& step : relative) {
        // An absolute path also yields its root "/" as a step, which is caught here. An empty step
        // comes from a trailing slash and is skipped, so "a/b/" gives the steps a and b.
        if (step == ".." || step == "." || step.has_root_directory())
            leaves = true;
        else if (!step.empty())
            steps.push_back(step.string());
    }
    if (leaves || steps.empty()) return failure(FileOperation::remove, folder / relative, EINVAL);
    auto missingOrFailed = [&](int error) -> std::expected<bool, FileError> {
        // A missing step anywhere on the way, or `folder` itself missing, means there was nothing
        // to remove: false, not an error.
        if (error == ENOENT) return false;
        if (error == ELOOP) {
            return std::unexpected(
                FileError::refused(FileOperation::remove, FileErrorReason::symbolicLink, folder / relative));
        }
        return failure(FileOperation::remove, folder / relative, error);
    };
    // O_PATH: each descriptor only anchors the next step, so no read access is needed or taken.
    constexpr int stepFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int parent = openRetrying(folder.c_str(), stepFlags);
    if (parent < 0) return missingOrFailed(errno);
    // Opens each folder before the last step from the one above it: for "a/b/c" it opens a in
    // `folder`, then b in a, and leaves c for unlinkat. A single step skips the loop.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        int next;
        do {
            next = ::openat(parent, steps[i].c_str(), stepFlags);
        } while (next < 0 && errno == EINTR);
        // Saved because the close of `parent`, due whether or not the step opened, may change
        // errno.
        const int error = errno;
        ::close(parent);
        if (next < 0) return missingOrFailed(error);
        parent = next;
    }
    // Flag 0 removes a file or a link but not a folder.
    const int result = ::unlinkat(parent, steps.back().c_str(), 0);
    const int error = errno;
    ::close(parent);
    if (result != 0) return missingOrFailed(error);
    return true;
}

// A size beyond the present end extends the file with zero bytes.
std::expected<void, FileError> PosixFileSystem::truncateFile(const Path& path, std::uint64_t size) {
    return done(::truncate(path.c_str(), static_cast<off_t>(size)), FileOperation::truncate, path);
}

// Works from the deepest folder up. With only "/a" present, "/a/b/c" first fails with ENOENT, the
// recursion makes "/a/b", and the second mkdir makes "c". Parents made on the way get the same
// `mode`, less the umask, and stay if a later step fails.
std::expected<void, FileError> PosixFileSystem::createFolder(const Path& path, mode_t mode) {
    if (path.empty()) return failure(FileOperation::createFolder, path, ENOENT);
    if (::mkdir(path.c_str(), mode) == 0) return {};
    if (errno == ENOENT) {
        Path parent = path.parent_path();
        // Ends the recursion at a single relative name or at the root, where no parent is left to
        // make.
        if (parent.empty() || parent == path) return failure(FileOperation::createFolder, path);
        if (auto made = createFolder(parent, mode); !made) return made;
        if (::mkdir(path.c_str(), mode) == 0) return {};
    }
    // An existing path is checked rather than refused, which covers a folder made meanwhile by
    // another process and a trailing slash: for "a/b/" the parent is "a/b", so the second mkdir
    // finds it made.
    if (errno != EEXIST) return failure(FileOperation::createFolder, path);
    struct stat info {};
    // stat follows links, so a link to a folder counts as the folder.
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return {};
    // EEXIST is given outright because stat may have changed errno.
    return failure(FileOperation::createFolder, path, EEXIST);
}

std::expected<void, FileError> PosixFileSystem::syncFolder(const Path& path) {
    return syncPath(path, O_DIRECTORY, FileOperation::syncFolder);
}

std::expected<void, FileError> PosixFileSystem::syncFile(const Path& path) {
    // O_NONBLOCK avoids waiting when the path turns out to be a FIFO.
    return syncPath(path, O_NONBLOCK, FileOperation::sync);
}

std::expected<void, FileError> PosixFileSystem::syncFileSystem(const Path& path) {
    // syncfs writes out the whole file system that holds `path`, not just this one file.
    return syncPath(path, O_NONBLOCK, FileOperation::sync, ::syncfs);
}

std::expected<std::vector<std::string>, FileError> PosixFileSystem::listFolder(const Path& path, HiddenEntries hidden) {
    const int folder = openFolderAt(AT_FDCWD, path.c_str(), 0);
    if (folder < 0) return failure(FileOperation::listFolder, path);
    std::expected<std::vector<std::string>, FileError> names = sortedNames(folder, hidden, path);
    ::close(folder);
    return names;
}

std::expected<std::vector<std::string>, FileError> PosixFileSystem::listFolderIn(const OpenFolder& folder,
                                                                                 HiddenEntries hidden) {
    // From the first entry, however often the folder was listed before.
    if (::lseek(folder.descriptor(), 0, SEEK_SET) < 0) return failure(FileOperation::listFolder, folder.path());
    return sortedNames(folder.descriptor(), hidden, folder.path());
}

std::expected<FileStatus, FileError> PosixFileSystem::statusIn(const OpenFolder& folder, const std::string& relative) {
    // Without a descriptor the lookup goes by path, as fstatat has no folder to start from.
    if (folder.descriptor() < 0) return status(folder.path() / relative);
    // fstatat ignores the descriptor for an absolute name. Slashes inside are allowed, so "a/b"
    // works here, unlike in the operations that take a plain name.
    if (relative.empty() || relative.front() == '/') {
        return failure(FileOperation::status, folder.path() / relative, EINVAL);
    }
    struct stat info {};
    // Flag 0 follows a link and describes its target.
    if (::fstatat(folder.descriptor(), relative.c_str(), &info, 0) != 0) {
        return failure(FileOperation::status, folder.path() / relative);
    }
    return fileStatusOf(info);
}

std::expected<FileStatus, FileError> PosixFileSystem::status(const Path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return failure(FileOperation::status, path);
    return fileStatusOf(info);
}

std::expected<FileStatus, FileError> PosixFileSystem::linkStatus(const Path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return failure(FileOperation::status, path);
    return fileStatusOf(info);
}

std::expected<void, FileError> PosixFileSystem::checkAccess(const Path& path, FileAccess access) {
    // Anything other than `write` is tested as X_OK, which for a folder means leave to enter it.
    // access(2) judges by the real user id, not the effective one.
    return done(::access(path.c_str(), access == FileAccess::write ? W_OK : X_OK), FileOperation::status, path);
}

std::expected<void, FileError> PosixFileSystem::setPermissions(const Path& path, mode_t mode) {
    return done(::chmod(path.c_str(), mode), FileOperation::setPermissions, path);
}

std::expected<void, FileError> PosixFileSystem::setModified(const Path& path, double unixSeconds) {
    // Rounds down, not towards zero, so the nanoseconds are never negative: 1.5 gives 1 s and
    // 500000000 ns, and -0.25 gives -1 s and 750000000 ns.
    double whole = std::floor(unixSeconds);
    // The first entry is the access time, which UTIME_OMIT leaves as it is.
    struct timespec times[2] = {{0, UTIME_OMIT},
                                {static_cast<time_t>(whole), static_cast<long>((unixSeconds - whole) * 1e9)}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
        return failure(FileOperation::setTimes, path);
    }
    return {};
}

std::expected<std::uint64_t, FileError> PosixFileSystem::availableSpace(const Path& path) {
    struct statvfs volume {};
    if (::statvfs(path.c_str(), &volume) != 0) return failure(FileOperation::status, path);
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
    // bytes give 4096000. Both are widened first so the product is formed in 64 bits.
    return static_cast<std::uint64_t>(volume.f_bavail) * static_cast<std::uint64_t>(volume.f_frsize);
}

std::expected<FileSystem::Path, FileError> PosixFileSystem::resolve(const Path& path) {
    // Given nullptr, realpath allocates the result with malloc, hence std::free below. The path
    // must exist.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return failure(FileOperation::resolve, path);
    Path result(resolved);
    std::free(resolved);
    return result;
}

std::expected<FileSystem::Path, FileError> PosixFileSystem::readLink(const Path& path) {
    // Grown until the text fits: readlink(2) cuts a longer text without saying so.
    std::string text(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
        if (length < 0) return failure(FileOperation::resolve, path);
        // A full buffer may hold a cut text, so only a shorter length is accepted: 255 fits in
        // 256, while 256 leads to another try with 512.
        if (static_cast<std::size_t>(length) < text.size()) {
            text.resize(static_cast<std::size_t>(length));
            return Path(std::move(text));
        }
        text.resize(text.size() * 2);
    }
}

std::expected<OpenFolder, FileError> PosixFileSystem::openFolder(const Path& path) {
    const int fd = openFolderAt(AT_FDCWD, path.c_str(), O_NOFOLLOW);
    if (fd >= 0) return OpenFolder(path, fd);
    // Saved before the lstat below can overwrite it.
    const int error = errno;
    // With O_DIRECTORY a link to a folder fails ENOTDIR rather than ELOOP.
    struct stat info {};
    if (error == ELOOP || (error == ENOTDIR && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))) {
        return std::unexpected(FileError::refused(FileOperation::open, FileErrorReason::symbolicLink, path));
    }
    return failure(FileOperation::open, path, error);
}

std::expected<std::unique_ptr<WritableFile>, FileError> PosixFileSystem::createExclusiveIn(const OpenFolder& folder,
                                                                                           const std::string& name,
                                                                                           mode_t mode) {
    if (!plainName(name)) return failure(FileOperation::open, folder.path() / name, EINVAL);
    int fd;
    do {
        // O_EXCL makes an existing name fail with EEXIST, so the file returned is one made by this
        // call.
        fd = ::openat(folder.descriptor(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return failure(FileOperation::open, folder.path() / name);
    return std::make_unique<PosixWritableFile>(folder.path() / name, fd);
}

std::expected<void, FileError> PosixFileSystem::renameIn(const OpenFolder& folder, const std::string& from,
                                                         const std::string& to) {
    if (!plainName(from) || !plainName(to)) return failure(FileOperation::rename, folder.path() / from, EINVAL);
    // Both names resolve against the same descriptor, so the file stays in this folder. An
    // existing `to` is replaced.
    return done(::renameat(folder.descriptor(), from.c_str(), folder.descriptor(), to.c_str()), FileOperation::rename,
                folder.path() / from);
}

std::expected<void, FileError> PosixFileSystem::removeFileIn(const OpenFolder& folder, const std::string& name) {
    if (!plainName(name)) return failure(FileOperation::remove, folder.path() / name, EINVAL);
    return done(::unlinkat(folder.descriptor(), name.c_str(), 0), FileOperation::remove, folder.path() / name);
}

std::expected<void, FileError> PosixFileSystem::syncOpenFolder(const OpenFolder& folder) {
    int result;
    do {
        // Writes the folder's entries to disk, so names created, renamed or removed in it survive
        // a crash; the contents of its files need their own sync.
        result = ::fsync(folder.descriptor());
    } while (result != 0 && errno == EINTR);
    return done(result, FileOperation::syncFolder, folder.path());
}

}  // namespace nolt
