// One measurement of the library's disk use: bytes per meeting folder (recordings,
// attachments, other files), bytes of the library outside any measured meeting (models
// excluded) and the free space of its volume. A plain value.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nolt {

struct LibraryUsage {
    struct MeetingUsage {
        UUID id;
        std::string title;
        Timestamp createdAt;
        std::int64_t audioBytes = 0;
        std::int64_t attachmentBytes = 0;
        std::int64_t otherBytes = 0;
        // Files counted as recordings, empty ones included.
        std::int64_t audioFiles = 0;
        // The meeting's audio is pinned against the retention policy.
        bool keepsAudioForever = false;

        std::int64_t totalBytes() const { return audioBytes + attachmentBytes + otherBytes; }
        bool operator==(const MeetingUsage&) const = default;
    };

    // In the order the meetings were given.
    std::vector<MeetingUsage> meetings;
    std::int64_t libraryOtherBytes = 0;
    // None when the volume cannot be asked.
    std::optional<std::int64_t> freeBytes;

    bool operator==(const LibraryUsage&) const = default;
};

}  // namespace nolt
