// What a segment writer reports for each finished segment file: its recording record,
// whether it holds decodable audio and counts as saved, and the seconds salvaged from it
// (0 for a segment that was not saved, absent for a saved one). A plain value.
#pragma once

#include <optional>

#include "core/model/AudioArtifact.h"

namespace nolt {

struct ClosedSegment {
    AudioArtifact artifact;
    bool saved = false;
    std::optional<double> salvagedSeconds;

    bool operator==(const ClosedSegment&) const = default;
};

}  // namespace nolt
