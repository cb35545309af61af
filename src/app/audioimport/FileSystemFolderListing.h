// The watched-folder listing of the running system. Hidden items are skipped, and symbolic
// links are never followed nor listed, so that a link cannot lead the scan out of the
// watched folder or round in a loop. A folder is opened (its items listed in its place) when
// it lies at most two levels below the watched folder's children, is a recorder card folder
// when it is one of those children, is no ".nolt" bundle and no Zoom recording folder; any
// other folder is one entry totalling everything below it.
//
// Holds references only; one thread at a time. Reads the file system synchronously.
#pragma once

#include <filesystem>

#include "app/audioimport/WatchedFolderListing.h"
#include "app/audioimport/WatchedFolderRules.h"
#include "core/files/FileSystem.h"

namespace nolt {

class FileSystemFolderListing final : public WatchedFolderListing {
public:
    FileSystemFolderListing(FileSystem& files, WatchedFolderRules rules) : files_(files), rules_(std::move(rules)) {}

    [[nodiscard]] std::expected<std::vector<WatchedFileEntry>, FileError> entries(
        const std::filesystem::path& folder) override;
    // The entries of `folder` at `depth` (0: the watched folder's children).
    [[nodiscard]] std::expected<std::vector<WatchedFileEntry>, FileError> entries(const std::filesystem::path& folder,
                                                                                  int depth);

    // Whether the folder's name is that of a recorder card folder ("FOLDER01", "DSS_FLDA",
    // "RECORDINGS", "TASCAM_DR", ...), in any letter case.
    static bool isCardFolder(const std::filesystem::path& folder);

private:
    // One entry for a folder that is not opened.
    WatchedFileEntry folderEntry(const std::filesystem::path& folder, const struct FileResourceValues& values);
    // Whether an item directly inside `folder` (hidden ones included) ends in ".zoom".
    bool isStillConverting(const std::filesystem::path& folder);

    FileSystem& files_;
    WatchedFolderRules rules_;
};

}  // namespace nolt
