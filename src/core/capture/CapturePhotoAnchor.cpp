/*
 * Maps a time on the recording's timeline to a saved file and an offset in it. It narrows the
 * segments to usable ones, picks the one around the moment, finds that segment's artifact by
 * relative path, and clamps the offset to the artifact's duration. Any step without a match ends
 * the search with an empty result.
 */
#include "core/capture/CapturePhotoAnchor.h"

#include <algorithm>
#include <cmath>

namespace nolt::CapturePhotoAnchor {

namespace {

// A moment this little past a segment's end still lands in it.
constexpr double kEndTolerance = 0.001;
// Kept clear of the artifact's end.
constexpr double kEndMargin = 0.005;

}  // namespace

std::optional<AttachmentAudioMoment> resolve(double seconds, const std::vector<CaptureTimeline::Segment>& segments,
                                             const std::vector<AudioArtifact>& artifacts) {
    if (!std::isfinite(seconds) || seconds < 0) return std::nullopt;
    std::vector<const CaptureTimeline::Segment*> usable;
    for (const CaptureTimeline::Segment& segment : segments) {
        // An unset `saved` is excluded like false. Dropping non-finite bounds also matters to the
        // sort below, whose comparison would not be a valid ordering with NaN.
        if (segment.saved == true && std::isfinite(segment.startSeconds) && std::isfinite(segment.endSeconds) &&
            segment.startSeconds < segment.endSeconds) {
            usable.push_back(&segment);
        }
    }
    // Stable, so segments with equal starts keep the order they were given in.
    std::stable_sort(usable.begin(), usable.end(),
                     [](const auto* a, const auto* b) { return a->startSeconds < b->startSeconds; });
    auto found = std::find_if(usable.begin(), usable.end(), [&](const auto* segment) {
        // The end is exclusive: with segments 0–10 and 10–20, moment 10 belongs to the second.
        return segment->startSeconds <= seconds && seconds < segment->endSeconds;
    });
    const CaptureTimeline::Segment* segment = found == usable.end() ? nullptr : *found;
    if (!segment) {
        // Reached when no segment contains the moment. With a segment 10–20, 20.0005 is still
        // accepted and 20.002 is not; the reverse search prefers the later start.
        auto near = std::find_if(usable.rbegin(), usable.rend(), [&](const auto* candidate) {
            return std::abs(candidate->endSeconds - seconds) <= kEndTolerance;
        });
        if (near == usable.rend()) return std::nullopt;
        segment = *near;
    }
    auto artifact = std::find_if(artifacts.begin(), artifacts.end(), [&](const AudioArtifact& candidate) {
        return candidate.relativePath == segment->relativePath && !candidate.removedAt;
    });
    if (artifact == artifacts.end()) return std::nullopt;
    const std::optional<double> duration = artifact->durationSeconds;
    if (!duration || !std::isfinite(*duration) || !(*duration > 0)) return std::nullopt;
    // For a segment starting at 10 and a 10 s artifact, moment 20.0005 gives min(10.0005, 9.995) =
    // 9.995. An artifact shorter than the margin gives 0.
    const double offset =
        std::min(std::max(0.0, seconds - segment->startSeconds), std::max(0.0, *duration - kEndMargin));
    return AttachmentAudioMoment{.audioArtifactID = artifact->id, .seconds = offset};
}

}  // namespace nolt::CapturePhotoAnchor
