/*
 * Supplies the standard set of functions for the bundle's note. Two forward to the Markdown
 * writers for evidence and questions; the third flattens the speaker roster into a map by passage
 * id, so the note can look up speakers without holding the roster.
 */
#include "core/storage/BundleNoteServices.h"

#include "core/notes/EvidenceReview.h"
#include "core/notes/MeetingQuestionEvidence.h"
#include "core/speakers/MeetingSpeakers.h"

namespace nolt::MeetingArchive {

namespace {

// The roster's view of each passage, built without the user's name: the bundle is read by others.
std::unordered_map<UUID, PassageSpeaker> rosterSpeakers(const Meeting& meeting,
                                                        const std::vector<TranscriptSegment>& orderedPassages) {
    const SpeakerRoster roster = MeetingSpeakers::speakerRoster(meeting, std::nullopt, orderedPassages);
    std::unordered_map<UUID, PassageSpeaker> speakers;
    for (const SpeakerRoster::Attribution attribution : roster.attributions()) {
        // The uncertain mark and the name are stored independently, so an entry may have no name.
        // emplace keeps the first entry if a passage id occurs twice.
        speakers.emplace(attribution.passageID(), PassageSpeaker{.uncertain = attribution.isUncertain(),
                                                                 .name = roster.distinctName(attribution.passageID())});
    }
    return speakers;
}

std::optional<std::string> reviewMarkdown(const Meeting& meeting, bool linksToFiles) {
    return EvidenceReview::markdown(meeting, linksToFiles);
}

std::optional<std::string> questionMarkdown(const Meeting& meeting, bool linksToFiles) {
    return MeetingQuestionEvidence::markdown(meeting, linksToFiles);
}

}  // namespace

NoteServices NoteServices::standard() {
    // These are plain functions without state, so copies of the result share nothing.
    return NoteServices{
        .evidenceReview = reviewMarkdown, .questionEvidence = questionMarkdown, .speakers = rosterSpeakers};
}

}  // namespace nolt::MeetingArchive
