// What stat(2) or lstat(2) reports about a file, reduced to what Nolt uses: size, modification
// time, identity (device and inode, which change when an atomic replace renames a new file in)
// and kind. A plain value.
#pragma once

#include <cstdint>
#include <sys/types.h>

namespace nolt {

enum class FileType { regular, directory, symbolicLink, other };

struct FileStatus {
    FileType type = FileType::other;
    std::uint64_t size = 0;
    // Modification time in seconds since 1970: whole seconds plus nanoseconds / 1,000,000,000.
    double modified = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // Permission bits (st_mode & 07777).
    mode_t permissions = 0;
    // The owning user (st_uid).
    uid_t owner = 0;

    bool isRegular() const { return type == FileType::regular; }
    bool isDirectory() const { return type == FileType::directory; }
    bool isSymbolicLink() const { return type == FileType::symbolicLink; }

    bool operator==(const FileStatus&) const = default;
};

}  // namespace nolt
