// The paused stretches of one recording run, read from its stored summary: the run's start and
// the merged ranges between its timeline's "paused" and "resumed" events, in seconds since the
// run's start. A pause still open after the last event lasts to the end of the run. None for a
// run without a timeline (a summary that cannot be read stays in the meeting's unreadable
// records and has none). Pure functions; any thread.
#pragma once

#include "core/base/Timestamp.h"

#include <optional>
#include <vector>

namespace nolt {

struct CaptureRunSummary;

namespace CaptureRunPauses {

struct Range {
    double startSeconds = 0;
    double endSeconds = 0;
    bool operator==(const Range&) const = default;
};

struct Run {
    Timestamp startedAt;
    std::vector<Range> pausedRanges;
};

std::optional<Run> read(const CaptureRunSummary& run);

}  // namespace CaptureRunPauses
}  // namespace nolt
