#include "core/storage/BundleNoteServices.h"

#include "core/speakers/MeetingSpeakers.h"

namespace nolt::MeetingArchive {

namespace {

// The roster's view of each passage, built without the user's name: the bundle is read by others.
std::unordered_map<UUID, PassageSpeaker> rosterSpeakers(const Meeting& meeting,
                                                        const std::vector<TranscriptSegment>& orderedPassages) {
    const SpeakerRoster roster = MeetingSpeakers::speakerRoster(meeting, std::nullopt, orderedPassages);
    std::unordered_map<UUID, PassageSpeaker> speakers;
    for (const auto& [passageID, attribution] : roster.attributions()) {
        speakers.emplace(passageID,
                         PassageSpeaker{.uncertain = attribution.isUncertain(), .name = roster.distinctName(passageID)});
    }
    return speakers;
}

}  // namespace

NoteServices NoteServices::standard() { return NoteServices{.speakers = rosterSpeakers}; }

}  // namespace nolt::MeetingArchive
