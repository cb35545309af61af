/*
 * Maps each source's presentation times onto the session clock through a track per source, which
 * the first buffer creates and later buffers carry forward. For each buffer, place runs first and
 * updates the track; recordAppend then takes the placement and the track's sample rate to extend a
 * segment or note a drop. Events and segments gather in timeline_, which pause and resume also
 * write to. finish comes last, because it compares the track ends with the run's length.
 */
#include "core/capture/CaptureTimelineBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace nolt {

namespace {

using Event = CaptureTimeline::Event;
using Kind = CaptureTimeline::Event::Kind;

// Least unpaused lateness of a first buffer for "missing", and least unpaused time between a
// source's end and the run's end for "stoppedEarly".
constexpr double kLateness = 5.0;
// Failed writes of a source this close to its latest dropped-buffers event fold into it.
constexpr double kFoldingWindow = 1.0;

double roundedAwayFromZero(double value) { return std::round(value); }

}  // namespace

int CaptureTimelineBuilder::clockRestarts() const {
    return static_cast<int>(std::count_if(timeline_.events.begin(), timeline_.events.end(),
                                          [](const Event& event) { return event.kind == Kind::clockRestart; }));
}

// The paused ranges are cut out of [from, to] and the remaining pieces summed: 0 to 10 with a
// pause from 3 to 8 gives 3 + 2 = 5. Without this a long pause would make a source look late or
// stopped.
double CaptureTimelineBuilder::unpausedSeconds(double from, double to) const {
    double total = 0;
    for (const CaptureTimeline::Range& range :
         CaptureTimeline::subtract(timeline_.pausedRanges(), {CaptureTimeline::Range{from, to}})) {
        total += range.duration();
    }
    return total;
}

CaptureTimelineBuilder::Placement CaptureTimelineBuilder::place(const Source& source, std::optional<double> pts,
                                                                double duration, double sampleRate, int channels,
                                                                double elapsed) {
    const double length = std::max(duration, 0.0);
    auto found = tracks_.find(source);
    if (found == tracks_.end()) {
        // The first buffer is taken to have ended when it arrived.
        const double start = std::max(elapsed - length, 0.0);
        // The offset ties the source's clock to the session: a 0.1 s buffer arriving at 2.0 with
        // pts 100 starts at 1.9, so the offset is -98.1 and a later pts of 100.1 lands on 2.0.
        tracks_.emplace(source, Track{.offset = pts ? start - *pts : 0,
                                      .end = start + length,
                                      .sampleRate = sampleRate,
                                      .channels = channels});
        // A first buffer starting at 8.98 after a pause from 2 to 6 is only 4.98 unpaused seconds
        // late and gets no event.
        if (unpausedSeconds(0, start) >= kLateness) {
            append(Event{.kind = Kind::missing, .source = source, .startSeconds = 0, .endSeconds = start});
        }
        return Placement{.start = start, .end = start + length, .startsNewSegment = false};
    }
    Track& track = found->second;
    const double candidate = pts ? track.offset + *pts : track.end;
    double start;
    bool startsNewSegment;
    // Reached only with a pts, since without one the candidate is the track's end itself. Example:
    // offset 2, end 12, and a pts that fell back to 0 give candidate 2. If that 0.1 s buffer
    // arrives at 12.5 it starts at 12.4, the event spans 12 to 12.4, and the new offset 12.4 puts
    // pts 0.1 at 12.5.
    if (candidate < track.end - restartTolerance) {
        start = std::max(track.end, elapsed - length);
        append(Event{.kind = Kind::clockRestart, .source = source, .startSeconds = track.end, .endSeconds = start});
        track.offset = start - pts.value_or(0);
        startsNewSegment = true;
    } else {
        start = candidate;
        startsNewSegment = track.resuming;
        // A shorter hole gets no event, but the buffer still keeps its later start.
        if (candidate > track.end + gapThreshold && !track.resuming) {
            append(Event{.kind = Kind::gap, .source = source, .startSeconds = track.end, .endSeconds = candidate});
        }
    }
    if (sampleRate != track.sampleRate || channels != track.channels) {
        append(Event{.kind = Kind::formatChange,
                     .source = source,
                     .startSeconds = start,
                     .endSeconds = start,
                     .detail = describe(track.sampleRate, track.channels) + " → " + describe(sampleRate, channels)});
        startsNewSegment = true;
    }
    // The end never moves back: with the end at 10.0, a buffer from 9.985 to 9.995 is within the
    // restart tolerance and leaves it at 10.0.
    track.end = std::max(track.end, start + length);
    track.sampleRate = sampleRate;
    track.channels = channels;
    track.resuming = false;
    return Placement{.start = start, .end = start + length, .startsNewSegment = startsNewSegment};
}

void CaptureTimelineBuilder::recordAppend(const Source& source, const Placement& placement, std::int64_t segment,
                                          const std::string& relativePath, bool ok,
                                          const std::optional<std::string>& failure) {
    auto found = tracks_.find(source);
    if (found == tracks_.end()) return;
    Track& track = found->second;
    if (ok) {
        if (track.openSegment) {
            CaptureTimeline::Segment& open = timeline_.segments[*track.openSegment];
            if (open.index == segment && open.relativePath == relativePath) {
                open.endSeconds = std::max(open.endSeconds, placement.end);
                // Received time can fall below the segment's span. If 0 to 10 is written, 10 to
                // 10.5 is dropped and 10.5 to 11 goes to the same file, the segment ends at 11
                // with 10.5 seconds received.
                open.receivedSeconds += placement.end - placement.start;
                return;
            }
        }
        timeline_.segments.push_back(CaptureTimeline::Segment{.source = source,
                                                              .index = segment,
                                                              .relativePath = relativePath,
                                                              .startSeconds = placement.start,
                                                              .endSeconds = placement.end,
                                                              .receivedSeconds = placement.end - placement.start,
                                                              .sampleRate = track.sampleRate});
        // Kept as an index because a later push_back may move the segments in memory.
        track.openSegment = timeline_.segments.size() - 1;
        return;
    }
    if (failure && !track.failed) {
        append(Event{.kind = Kind::writeFailure,
                     .source = source,
                     .startSeconds = placement.start,
                     .endSeconds = placement.start,
                     .detail = *failure});
        track.failed = true;
    }
    // Only the source's latest drop event is considered. If it ends at 10.0, a failed buffer from
    // 10.9 to 10.92 extends it to 10.92 and raises its count, while one starting at 11.5 gets an
    // event of its own.
    for (auto event = timeline_.events.rbegin(); event != timeline_.events.rend(); ++event) {
        if (event->kind != Kind::droppedBuffers || event->source != source) continue;
        if (placement.start - kFoldingWindow <= event->endSeconds) {
            event->endSeconds = std::max(event->endSeconds, placement.end);
            event->count = event->count.value_or(0) + 1;
            return;
        }
        break;
    }
    append(Event{.kind = Kind::droppedBuffers,
                 .source = source,
                 .startSeconds = placement.start,
                 .endSeconds = placement.end,
                 .count = 1});
}

void CaptureTimelineBuilder::recordStreamError(std::string message, double elapsed) {
    append(
        Event{.kind = Kind::streamError, .startSeconds = elapsed, .endSeconds = elapsed, .detail = std::move(message)});
}

void CaptureTimelineBuilder::pause(double elapsed) {
    if (paused_) return;
    paused_ = true;
    append(Event{.kind = Kind::paused, .startSeconds = elapsed, .endSeconds = elapsed});
}

void CaptureTimelineBuilder::resume(double elapsed) {
    if (!paused_) return;
    paused_ = false;
    append(Event{.kind = Kind::resumed, .startSeconds = elapsed, .endSeconds = elapsed});
    // The flag stays on a track until that source's next buffer is placed, however late it comes.
    // A source without a track needs none, as its first buffer cannot make a gap.
    for (auto& [source, track] : tracks_) track.resuming = true;
}

CaptureTimeline CaptureTimelineBuilder::finish(double elapsed, const std::set<std::string>& savedPaths,
                                               const std::map<std::string, double>& salvaged,
                                               const std::vector<Source>& sources) {
    double length = elapsed;
    // Placed audio may reach past the stop time, so the length covers it; no track then ends after
    // the run.
    for (const auto& [source, track] : tracks_) length = std::max(length, track.end);
    timeline_.sessionSeconds = length;
    for (CaptureTimeline::Segment& segment : timeline_.segments) {
        segment.saved = savedPaths.contains(segment.relativePath);
        if (!*segment.saved) continue;
        if (auto kept = salvaged.find(segment.relativePath); kept != salvaged.end()) segment.truncate(kept->second);
    }
    for (const Source& source : sources) {
        if (auto found = tracks_.find(source); found != tracks_.end()) {
            const double end = found->second.end;
            if (unpausedSeconds(end, length) >= kLateness) {
                append(Event{.kind = Kind::stoppedEarly, .source = source, .startSeconds = end, .endSeconds = length});
            }
            continue;
        }
        // A source that placed nothing is missing for the whole run, however short the run was.
        // The check keeps a source listed twice in `sources` to one event.
        const bool noted = std::any_of(timeline_.events.begin(), timeline_.events.end(), [&](const Event& event) {
            return event.kind == Kind::missing && event.source == source;
        });
        if (!noted) append(Event{.kind = Kind::missing, .source = source, .startSeconds = 0, .endSeconds = length});
    }
    return timeline_;
}

std::string CaptureTimelineBuilder::describe(double sampleRate, int channels) {
    const double kilohertz = sampleRate / 1000;
    // Whole kilohertz print without decimals, others with one, so 11025 Hz becomes "11.0".
    const std::string number =
        kilohertz == roundedAwayFromZero(kilohertz) ? fmt::format("{}", kilohertz) : fmt::format("{:.1f}", kilohertz);
    std::string layout;
    if (channels == 1) {
        layout = "mono";
    } else if (channels == 2) {
        layout = "stereo";
    } else {
        layout = fmt::format("{} ch", channels);
    }
    return number + " kHz " + layout;
}

}  // namespace nolt
