// One stretch of a recording that a diarization engine gave to one voice. A plain value.
#pragma once

#include <optional>
#include <string>

namespace nolt {

struct SpeakerSegment {
    // The engine's label of the voice within one recording.
    std::string speakerID;
    // Seconds from the start of the samples.
    double start = 0;
    double end = 0;
    // How closely the stretch matches its voice, 0 to 1; none when the engine gives none.
    std::optional<float> quality;

    bool operator==(const SpeakerSegment&) const = default;
};

}  // namespace nolt
