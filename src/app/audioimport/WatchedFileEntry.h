// One item of a watched folder's listing: a file, or a folder that the listing did not open
// (with the total size and latest modification of everything below it). A plain value.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "core/base/Timestamp.h"

namespace nolt {

struct WatchedFileEntry {
    std::filesystem::path url;
    std::int64_t size = 0;
    Timestamp modifiedAt;
    // Birth time: Linux keeps no date of adding to a folder; none where the file system records
    // no birth time, and the modification time stands for it.
    std::optional<Timestamp> addedAt;
    bool isDirectory = false;
    // The folder still holds a ".zoom" recording that Zoom has not converted yet.
    bool isConverting = false;

    bool operator==(const WatchedFileEntry&) const = default;
};

}  // namespace nolt
