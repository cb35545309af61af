// A person's decisions about who spoke, turned into changes of a meeting's stored speakers
// (`people`, Meeting::speakers) and manual passage choices (`assignments`,
// Meeting::speakerAssignments). The person acts on roster speakers (SpeakerRoster::Speaker),
// which may exist only as a detected voice or a track; an edit stores a speaker for them when
// it needs one ("materializing" it: a new random id, no name, the roster speaker's voices that
// no stored speaker lists yet). The roster is rebuilt from the two lists afterwards; the edits
// never touch the roster, the analyses or the transcript.
//
// Shared rules: names are cleaned (MeetingSpeaker::cleaned); entries that stay keep their
// order and new ones are appended; a new assignment is stamped with the time passed, and a
// re-pointed one keeps its time. Pruning removes every stored speaker that has no cleaned
// name, fewer than two voices and no assignment naming it. rename, separateVoices and the
// clearing edits prune; merge and every assign form do not, so a speaker whose last passage
// moved elsewhere stays until the next edit that prunes. No edit fails: one that does not
// apply leaves both lists unchanged.
//
// Functions over the caller's lists; any thread, one caller per list at a time.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/model/MeetingSpeaker.h"
#include "core/model/SpeakerAssignment.h"
#include "core/speakers/SpeakerRoster.h"

#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace nolt::SpeakerRosterEdit {

using People = std::vector<MeetingSpeaker>;
using Assignments = std::vector<SpeakerAssignment>;
// Passage identifiers; ordered as their upper-case texts, the order new assignments take.
using PassageSet = std::set<UUID>;

// Gives the speaker the cleaned name (none when absent or blank), storing it first if needed,
// then prunes: clearing the name of a speaker with at most one voice and no passage removes it.
void rename(const SpeakerRoster::Speaker& speaker, std::optional<std::string_view> name, People& people,
            Assignments& assignments);

// Folds `source` into `target`: the target is stored if needed, the source's stored speaker
// (if any) is removed and its assignments re-pointed to the target, the source's voices are
// appended to the target's, and a target without a cleaned name takes the source's. Nothing
// for a speaker merged into itself. Does not prune.
void merge(const SpeakerRoster::Speaker& source, const SpeakerRoster::Speaker& target, People& people,
           Assignments& assignments);

// Leaves the speaker's stored record with only its first voice, so each other voice shows as
// a speaker of its own; nothing without a stored record or with fewer than two voices.
// Prunes when it changed something.
void separateVoices(const SpeakerRoster::Speaker& speaker, People& people, Assignments& assignments);

// Makes the speaker the passage's only assignment, appended at the end. Does not prune.
void assign(const UUID& passage, const SpeakerRoster::Speaker& speaker, Timestamp at, People& people,
            Assignments& assignments);
// The same for every passage of the set; an empty set changes nothing.
void assign(const PassageSet& passages, const SpeakerRoster::Speaker& speaker, Timestamp at, People& people,
            Assignments& assignments);

// Appends a stored speaker with the cleaned name and no voices and moves the passages to it;
// nothing for an empty set or a name that cleans to none.
void assignToNewSpeaker(const PassageSet& passages, std::string_view name, Timestamp at, People& people,
                        Assignments& assignments);
// The same for one passage, except that a missing or blank name still makes the speaker.
void assignToNewSpeaker(const UUID& passage, std::optional<std::string_view> name, Timestamp at, People& people,
                        Assignments& assignments);

// Removes the passage's assignments, then prunes.
void clearAssignment(const UUID& passage, People& people, Assignments& assignments);
// Removes the assignments of every passage of the set (none for an empty set), then prunes.
void clearAssignments(const PassageSet& passages, People& people, Assignments& assignments);

// Removes the assignments of passages not in `existingPassages`, then prunes.
void prune(const PassageSet& existingPassages, People& people, Assignments& assignments);

}  // namespace nolt::SpeakerRosterEdit
