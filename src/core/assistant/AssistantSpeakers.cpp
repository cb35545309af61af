/*
 * Copies the meeting's SpeakerRosterInput, list by list, into the types that SpeakerRoster works
 * with, then builds the roster from them in one call. The lists keep their order, and nothing is
 * filtered or checked on the way.
 */
#include "core/assistant/AssistantSpeakers.h"

namespace nolt::AssistantSpeakers {

SpeakerRoster roster(const LibraryMeeting& meeting, const std::optional<std::string>& yourName) {
    const SpeakerRosterInput input = meeting.speakerRosterInput(yourName);
    std::vector<SpeakerRoster::Passage> passages;
    for (const SpeakerRosterInput::Passage& p : input.passages) {
        passages.push_back({p.id, p.audioArtifactID, p.source, p.startSeconds, p.endSeconds});
    }
    std::vector<SpeakerRoster::Track> tracks;
    for (const SpeakerRosterInput::Track& t : input.tracks) {
        tracks.push_back({t.id, t.source, t.label});
    }
    std::vector<SpeakerRoster::Analysis> analyses;
    for (const SpeakerRosterInput::Analysis& a : input.analyses) {
        // Starts with no turns; the inner loop fills them in before the analysis is moved into the
        // list, after which it must not be used.
        SpeakerRoster::Analysis analysis{a.audioArtifactID, {}};
        for (const SpeakerRosterInput::Turn& turn : a.turns) {
            analysis.turns.push_back({turn.speakerID, turn.startSeconds, turn.endSeconds});
        }
        analyses.push_back(std::move(analysis));
    }
    std::vector<MeetingSpeaker> people;
    for (const SpeakerRosterInput::Person& person : input.people) {
        people.push_back({person.id, person.name, person.voices});
    }
    std::vector<SpeakerAssignment> assignments;
    for (const SpeakerRosterInput::Assignment& a : input.assignments) {
        assignments.push_back({a.segmentID, a.speakerID, a.assignedAt});
    }
    // The view points into input, which lives until this function returns. Without a name the
    // roster receives nullopt, not an empty text.
    return SpeakerRoster(passages, tracks, analyses, people, assignments,
                         input.yourName ? std::optional<std::string_view>(*input.yourName) : std::nullopt,
                         input.microphoneIsMixed);
}

}  // namespace nolt::AssistantSpeakers
