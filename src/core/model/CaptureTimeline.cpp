/*
 * Works out from a run's segments and events which seconds were paused, recorded or missing for a
 * source. Saved segments minus gaps and dropped buffers give the covered ranges; the run minus its
 * pauses and that coverage gives the missing ones. These calculations rest on merge, which sorts
 * and joins ranges, and subtract, which cuts them. Times are seconds counted from the start of the
 * run.
 */
#include "core/model/CaptureTimeline.h"

#include <algorithm>
#include <array>

namespace nolt {

namespace {

// Ranges that start this soon after the previous one ends are joined into it.
constexpr double kJoiningDistance = 0.05;
// How close an end point must be to the run's start or end to touch it.
constexpr double kEndPointCloseness = 0.001;

// Indexed by the numeric value of Kind in both directions, so the order must match the enum;
// swapping two texts would change the meaning of stored events.
constexpr std::array<std::string_view, 10> kKindTexts = {
    "gap",         "clockRestart", "formatChange", "droppedBuffers", "writeFailure",
    "streamError", "stoppedEarly", "missing",      "paused",         "resumed",
};

double totalOf(const std::vector<CaptureTimeline::Range>& ranges) {
    double total = 0;
    for (const CaptureTimeline::Range& range : ranges) total += range.duration();
    return total;
}

}  // namespace

std::string_view CaptureTimeline::Event::text(Kind kind) { return kKindTexts[static_cast<std::size_t>(kind)]; }

std::optional<CaptureTimeline::Event::Kind> CaptureTimeline::Event::kindOfText(std::string_view text) {
    for (std::size_t index = 0; index < kKindTexts.size(); ++index) {
        if (kKindTexts[index] == text) return static_cast<Kind>(index);
    }
    // An unfamiliar text gives nothing, leaving the caller to decide what to do with the event.
    return std::nullopt;
}

// Only ever shortens: a segment from 10 to 20 with 6 decoded seconds ends at 16 and has at most 6
// received seconds, while 12 decoded seconds change nothing. A negative length counts as 0.
void CaptureTimeline::Segment::truncate(double decodedSeconds) {
    const double limit = startSeconds + std::max(decodedSeconds, 0.0);
    if (endSeconds > limit) {
        endSeconds = limit;
        receivedSeconds = std::min(receivedSeconds, limit - startSeconds);
    }
}

std::vector<CaptureTimeline::Segment> CaptureTimeline::segmentsFor(const Source& source) const {
    std::vector<Segment> found;
    for (const Segment& segment : segments) {
        if (segment.source == source) found.push_back(segment);
    }
    return found;
}

std::vector<CaptureTimeline::Event> CaptureTimeline::eventsFor(const Source& source) const {
    std::vector<Event> found;
    for (const Event& event : events) {
        if (event.source == source) found.push_back(event);
    }
    return found;
}

// Pairs pauses with resumes in stored order and for the whole run, whatever source the events
// name. Pauses at 10 and 12 followed by a resume at 15 give 10 to 15; a resume with no open pause
// is ignored.
std::vector<CaptureTimeline::Range> CaptureTimeline::pausedRanges() const {
    std::vector<Range> ranges;
    // A flag and a time rather than an optional: g++ 12 sees the optional as uninitialised at -O3.
    bool open = false;
    double openedAt = 0;
    for (const Event& event : events) {
        if (event.kind == Event::Kind::paused && !open) {
            open = true;
            openedAt = event.startSeconds;
        } else if (event.kind == Event::Kind::resumed && open) {
            ranges.push_back(Range{openedAt, event.startSeconds});
            open = false;
        }
    }
    // A pause never resumed lasts to the end of the run. If it began after that end, the range is
    // empty and merge drops it.
    if (open) ranges.push_back(Range{openedAt, std::max(openedAt, sessionSeconds)});
    return merge(std::move(ranges));
}

double CaptureTimeline::pausedSeconds() const { return totalOf(pausedRanges()); }

std::vector<CaptureTimeline::Range> CaptureTimeline::coveredRanges(const Source& source) const {
    std::vector<Range> written;
    for (const Segment& segment : segments) {
        // Only a definite false leaves a segment out.
        if (segment.source == source && segment.saved != false)
            written.push_back(Range{segment.startSeconds, segment.endSeconds});
    }
    std::vector<Range> lost;
    for (const Event& event : events) {
        if (event.source == source && (event.kind == Event::Kind::gap || event.kind == Event::Kind::droppedBuffers)) {
            lost.push_back(Range{event.startSeconds, event.endSeconds});
        }
    }
    // Overlapping segments are merged first so that they count once. A segment from 0 to 30 with a
    // gap from 10 to 12 leaves 0 to 10 and 12 to 30.
    return subtract(merge(std::move(lost)), merge(std::move(written)));
}

// Breaks short enough for merge to close count as recorded.
double CaptureTimeline::recordedSeconds(const Source& source) const { return totalOf(coveredRanges(source)); }

// In a run of 60 seconds paused from 20 to 30, with coverage of 0 to 20 and 35 to 60, the
// candidate is 30 to 35. It touches neither end of the run, so interiorTolerance decides whether
// it is reported.
std::vector<CaptureTimeline::Range> CaptureTimeline::missingRanges(const Source& source) const {
    const std::vector<Range> run{Range{0, std::max(sessionSeconds, 0.0)}};
    const std::vector<Range> unpaused = subtract(pausedRanges(), run);
    std::vector<Range> kept;
    for (const Range& candidate : subtract(coveredRanges(source), unpaused)) {
        const bool atStart = candidate.startSeconds <= kEndPointCloseness;
        const bool atEnd = candidate.endSeconds >= sessionSeconds - kEndPointCloseness;
        bool keep;
        if (atStart && atEnd) {
            // Nothing was covered from start to end, so the range is reported however short the
            // run was.
            keep = candidate.endSeconds > candidate.startSeconds;
        } else if (atStart || atEnd) {
            keep = candidate.duration() >= edgeTolerance;
        } else {
            keep = candidate.duration() >= interiorTolerance;
        }
        if (keep) kept.push_back(candidate);
    }
    return kept;
}

bool CaptureTimeline::endedWhilePaused() const {
    // Searches backwards because the last pause or resume settles the answer; other events after
    // it do not matter.
    for (auto event = events.rbegin(); event != events.rend(); ++event) {
        if (event->kind == Event::Kind::paused) return true;
        if (event->kind == Event::Kind::resumed) return false;
    }
    return false;
}

std::vector<CaptureTimeline::Range> CaptureTimeline::merge(std::vector<Range> ranges) {
    // The negated test also drops ranges with a NaN end point, which would break the ordering the
    // sort relies on.
    std::erase_if(ranges, [](const Range& range) { return !(range.startSeconds < range.endSeconds); });
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const Range& a, const Range& b) { return a.startSeconds < b.startSeconds; });
    std::vector<Range> merged;
    for (const Range& range : ranges) {
        // Compares with the end of the joined range so far: 0 to 1 and 1.04 to 2 become 0 to 2,
        // but a range starting at 2.1 stays apart. The larger end is kept because a range may lie
        // wholly inside the previous one.
        if (!merged.empty() && range.startSeconds <= merged.back().endSeconds + kJoiningDistance) {
            merged.back().endSeconds = std::max(merged.back().endSeconds, range.endSeconds);
        } else {
            merged.push_back(range);
        }
    }
    return merged;
}

// The base is merged here, but the cuts must arrive sorted and without overlaps, as merge and
// subtract return them. Cutting 2 to 4 and 9 to 12 out of 0 to 10 leaves 0 to 2 and 4 to 9.
std::vector<CaptureTimeline::Range> CaptureTimeline::subtract(const std::vector<Range>& cuts,
                                                              const std::vector<Range>& base) {
    std::vector<Range> pieces;
    for (const Range& range : merge(base)) {
        double cursor = range.startSeconds;
        for (const Range& cut : cuts) {
            // Skips cuts that end before the cursor or begin after the range, so the cursor only
            // moves forward.
            if (!(cursor < cut.endSeconds && cut.startSeconds < range.endSeconds)) continue;
            if (cursor < cut.startSeconds) pieces.push_back(Range{cursor, cut.startSeconds});
            cursor = cut.endSeconds;
        }
        if (cursor < range.endSeconds) pieces.push_back(Range{cursor, range.endSeconds});
    }
    return pieces;
}

}  // namespace nolt
