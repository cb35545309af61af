// What the import probe learned about one media file: whether it has video, its duration, and
// the recording date and title its metadata holds. A plain value.
#pragma once

#include <optional>
#include <string>

#include "core/base/Timestamp.h"

namespace nolt {

struct ImportMediaInfo {
    bool hasVideo = false;
    // Absent when the file states none, or none that is finite and above 0.
    std::optional<double> durationSeconds;
    std::optional<Timestamp> creationDate;
    // Exactly as stored: neither trimmed nor tested for emptiness.
    std::optional<std::string> title;

    bool operator==(const ImportMediaInfo&) const = default;
};

}  // namespace nolt
