/*
 * Gives export and import a staging path of their own and a file copy that checks its length. The
 * constructor only forms the path; the caller creates the folder, and the destructor removes it.
 */
#include "core/storage/MeetingArchiveFiles.h"

#include "core/base/UUID.h"
#include "core/storage/ContainedFile.h"

#include <string>

namespace nolt::MeetingArchive {

// The random UUID keeps runs that share a parent folder apart.
StagingFolder::StagingFolder(FileSystem& files, const std::filesystem::path& parent, std::string_view prefix)
    : files_(files), path_(parent / (std::string(prefix) + UUID::random().text())) {}

StagingFolder::~StagingFolder() { (void)files_.removeTree(path_); }

[[nodiscard]] std::expected<void, ArchiveError> copyChecked(FileSystem& files, ReadableFile& source, std::uint64_t size,
                                                            const std::filesystem::path& target, mode_t mode,
                                                            ArchiveError shrunk) {
    const std::expected<std::uint64_t, FileError> copied = ContainedFile::copyInto(files, source, size, target, mode);
    if (!copied) {
        return std::unexpected(ArchiveError::file(copied.error()));
    }
    // A short copy is no file error, so only this count reveals it.
    if (*copied != size) {
        return std::unexpected(std::move(shrunk));
    }
    return {};
}

}  // namespace nolt::MeetingArchive
