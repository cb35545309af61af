// The Broadcast Wave extension of a WAVE file (its "bext" chunk): who made the recording, when
// it began and how it was coded. Texts are decoded and trimmed by WaveFileReader::text, never
// absent and possibly empty. A plain value for any thread.
#pragma once

#include <cstdint>
#include <string>

namespace nolt {

struct BroadcastExtension {
    std::string description;
    std::string originator;
    std::string originatorReference;
    std::string originationDate;
    std::string originationTime;
    // Sample frames since midnight at which the recording starts.
    std::uint64_t timeReferenceSamples = 0;
    std::uint16_t version = 0;
    std::string codingHistory;

    bool operator==(const BroadcastExtension&) const = default;
};

}  // namespace nolt
