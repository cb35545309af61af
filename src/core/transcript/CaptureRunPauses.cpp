/*
 * Copies a run's start and the paused ranges its timeline reports; a timeline without pauses gives
 * a run with an empty list, not none.
 */
#include "core/transcript/CaptureRunPauses.h"

#include "core/model/CaptureRunSummary.h"

namespace nolt::CaptureRunPauses {

std::optional<Run> read(const CaptureRunSummary& run) {
    if (!run.timeline) {
        return std::nullopt;
    }
    Run paused{run.startedAt, {}};
    for (const CaptureTimeline::Range& range : run.timeline->pausedRanges()) {
        paused.pausedRanges.push_back({range.startSeconds, range.endSeconds});
    }
    return paused;
}

}  // namespace nolt::CaptureRunPauses
