/*
 * Edits two lists of the caller in place: the stored speakers, and the passage assignments that
 * refer to them by id. An edit on a roster speaker that needs a stored record goes through
 * materialize, which finds or appends one, and then works on it by id or index. Passage edits drop
 * the old assignments before appending new ones, so a moved passage ends with exactly one. An edit
 * that prunes does so last, because pruneUnused judges speakers by the names, voices and
 * assignments present at that moment.
 */
#include "core/speakers/SpeakerRosterEdit.h"

#include <algorithm>
#include <unordered_set>

namespace nolt::SpeakerRosterEdit {

namespace {

People::iterator findPerson(People& people, const UUID& id) {
    return std::find_if(people.begin(), people.end(), [&](const MeetingSpeaker& person) { return person.id == id; });
}

bool lists(const MeetingSpeaker& person, std::string_view voice) {
    return std::find(person.voices.begin(), person.voices.end(), voice) != person.voices.end();
}

// The position of the stored speaker behind a roster speaker, appending one when none is
// stored (a stale personID is not reused).
std::size_t materialize(const SpeakerRoster::Speaker& speaker, People& people) {
    // An id without a match falls through to a fresh record with a new random id, so assignments
    // that still carry the stale id do not become attached to it.
    if (speaker.personID) {
        if (const auto found = findPerson(people, *speaker.personID); found != people.end()) {
            return static_cast<std::size_t>(found - people.begin());
        }
    }
    MeetingSpeaker stored{.id = UUID::random(), .name = std::nullopt, .voices = {}};
    for (const std::string& voice : speaker.voices) {
        // A voice stays with the stored speaker that already lists it, so the new record can end
        // up with fewer voices than the roster speaker, even none. For voices A and B where
        // another record lists A, only B is stored.
        const bool claimed = std::any_of(people.begin(), people.end(),
                                         [&](const MeetingSpeaker& person) { return lists(person, voice); });
        if (!claimed) {
            stored.voices.push_back(voice);
        }
    }
    people.push_back(std::move(stored));
    return people.size() - 1;
}

void pruneUnused(People& people, const Assignments& assignments) {
    std::unordered_set<UUID> assigned;
    for (const SpeakerAssignment& assignment : assignments) {
        assigned.insert(assignment.speakerID);
    }
    // All three conditions must hold for removal. An unnamed speaker with two voices stays, since
    // its record is what joins them; with one voice it stays only while an assignment names it.
    std::erase_if(people, [&](const MeetingSpeaker& person) {
        return !MeetingSpeaker::cleaned(person.name) && person.voices.size() < 2 && !assigned.contains(person.id);
    });
}

void removeAssignmentsOf(const UUID& passage, Assignments& assignments) {
    std::erase_if(assignments, [&](const SpeakerAssignment& assignment) { return assignment.segmentID == passage; });
}

void removeAssignmentsOf(const PassageSet& passages, Assignments& assignments) {
    std::erase_if(assignments,
                  [&](const SpeakerAssignment& assignment) { return passages.contains(assignment.segmentID); });
}

// The passages, in set order, as the only assignments of `speaker`.
void reassign(const PassageSet& passages, const UUID& speaker, Timestamp at, Assignments& assignments) {
    // Must precede the loop, which appends entries with these same passage ids. It also collapses
    // several old assignments of one passage into the single new one.
    removeAssignmentsOf(passages, assignments);
    for (const UUID& passage : passages) {
        assignments.push_back({passage, speaker, at});
    }
}

}  // namespace

void rename(const SpeakerRoster::Speaker& speaker, std::optional<std::string_view> name, People& people,
            Assignments& assignments) {
    const std::size_t index = materialize(speaker, people);
    // A blank name for an unstored speaker with one voice leaves a record that is unnamed and
    // unassigned, so the pruning below removes it again.
    people[index].name = MeetingSpeaker::cleaned(name);
    pruneUnused(people, assignments);
}

void merge(const SpeakerRoster::Speaker& source, const SpeakerRoster::Speaker& target, People& people,
           Assignments& assignments) {
    if (source.id == target.id) {
        return;
    }
    // The id is copied because the erase below shifts the elements, after which an index or
    // reference taken here could point at another speaker.
    const UUID surviving = people[materialize(target, people)].id;
    std::optional<std::string> sourceName;
    if (source.personID) {
        if (const auto found = findPerson(people, *source.personID); found != people.end()) {
            // The name and id are read before the erase destroys the record; the name is needed
            // again at the end.
            sourceName = MeetingSpeaker::cleaned(found->name);
            const UUID removed = found->id;
            people.erase(found);
            for (SpeakerAssignment& assignment : assignments) {
                if (assignment.speakerID == removed) {
                    assignment.speakerID = surviving;
                }
            }
        }
    }
    const auto kept = findPerson(people, surviving);
    if (kept == people.end()) {
        return;
    }
    // The voices come from the roster speaker, so a source without a stored record still hands
    // them over. Voices A and B folded into a target listing B and C give B, C, A.
    for (const std::string& voice : source.voices) {
        if (!lists(*kept, voice)) {
            kept->voices.push_back(voice);
        }
    }
    if (!MeetingSpeaker::cleaned(kept->name)) {
        kept->name = std::move(sourceName);
    }
}

void separateVoices(const SpeakerRoster::Speaker& speaker, People& people, Assignments& assignments) {
    if (!speaker.personID) {
        return;
    }
    const auto found = findPerson(people, *speaker.personID);
    if (found == people.end() || found->voices.size() < 2) {
        return;
    }
    // Position 0 is kept, so the order of the list decides which voice stays. An unnamed,
    // unassigned record cut from three voices to one now meets the pruning rule and disappears.
    found->voices.resize(1);
    pruneUnused(people, assignments);
}

void assign(const UUID& passage, const SpeakerRoster::Speaker& speaker, Timestamp at, People& people,
            Assignments& assignments) {
    const UUID stored = people[materialize(speaker, people)].id;
    removeAssignmentsOf(passage, assignments);
    assignments.push_back({passage, stored, at});
}

void assign(const PassageSet& passages, const SpeakerRoster::Speaker& speaker, Timestamp at, People& people,
            Assignments& assignments) {
    // Checked before materialize, which could otherwise append a speaker for no passage at all.
    if (passages.empty()) {
        return;
    }
    reassign(passages, people[materialize(speaker, people)].id, at, assignments);
}

void assignToNewSpeaker(const PassageSet& passages, std::string_view name, Timestamp at, People& people,
                        Assignments& assignments) {
    std::optional<std::string> cleaned = MeetingSpeaker::cleaned(name);
    if (passages.empty() || !cleaned) {
        return;
    }
    people.push_back({UUID::random(), std::move(cleaned), {}});
    // Passing a reference to the new speaker's id works because reassign changes only the
    // assignments, never the speakers.
    reassign(passages, people.back().id, at, assignments);
}

void assignToNewSpeaker(const UUID& passage, std::optional<std::string_view> name, Timestamp at, People& people,
                        Assignments& assignments) {
    // Without a name or voices, this record outlasts later pruning only through the assignment
    // added below.
    people.push_back({UUID::random(), MeetingSpeaker::cleaned(name), {}});
    removeAssignmentsOf(passage, assignments);
    assignments.push_back({passage, people.back().id, at});
}

void clearAssignment(const UUID& passage, People& people, Assignments& assignments) {
    // Has to come before the pruning, or the old assignment would still count as use and keep its
    // speaker.
    removeAssignmentsOf(passage, assignments);
    pruneUnused(people, assignments);
}

void clearAssignments(const PassageSet& passages, People& people, Assignments& assignments) {
    removeAssignmentsOf(passages, assignments);
    pruneUnused(people, assignments);
}

void prune(const PassageSet& existingPassages, People& people, Assignments& assignments) {
    // Assignments of vanished passages go first, so a speaker held only by them is pruned in the
    // same call.
    std::erase_if(assignments, [&](const SpeakerAssignment& assignment) {
        return !existingPassages.contains(assignment.segmentID);
    });
    pruneUnused(people, assignments);
}

}  // namespace nolt::SpeakerRosterEdit
