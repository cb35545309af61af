// The file steps shared by bundle export and import: the staging folder that every exit
// removes, and the copy of one checked file into it. Used by MeetingArchive only; on the
// caller's thread.
#pragma once

#include "core/files/FileSystem.h"
#include "core/storage/ArchiveError.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>

namespace nolt::MeetingArchive {

// A hidden folder "<prefix><UUID>" in `parent`, removed with everything in it when the object
// goes away (a removal error is ignored; after the final move nothing is left to remove).
class StagingFolder {
public:
    StagingFolder(FileSystem& files, const std::filesystem::path& parent, std::string_view prefix);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    FileSystem& files_;
    std::filesystem::path path_;
};

// Copies the opened `source`, checked to hold `size` bytes, to `target`, created with `mode`. A
// file that holds fewer bytes by now fails with `shrunk`; the files layer's errors pass as
// fileSystem.
[[nodiscard]] std::expected<void, ArchiveError> copyChecked(FileSystem& files, ReadableFile& source, std::uint64_t size,
                                                            const std::filesystem::path& target, mode_t mode,
                                                            ArchiveError shrunk);

}  // namespace nolt::MeetingArchive
