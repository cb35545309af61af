#include "app/detail/PinnedMoments.h"

#include <algorithm>
#include <unordered_map>

#include "core/speakers/SpeakerRoster.h"
#include "core/text/AudioTimeText.h"
#include "core/transcript/MeetingMoments.h"

namespace nolt {

namespace {

bool fromRecorder(const MomentMarker& marker) { return marker.source == AudioArtifact::Source::imported; }

}  // namespace

std::string PinnedMoments::markerText(const MomentMarker& marker, const Meeting& meeting,
                                      const std::optional<std::string>& yourName) {
    std::string name;
    if (marker.label) {
        name = *marker.label;
    } else if (fromRecorder(marker)) {
        name = "Mark";
    } else if (marker.source) {
        const std::optional<std::string_view> you =
            yourName ? std::optional<std::string_view>(*yourName) : std::nullopt;
        name = SpeakerRoster::trackName(marker.source->rawValue, meeting.speakers, you,
                                        meeting.captureMode == MeetingCaptureMode::otherDevice);
    } else {
        name = "Moment";
    }
    return name + " · " + AudioTimeText::clock(marker.meetingSeconds);
}

PinnedMoments PinnedMoments::of(const Meeting& meeting, const std::optional<std::string>& yourName,
                                AvailableAudio available) {
    PinnedMoments strip;
    for (const MomentMarker& marker : MeetingMoments::pendingMomentMarkers(meeting)) {
        const bool recorder = fromRecorder(marker);
        strip.chips.push_back(
            {.id = marker.id,
             .isMarker = true,
             .systemImage = recorder ? "flag" : "pin",
             .text = markerText(marker, meeting, yourName),
             .help = recorder ? "A mark from the recorder's own file. The passage at this time is pinned once the "
                                "recording is transcribed."
                              : "Pinned during the call. The saved passage at this time is pinned once the recording "
                                "is transcribed."});
    }
    if (meeting.pinnedSegmentIDs.empty()) return strip;
    std::unordered_map<UUID, const TranscriptSegment*> passages;
    for (const TranscriptSegment& segment : meeting.transcriptSegments) passages.emplace(segment.id, &segment);
    for (const UUID& id : meeting.pinnedSegmentIDs) {
        const auto found = passages.find(id);
        if (found == passages.end()) continue;
        const TranscriptSegment& passage = *found->second;
        strip.chips.push_back(
            {.id = passage.id, .systemImage = "play.fill", .text = passage.text, .playable = available(passage)});
    }
    return strip;
}

}  // namespace nolt
