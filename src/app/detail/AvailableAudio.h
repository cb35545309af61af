// Whether a transcript passage's recording is among a meeting's saved recordings whose files
// are there (the render cache's available audio of the meeting): the audio test every rule of
// the detail pane hands to the evidence rules. A plain value over a borrowed set; the set must
// outlive it. Any thread.
#pragma once

#include <set>

#include "core/base/UUID.h"
#include "core/model/TranscriptSegment.h"

namespace nolt {

struct AvailableAudio {
    const std::set<UUID>& artifactIDs;

    bool has(const UUID& artifactID) const { return artifactIDs.contains(artifactID); }
    bool operator()(const TranscriptSegment& passage) const { return has(passage.audioArtifactID); }
};

}  // namespace nolt
