#include "core/storage/LibraryMeeting.h"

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

}  // namespace nolt
