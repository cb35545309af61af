// A restart or pause notice of the current recording's live transcript: its number within the
// recording, the seconds since the capture started, and its sentence. A plain value.
#pragma once

#include <cstdint>
#include <string>

namespace nolt {

struct LiveTranscriptNotice {
    std::int64_t id = 0;
    double at = 0;
    std::string text;

    bool operator==(const LiveTranscriptNotice&) const = default;
};

}  // namespace nolt
