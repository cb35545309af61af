/*
 * Applies quick speaker edits straight to the stored meeting. The edit methods wrap a
 * SpeakerRosterEdit function and pass it to edit(), the single place where the meeting is changed
 * and saved. assignToName() and saveName() sit above them and only decide which edit fits, while
 * the person's own name goes to the library settings instead.
 */
#include "app/speakers/SpeakerRosterActions.h"

#include "core/text/CaseMapping.h"

namespace nolt {

namespace {

using People = SpeakerRosterEdit::People;
using Assignments = SpeakerRosterEdit::Assignments;

}  // namespace

// Hands the change only the speakers and assignments, so an edit made here cannot reach the
// transcript or recordings.
void SpeakerRosterActions::edit(const UUID& meetingID, const Edit& change) {
    store_.modify(
        meetingID, [&](Meeting& meeting) { change(meeting.speakers, meeting.speakerAssignments); },
        MeetingStore::SaveTiming::immediate);
}

void SpeakerRosterActions::rename(const Speaker& speaker, std::optional<std::string_view> name, const UUID& meetingID) {
    edit(meetingID, [&](People& people, Assignments& assignments) {
        SpeakerRosterEdit::rename(speaker, name, people, assignments);
    });
}

void SpeakerRosterActions::merge(const Speaker& speaker, const Speaker& target, const UUID& meetingID) {
    edit(meetingID, [&](People& people, Assignments& assignments) {
        SpeakerRosterEdit::merge(speaker, target, people, assignments);
    });
}

void SpeakerRosterActions::separateVoices(const Speaker& speaker, const UUID& meetingID) {
    edit(meetingID, [&](People& people, Assignments& assignments) {
        SpeakerRosterEdit::separateVoices(speaker, people, assignments);
    });
}

void SpeakerRosterActions::assign(const UUID& passageID, const Speaker& speaker, const UUID& meetingID) {
    // Read once before the edit, so the assignment carries the time of the request.
    const Timestamp now = clock_.now();
    edit(meetingID, [&](People& people, Assignments& assignments) {
        SpeakerRosterEdit::assign(passageID, speaker, now, people, assignments);
    });
}

void SpeakerRosterActions::assignToNewSpeaker(const UUID& passageID, std::string_view name, const UUID& meetingID) {
    const Timestamp now = clock_.now();
    edit(meetingID, [&](People& people, Assignments& assignments) {
        SpeakerRosterEdit::assignToNewSpeaker(passageID, name, now, people, assignments);
    });
}

void SpeakerRosterActions::clearAssignment(const UUID& passageID, const UUID& meetingID) {
    edit(meetingID, [&](People& people, Assignments& assignments) {
        SpeakerRosterEdit::clearAssignment(passageID, people, assignments);
    });
}

// With "Anna" in the roster, " ANNA " moves the passage to her, while "Bo" creates a speaker. The
// match uses the roster passed in, which must therefore belong to the same meeting.
void SpeakerRosterActions::assignToName(const UUID& passageID, std::string_view name, const SpeakerRoster& roster,
                                        const UUID& meetingID) {
    const std::optional<std::string> cleaned = MeetingSpeaker::cleaned(name);
    if (!cleaned) return;
    if (const Speaker* speaker = named(roster, *cleaned)) {
        assign(passageID, *speaker, meetingID);
    } else {
        assignToNewSpeaker(passageID, *cleaned, meetingID);
    }
}

// Expects a name that is already cleaned, as stray spaces would prevent a match. The result points
// into the roster and must not outlive it.
const SpeakerRosterActions::Speaker* SpeakerRosterActions::named(const SpeakerRoster& roster,
                                                                 std::string_view cleanedName) {
    const std::string folded = CaseMapping::caseFolded(cleanedName);
    for (const Speaker& speaker : roster.speakers()) {
        if (CaseMapping::caseFolded(speaker.name) == folded) return &speaker;
    }
    return nullptr;
}

void SpeakerRosterActions::setYourName(std::optional<std::string_view> name) {
    // The settings are replaced as a whole, so the current ones are copied and one field is
    // changed; otherwise the others would be lost. A blank name stores no value, which removes it.
    AppSettings settings = store_.settings().get();
    settings.synced.yourName = MeetingSpeaker::cleaned(name);
    store_.setSettings(std::move(settings));
}

void SpeakerRosterActions::saveName(const Speaker& speaker, std::string_view name, const UUID& meetingID) {
    // A personID means this meeting has its own record, so even the person's own speaker is then
    // renamed only here.
    if (speaker.isYou && !speaker.personID) {
        setYourName(name);
    } else {
        rename(speaker, name, meetingID);
    }
}

}  // namespace nolt
