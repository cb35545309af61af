// The read side of the live transcript: the rows of both sources' passages and the notices in
// one time order, the status sentence with its one action, and the one phase that sums up the
// active sources. Pure functions over the controller's published state.
#pragma once

#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/live/LiveTranscript.h"
#include "app/live/LiveTranscriptNotice.h"
#include "app/live/LiveTranscriptPhase.h"
#include "app/live/LiveTranscriptRow.h"
#include "core/model/AudioArtifact.h"

namespace nolt {

struct LiveTranscriptStatusLine {
    enum class Indicator { progress, live, paused, off };
    // tryAgain resumes the paused sources; turnOn switches live transcript on.
    enum class Action { none, tryAgain, turnOn };

    std::string text;
    Indicator indicator = Indicator::off;
    Action action = Action::none;

    bool operator==(const LiveTranscriptStatusLine&) const = default;
};

namespace LiveTranscriptRows {

// At most this many rows are shown: the newest.
inline constexpr std::size_t kShownRows = 400;

// The rows, sorted by start; at one start notices and final passages before volatile ones,
// then by source ("microphone" before "system", a notice first); only the newest `limit`.
std::vector<LiveTranscriptRow> merge(const std::map<AudioArtifact::Source, LiveTranscript>& transcripts,
                                     const std::vector<LiveTranscriptNotice>& notices,
                                     std::size_t limit = std::numeric_limits<std::size_t>::max());
// The label of a source in notices and the status line.
std::string sourceLabel(const AudioArtifact::Source& source);

LiveTranscriptStatusLine statusLine(const std::map<AudioArtifact::Source, LiveTranscriptPhase>& phases,
                                    const std::optional<LiveModelAvailability>& availability,
                                    const std::vector<AudioArtifact::Source>& sources);
LiveTranscriptPhase summaryPhase(const std::map<AudioArtifact::Source, LiveTranscriptPhase>& phases,
                                 const std::vector<AudioArtifact::Source>& sources);

}  // namespace LiveTranscriptRows

}  // namespace nolt
