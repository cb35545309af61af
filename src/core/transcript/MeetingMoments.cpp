/*
 * Keeps a meeting's moment markers and ties them to transcript passages. Markers enter through
 * addMomentMarker or addImportedMarkers, which both rely on sameMoment to avoid doubles, and those
 * without a segmentID wait until resolveMomentMarkers finds them a passage. That step first puts
 * the passages on the meeting's clock, because markers count seconds of the meeting, and then lets
 * chosenPassage decide. It can run again after passages were added: tied markers are skipped and
 * unmatched ones stay pending.
 */
#include "core/transcript/MeetingMoments.h"

#include "core/model/Meeting.h"
#include "core/transcript/MeetingClock.h"

#include <algorithm>
#include <cmath>

namespace nolt::MeetingMoments {

namespace {

// Markers closer than this on the same track stand for one moment.
constexpr double kSameMoment = 0.5;
// A moment this close to a passage's start or end still lies inside it.
constexpr double kInsideSlack = 0.5;
// A moment outside every passage goes to the nearest one within this distance.
constexpr double kNearby = 10;

// The comparison is strict, so markers exactly 0.5 seconds apart are two moments. A marker without
// a track equals only another without one, never a marker on a track.
bool sameMoment(const MomentMarker& marker, const std::optional<AudioArtifact::Source>& source, double seconds) {
    return marker.source == source && std::abs(marker.meetingSeconds - seconds) < kSameMoment;
}

bool isKnown(const Meeting& meeting, const std::optional<AudioArtifact::Source>& source, double seconds) {
    return std::any_of(meeting.momentMarkers.begin(), meeting.momentMarkers.end(),
                       [&](const MomentMarker& marker) { return sameMoment(marker, source, seconds); });
}

// A passage with its start and end in meeting seconds. The pointer is borrowed from the meeting's
// passage list and holds only while that list is not changed.
struct Span {
    const TranscriptSegment* passage;
    double start;
    double end;
};

// The passage for the moment m among `spans`, in stored order: the containing one whose start
// is nearest, else the nearest within ten seconds; the earlier wins a tie.
const TranscriptSegment* chosenPassage(const std::vector<Span>& spans, double m) {
    const TranscriptSegment* chosen = nullptr;
    double best = 0;
    for (const Span& span : spans) {
        // Overlapping passages can both hold m: with passages 0 to 20 and 12 to 30 and m = 15, the
        // start distances are 15 and 3, so the second is chosen.
        if (span.start - kInsideSlack <= m && m <= span.end + kInsideSlack) {
            const double distance = std::abs(span.start - m);
            if (!chosen || distance < best) {
                chosen = span.passage;
                best = distance;
            }
        }
    }
    // Must come before the next loop, where `best` measures the gap to a passage's edge and no
    // longer the distance to its start.
    if (chosen) {
        return chosen;
    }
    for (const Span& span : spans) {
        // For a passage from 40 to 50, m = 35 gives 5 and m = 58 gives 8, both near enough; m = 61
        // gives 11 and is left out.
        const double distance = m < span.start ? span.start - m : std::max(0.0, m - span.end);
        if (distance <= kNearby && (!chosen || distance < best)) {
            chosen = span.passage;
            best = distance;
        }
    }
    return chosen;
}

}  // namespace

std::optional<MomentMarker> addMomentMarker(Meeting& meeting, Timestamp moment,
                                            const std::optional<AudioArtifact::Source>& source, Timestamp createdAt) {
    if (!meeting.startedAt) {
        return std::nullopt;
    }
    const double seconds = std::max(moment - *meeting.startedAt, 0.0);
    for (const MomentMarker& marker : meeting.momentMarkers) {
        if (sameMoment(marker, source, seconds)) {
            return marker;
        }
    }
    MomentMarker marker{.createdAt = createdAt, .meetingSeconds = seconds, .source = source};
    meeting.momentMarkers.push_back(marker);
    return marker;
}

void addImportedMarkers(Meeting& meeting, const std::vector<MomentMarker>& markers) {
    for (const MomentMarker& marker : markers) {
        // Tests the growing list, so of two imported markers at 10.0 and 10.3 on one track only
        // the first is added.
        if (!isKnown(meeting, marker.source, marker.meetingSeconds)) {
            meeting.momentMarkers.push_back(marker);
        }
    }
}

void removeMomentMarker(Meeting& meeting, const UUID& id) {
    std::erase_if(meeting.momentMarkers, [&](const MomentMarker& marker) { return marker.id == id; });
}

std::vector<MomentMarker> pendingMomentMarkers(const Meeting& meeting) {
    std::vector<MomentMarker> pending;
    std::copy_if(meeting.momentMarkers.begin(), meeting.momentMarkers.end(), std::back_inserter(pending),
                 [](const MomentMarker& marker) { return !marker.segmentID; });
    return pending;
}

int resolveMomentMarkers(Meeting& meeting) {
    const MeetingClock clock(meeting);
    std::vector<Span> spans;
    spans.reserve(meeting.transcriptSegments.size());
    for (const TranscriptSegment& passage : meeting.transcriptSegments) {
        const double start = clock.seconds(passage);
        // A passage whose end lies before its start counts as having no length, so the span's end
        // never precedes its start.
        spans.push_back({&passage, start, start + std::max(0.0, passage.endSeconds - passage.startSeconds)});
    }
    int tied = 0;
    std::vector<Span> candidates;
    for (MomentMarker& marker : meeting.momentMarkers) {
        if (marker.segmentID) {
            continue;
        }
        candidates.clear();
        // A marker without a track may go to a passage of any track.
        std::copy_if(spans.begin(), spans.end(), std::back_inserter(candidates),
                     [&](const Span& span) { return !marker.source || span.passage->source == *marker.source; });
        const TranscriptSegment* passage = chosenPassage(candidates, marker.meetingSeconds);
        if (!passage) {
            continue;
        }
        marker.segmentID = passage->id;
        // Two markers tied to one passage both count in the result, but the passage is pinned
        // once.
        if (std::find(meeting.pinnedSegmentIDs.begin(), meeting.pinnedSegmentIDs.end(), passage->id) ==
            meeting.pinnedSegmentIDs.end()) {
            meeting.pinnedSegmentIDs.push_back(passage->id);
        }
        ++tied;
    }
    return tied;
}

}  // namespace nolt::MeetingMoments
