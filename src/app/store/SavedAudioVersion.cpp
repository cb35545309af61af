/*
 * Takes size and modification time from one status of the path itself, with no link followed, so
 * both describe the same moment.
 */
#include "app/store/SavedAudioVersion.h"

namespace nolt {

std::optional<SavedAudioVersion> SavedAudioVersion::of(FileSystem& files, const std::filesystem::path& file) {
    std::expected<FileStatus, FileError> status = files.linkStatus(file);
    if (!status || !status->isRegular() || status->size < 1) return std::nullopt;
    return SavedAudioVersion{.size = status->size, .modified = status->modified};
}

}  // namespace nolt
