// Lists a watched folder for the scan: its files, the card folders of a recorder plugged in
// as a drive (opened down to three levels below the watched folder), and every other folder
// as one entry. The import center holds its listing through this interface so that tests
// can give the scan any listing. Implementations say their thread rules.
#pragma once

#include <expected>
#include <filesystem>
#include <vector>

#include "app/audioimport/WatchedFileEntry.h"
#include "core/files/FileError.h"

namespace nolt {

class WatchedFolderListing {
public:
    virtual ~WatchedFolderListing() = default;

    // The entries of `folder`; fails only when `folder` itself cannot be listed.
    [[nodiscard]] virtual std::expected<std::vector<WatchedFileEntry>, FileError> entries(
        const std::filesystem::path& folder) = 0;
};

}  // namespace nolt
