#include "app/detail/PassageRow.h"

#include "core/text/AudioTimeText.h"
#include "core/transcript/MeetingTermContext.h"

namespace nolt {

PassageRow PassageRow::of(const TranscriptHit& hit, const Context& context, bool pinned, bool interview) {
    const TranscriptSegment& passage = hit.segment();
    PassageRow row;
    row.id = passage.id;
    const Meeting& meeting = *context.meeting;
    const std::optional<SpeakerRoster::Attribution> attribution = context.roster->attribution(passage.id);
    row.tag = SharedValue(PassageSpeakerTag::of(passage, *context.roster));
    row.time = AudioTimeText::clock(hit.meetingSeconds);
    row.text = passage.text;
    row.available = AvailableAudio{context.available}(passage);
    row.uncertain = attribution && attribution->isUncertain();
    row.playing = context.playingID == passage.id;
    row.highlighted = context.highlightedID == passage.id;
    row.pinned = pinned;
    row.playHelp = row.available ? playableHelp : unplayableHelp;
    // Only rules the meeting holds can suggest a spelling; asking costs a search of the text.
    if (!meeting.termCorrections.empty() || !meeting.termNotes.empty()) {
        if (std::optional<MeetingTermSuggestion> suggestion = MeetingTermContext::suggestion(passage, meeting)) {
            row.suggestion = SharedValue(std::move(*suggestion));
        }
    }
    if (row.suggestion) {
        row.suggestionText = "Earlier correction: " + row.suggestion->heardAs + " → " + row.suggestion->canonical;
        row.useSpellingEnabled = !context.actionBlocked;
    }
    row.repairEnabled = row.available && !context.actionBlocked;
    row.pinTitle = pinned ? pinnedTitle : interview ? quotePinTitle : notesPinTitle;
    row.showsConfirm = context.linkingStatement;
    row.confirmEnabled = row.showsConfirm && row.available && context.played.contains(passage.id);
    return row;
}

}  // namespace nolt
