// How far a download has come. Plain value.
#pragma once

#include <cstdint>
#include <optional>

namespace nolt {

struct HTTPDownloadProgress {
    // Bytes of the resource now in the file, the kept prefix included.
    std::uint64_t fileBytes = 0;
    // The whole resource's length as the server reported it; none when it did not.
    std::optional<std::uint64_t> totalBytes;

    bool operator==(const HTTPDownloadProgress&) const = default;
};

}  // namespace nolt
