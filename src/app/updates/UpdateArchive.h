// Unpacking a downloaded update: a ZIP archive whose entries are the contents of a Nolt install
// folder (InstallFolder), written into a new folder. Every entry is screened from the central
// directory before a byte is written: a relative path of plain names (no "/" at the start, no
// "." or ".." part, no empty part, no NUL or backslash), a file, a folder or a symbolic link
// whose target is relative and stays inside the folder; anything else (devices, pipes, absolute
// or escaping links, a name given twice) refuses the whole archive. Sizes are bounded (each
// entry and the total, checked as declared and again while inflating) and each file's CRC-32
// is checked. Files keep their execute bits (0755 or 0644); folders are 0755; the new folder
// itself is made 0700 and left so, for the caller to open up once it is checked.
//
// Pure apart from the file system it is given; any thread, one call at a time per folder.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

namespace nolt {

class FileSystem;

namespace UpdateArchive {

inline constexpr std::uint64_t maximumEntryBytes = 1ull << 30;
inline constexpr std::uint64_t maximumTotalBytes = 4ull << 30;
inline constexpr std::size_t maximumEntries = 50'000;
inline constexpr std::size_t maximumLinkBytes = 4'096;

// Why an archive was not unpacked: a sentence, and the system's error number when a file
// operation failed (0 for a refused archive).
struct Failure {
    std::string description;
    int errorNumber = 0;

    bool operator==(const Failure&) const = default;
};

// Unpacks `archive` into the new folder `target` (which must not exist). On failure the
// partly written folder is left for the caller to remove.
[[nodiscard]] std::expected<void, Failure> unpack(FileSystem& files, const std::filesystem::path& archive,
                                                  const std::filesystem::path& target);

}  // namespace UpdateArchive

}  // namespace nolt
