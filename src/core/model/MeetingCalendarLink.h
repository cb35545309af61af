// A meeting's link to a calendar event: copying an event onto a meeting as its snapshot and
// invitees, telling whether a meeting is linked to an event, and the texts derived from the
// invitees and terms: the invitee summary of the meeting header, the invitee names, the
// vocabulary handed to speech recognition and the spelling hints handed to the note writer.
//
// "Case-insensitively unique" keeps the first of texts whose lower-cased forms (Unicode default
// lower-casing, no locale) are equal. Stateless functions that never fail; `apply` changes only
// the meeting handed to it. Any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/calendar/CalendarEvent.h"
#include "core/model/Meeting.h"
#include "core/model/MeetingAttendee.h"
#include "core/model/ModelDefaults.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace nolt::MeetingCalendarLink {

// Replaces the meeting's snapshot with a new one of `event` linked at `at` (nothing of an
// earlier snapshot is kept) and its attendees with the event's people, each keeping the
// identifier of the first earlier attendee with exactly the same e-mail address. A meeting
// titled "Untitled meeting", or with a title of only spaces and tabs (or none), takes the
// event's meeting title. Nothing else of the meeting changes.
void apply(const CalendarEvent& event, Meeting& meeting, Timestamp at);

// The meeting has a snapshot of the same provider and event identifier.
bool isLinked(const Meeting& meeting, const CalendarEvent& event);

// Up to three invitees other than the user, by usable name or else stored e-mail address,
// joined by ", ", and " and <n> more" for the rest; nothing when there is no such text.
std::optional<std::string> inviteeSummary(std::span<const MeetingAttendee> attendees);

// The usable names of the meeting's attendees (the user's own entry only with `includingSelf`),
// case-insensitively unique, each cut to 80 characters.
std::vector<std::string> attendeeNames(
    const Meeting& meeting, bool includingSelf = ModelDefaults::MeetingCalendarLink::attendeeNamesIncludingSelf);

// The terms for speech recognition, trimmed and case-insensitively unique, at most `limit`:
// the person's own `personal` terms, then, with a meeting, its attendee names, its snapshot's
// context terms and the canonical spellings of its term notes and term corrections.
std::vector<std::string> transcriptionVocabulary(
    std::span<const std::string> personal, const Meeting* meeting,
    std::size_t limit = ModelDefaults::MeetingCalendarLink::transcriptionVocabularyLimit);

// The note writer's line of name spellings from the invitees; nothing without names.
std::optional<std::string> writerNameHint(const Meeting& meeting);

// The note writer's spelling hints: the name line, and a line of up to 40 terms from the
// snapshot's context terms and the term notes; nothing when neither line applies.
std::optional<std::string> writerContextHint(const Meeting& meeting);

}  // namespace nolt::MeetingCalendarLink
