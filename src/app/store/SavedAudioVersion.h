// What identifies the content of a saved recording file as it is now: its size and its
// modification time. A played passage counts only while its file still has the version it was
// played from. A file that is missing, is no regular file, is a symbolic link or is empty has
// no version. A plain value; of() reads the file afresh each call, on any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "core/files/FileSystem.h"

namespace nolt {

struct SavedAudioVersion {
    std::uint64_t size = 0;
    // Seconds since 1970.
    double modified = 0;

    static std::optional<SavedAudioVersion> of(FileSystem& files, const std::filesystem::path& file);

    bool operator==(const SavedAudioVersion&) const = default;
};

}  // namespace nolt
