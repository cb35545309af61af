// What an import reads of a file or folder on disk, from statx(2): its kind, size, content
// modification date and creation date. Linux keeps no "date added to its folder"; the birth
// time stands for it where the file system records one, else callers take the modification
// time. The status change time is never used: a chmod or a rename of an old file sets it, and
// would make the file look newly added.
//
// A plain value; read() is one system call on the caller's thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include <sys/stat.h>

#include "core/base/Timestamp.h"
#include "core/files/FileSystem.h"

namespace nolt {

struct FileResourceValues {
    // The date a file whose dates cannot be read counts as having: year 1, as the platform's
    // "distant past".
    static constexpr Timestamp distantPast{-63'114'076'800.0};

    bool isDirectory = false;
    bool isRegularFile = false;
    std::int64_t size = 0;
    Timestamp modifiedAt = distantPast;
    // Birth time; none when the file system records none.
    std::optional<Timestamp> createdAt;

    // The values of `path`; with `refuse` a symbolic link describes the link itself. None when
    // they cannot be read.
    static std::optional<FileResourceValues> read(const std::filesystem::path& path, SymbolicLinks links);
    // The values statx(2) gave in `values`, by the fields its mask holds.
    static FileResourceValues from(const struct statx& values);
};

}  // namespace nolt
