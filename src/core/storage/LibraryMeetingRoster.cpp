#include "core/storage/LibraryMeeting.h"

namespace nolt {

SpeakerRoster LibraryMeeting::speakerRoster(std::optional<std::string> yourName) const {
    const SpeakerRosterInput input = speakerRosterInput(std::move(yourName));
    std::vector<SpeakerRoster::Passage> passages;
    for (const SpeakerRosterInput::Passage& passage : input.passages) {
        passages.push_back({passage.id, passage.audioArtifactID, passage.source, passage.startSeconds, passage.endSeconds});
    }
    std::vector<SpeakerRoster::Track> tracks;
    for (const SpeakerRosterInput::Track& track : input.tracks) {
        tracks.push_back({track.id, track.source, track.label});
    }
    std::vector<SpeakerRoster::Analysis> analyses;
    for (const SpeakerRosterInput::Analysis& analysis : input.analyses) {
        SpeakerRoster::Analysis copied{analysis.audioArtifactID, {}};
        for (const SpeakerRosterInput::Turn& turn : analysis.turns) {
            copied.turns.push_back({turn.speakerID, turn.startSeconds, turn.endSeconds});
        }
        analyses.push_back(std::move(copied));
    }
    std::vector<MeetingSpeaker> people;
    for (const SpeakerRosterInput::Person& person : input.people) {
        people.push_back({person.id, person.name, person.voices});
    }
    std::vector<nolt::SpeakerAssignment> assignments;
    for (const SpeakerRosterInput::Assignment& assignment : input.assignments) {
        assignments.push_back({assignment.segmentID, assignment.speakerID, assignment.assignedAt});
    }
    return SpeakerRoster(passages, tracks, analyses, people, assignments, input.yourName, input.microphoneIsMixed);
}

}  // namespace nolt
