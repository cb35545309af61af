// One cue point of a WAVE file with the label and note that its "adtl" list attaches to it.
// A plain value for any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nolt {

struct WaveMarker {
    std::uint32_t id = 0;
    // Sample frames from the start of the audio data.
    std::uint64_t sampleOffset = 0;
    std::optional<std::string> label;
    std::optional<std::string> note;

    // The marker's time in seconds at `sampleRate`; none without a rate above 0.
    std::optional<double> seconds(std::optional<std::int64_t> sampleRate) const;

    bool operator==(const WaveMarker&) const = default;
};

}  // namespace nolt
