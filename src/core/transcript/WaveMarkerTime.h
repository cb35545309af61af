// A WAVE marker as the importer uses it: seconds from the start of the audio data and the
// name to show (the marker's label, else its note). A plain value for any thread.
#pragma once

#include <optional>
#include <string>

namespace nolt {

struct WaveMarkerTime {
    double seconds = 0;
    std::optional<std::string> label;

    bool operator==(const WaveMarkerTime&) const = default;
};

}  // namespace nolt
