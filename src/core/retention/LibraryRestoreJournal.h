// The record of a restore's swap, kept beside the library as ".<library>-restore.json" while
// the library's content is being exchanged for the staged backup: which folders take part
// (by their names beside the library) and how far the swap got. It is written durably before
// the first move and after each phase, and removed once the swap is complete, so a launch that
// finds it knows a restore was cut off and can finish it or put the library back.
//
// A plain value; the file operations go through the given FileSystem.
#pragma once

#include "core/files/FileSystem.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nolt {

struct LibraryRestoreJournal {
    using Path = std::filesystem::path;

    enum class Step {
        // The library's content is going into the safety copy; the staging folder is whole.
        movingAside,
        // All of the previous content is in the safety copy; the staged content is going in.
        movingIn,
        // The swap is being taken back: the library holds no restored content, and the
        // previous content is coming back from the safety copy.
        movingBack,
        // The swap is complete and the staging folder gone; kept only until the person has been
        // told (LibraryBackup::forgetCompletedRestore), so that a launch after a kill says so.
        completed,
    };

    // Names of siblings of the library folder, never paths.
    std::string staging;
    std::string safetyCopy;
    Step step = Step::movingAside;

    // "<parent>/.<library name>-restore.json".
    static Path location(const Path& library);
    // None when there is no journal; a journal that cannot be read, or that names folders that
    // are not this restore's own siblings of the library, fails.
    [[nodiscard]] static std::expected<std::optional<LibraryRestoreJournal>, FileError> read(FileSystem& files,
                                                                                             const Path& library);
    // Replaces the journal atomically and syncs its folder.
    [[nodiscard]] std::expected<void, FileError> write(FileSystem& files, const Path& library) const;
    // Removes the journal and syncs its folder; no journal is success.
    [[nodiscard]] static std::expected<void, FileError> remove(FileSystem& files, const Path& library);

    // Whether `name` is a staging folder name of a restore into `library`:
    // ".<library name>-restore-<UUID>".
    static bool isStagingName(std::string_view name, const Path& library);

    bool operator==(const LibraryRestoreJournal&) const = default;
};

}  // namespace nolt
