/*
 * Reads a path's type, size and dates with one statx call and turns the kernel's answer into plain
 * values, giving nothing when the call fails.
 */
#include "app/audioimport/FileResourceValues.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace nolt {

namespace {

Timestamp timestampOf(const struct statx_timestamp& time) {
    return Timestamp::fromUnixSeconds(static_cast<double>(time.tv_sec) + time.tv_nsec / 1e9);
}

}  // namespace

std::optional<FileResourceValues> FileResourceValues::read(const std::filesystem::path& path, SymbolicLinks links) {
    struct statx values {};
    const unsigned wanted = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME;
    // With links refused, a symbolic link is described itself, so it counts as neither a directory
    // nor a regular file.
    if (::statx(AT_FDCWD, path.c_str(), (links == SymbolicLinks::refuse ? AT_SYMLINK_NOFOLLOW : 0) | AT_NO_AUTOMOUNT,
                wanted, &values) != 0) {
        return std::nullopt;
    }
    return from(values);
}

FileResourceValues FileResourceValues::from(const struct statx& values) {
    FileResourceValues read;
    read.isDirectory = S_ISDIR(values.stx_mode);
    read.isRegularFile = S_ISREG(values.stx_mode);
    // The mask says which values the file system supplied. Without a birth time createdAt keeps
    // its default, and nameMeeting stays with the modification date.
    if (values.stx_mask & STATX_SIZE) read.size = static_cast<std::int64_t>(values.stx_size);
    if (values.stx_mask & STATX_MTIME) read.modifiedAt = timestampOf(values.stx_mtime);
    if (values.stx_mask & STATX_BTIME) read.createdAt = timestampOf(values.stx_btime);
    return read;
}

}  // namespace nolt
