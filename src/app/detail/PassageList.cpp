#include "app/detail/PassageList.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "app/detail/RecordingPauseMarker.h"
#include "core/transcript/TranscriptTimeline.h"
#include "core/text/OutsideText.h"

namespace nolt {

bool PassageList::isSpeakers(const SpeakerRoster& roster, const UUID& passageID, std::string_view speakerID) {
    const SpeakerRoster::Attribution* attribution = roster.attribution(passageID);
    if (!attribution) return false;
    const std::optional<std::string>& speaker =
        attribution->speakerID ? attribution->speakerID : attribution->likelySpeakerID;
    return speaker && *speaker == speakerID;
}

PassageList PassageList::of(std::shared_ptr<const std::vector<TranscriptHit>> hits, const PassageRow::Context& context,
                            std::string_view query, const std::optional<std::string>& speakerFilter) {
    PassageList list;
    const SpeakerRoster::Speaker* filtered = speakerFilter ? context.roster.speaker(*speakerFilter) : nullptr;
    if (filtered) list.filter = "Showing " + OutsideText::isolated(filtered->name);

    const Meeting& meeting = context.meeting;
    const std::unordered_set<UUID> pinned(meeting.pinnedSegmentIDs.begin(), meeting.pinnedSegmentIDs.end());
    const MeetingTemplate preset = meeting.meetingTemplate();
    const bool interview = preset == MeetingTemplate::interview || preset == MeetingTemplate::customerInterview;
    // Pause markers only for the list as recorded, with nothing searched.
    const std::vector<RecordingPause> pauses =
        query.empty() ? TranscriptTimeline::recordingPauses(meeting) : std::vector<RecordingPause>();

    // One tag object for each distinct tag, shared by its rows: a speaker's passages show the same.
    std::vector<SharedValue<PassageSpeakerTag>> tags;
    double previous = -std::numeric_limits<double>::infinity();
    list.rows.reserve(hits->size());
    for (const TranscriptHit& hit : *hits) {
        if (filtered && !isSpeakers(context.roster, hit.id(), filtered->id)) continue;
        PassageRow row = PassageRow::of(hit, context, pinned.contains(hit.id()), interview);
        if (const auto shown = std::ranges::find(tags, row.tag); shown != tags.end()) {
            row.tag = *shown;
        } else {
            tags.push_back(row.tag);
        }
        for (const RecordingPause& pause : pauses) {
            if (pause.startSeconds >= previous && pause.startSeconds < hit.meetingSeconds) {
                row.pausesBefore.push_back({RecordingPauseMarker::scrollID(pause), RecordingPauseMarker::text(pause),
                                            RecordingPauseMarker::accessibleName(pause)});
            }
        }
        previous = hit.meetingSeconds;
        list.rows.push_back(std::move(row));
    }
    list.hits = std::move(hits);
    if (list.rows.empty()) {
        list.noResults =
            query.empty() ? std::string("No results") : "No results for \u201C" + std::string(query) + "\u201D";
    }
    return list;
}

}  // namespace nolt
