// A download that ran to the end of the server's body. Plain value.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/http/HTTPHeaders.h"

namespace nolt {

struct HTTPDownloadResult {
    // 206 when the server honoured the range, 200 when it sent the whole resource.
    int status = 0;
    HTTPHeaders headers;
    // Where in the resource the body started: the requested byte for a 206, 0 for a 200 (the
    // file was then written from its start).
    std::uint64_t startOffset = 0;
    // The whole resource's length as the server reported it; none when it did not.
    std::optional<std::uint64_t> totalBytes;
    // The file's length now.
    std::uint64_t fileBytes = 0;

    bool operator==(const HTTPDownloadResult&) const = default;
};

}  // namespace nolt
