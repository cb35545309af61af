/*
 * Turns the projection's plain records back into the model's speaker types and hands them to the
 * shared speaker code. The roster takes its records by way of speakerRosterInput, while the sides
 * are worked out straight from the projection's own fields.
 */
#include "core/storage/LibraryMeeting.h"

#include "core/speakers/MeetingSpeakers.h"

namespace nolt {

SpeakerRoster LibraryMeeting::speakerRoster(std::optional<std::string> yourName) const {
    const SpeakerRosterInput input = speakerRosterInput(std::move(yourName));
    std::vector<MeetingSpeaker> people;
    for (const SpeakerRosterInput::Person& person : input.people) {
        people.push_back({person.id, person.name, person.voices});
    }
    std::vector<nolt::SpeakerAssignment> assignments;
    for (const SpeakerRosterInput::Assignment& assignment : input.assignments) {
        assignments.push_back({assignment.segmentID, assignment.speakerID, assignment.assignedAt});
    }
    return SpeakerRoster(input.passages, input.tracks, input.analyses, people, assignments, input.yourName,
                         input.microphoneIsMixed);
}

std::vector<TranscriptLineHeads::Side> LibraryMeeting::sides(std::optional<std::string_view> yourName) const {
    std::vector<AudioArtifact::Source> tracks;
    // Sources are gathered from the recordings first and then from the passages, repeats kept, so
    // a passage's source counts even when no recording has it.
    for (const Audio& recording : audio) tracks.push_back(AudioArtifact::Source{recording.source});
    for (const Passage& passage : passages) tracks.push_back(AudioArtifact::Source{passage.source});
    std::vector<MeetingSpeaker> people;
    for (const Speaker& person : speakers) people.push_back({person.id, person.name, person.voices});
    return MeetingSpeakers::sides(tracks, people, yourName, captureMode == "otherDevice");
}

}  // namespace nolt
