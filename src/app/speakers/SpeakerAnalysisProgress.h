// What a Find speakers run is doing now, as the speaker views show it: a sentence and, once
// known, the completed share of the run. A plain value.
#pragma once

#include <optional>
#include <string>

namespace nolt {

struct SpeakerAnalysisProgress {
    std::string message;
    // 0 to 1; none while unknown.
    std::optional<double> fraction;

    bool operator==(const SpeakerAnalysisProgress&) const = default;
};

}  // namespace nolt
