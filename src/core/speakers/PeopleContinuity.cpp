/*
 * Follows one person's profile through a list of meetings and defines how names compare. The
 * public overloads first reduce their list to plain pointers, so meetings held by value and shared
 * ones take the same path and a whole meeting is copied only into a result. The profile's links
 * split the list: linked meetings supply conversations and passages, and the others are searched
 * for matching names. Passages come from a roster built per meeting, and one is returned only when
 * it passes every test in turn. Nothing is remembered between calls.
 */
#include "core/speakers/PeopleContinuity.h"

#include "core/model/Meeting.h"
#include "core/speakers/ContinuityPerson.h"
#include "core/speakers/MeetingSpeakers.h"
#include "core/text/CaseMapping.h"
#include "core/text/CountText.h"
#include "core/text/Normalization.h"
#include "core/text/Whitespace.h"
#include "core/transcript/TranscriptTimeline.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace nolt::PeopleContinuity {

namespace {

// The pointers lead into the caller's meetings, which must stay in place while they are used.
std::vector<const Meeting*> pointersTo(std::span<const Meeting> meetings) {
    std::vector<const Meeting*> pointers;
    pointers.reserve(meetings.size());
    for (const Meeting& meeting : meetings) pointers.push_back(&meeting);
    return pointers;
}

// This shares no ownership, so the caller's list must outlive the pointers. Every entry must hold
// a meeting, as the functions that receive the pointers read through them without a check.
std::vector<const Meeting*> pointersTo(std::span<const std::shared_ptr<const Meeting>> meetings) {
    std::vector<const Meeting*> pointers;
    pointers.reserve(meetings.size());
    for (const std::shared_ptr<const Meeting>& meeting : meetings) pointers.push_back(meeting.get());
    return pointers;
}

// The linked meetings of the list, newest first; equal times by identifier.
std::vector<const Meeting*> linkedMeetings(const ContinuityPerson& person,
                                           const std::vector<const Meeting*>& meetings) {
    const std::set<UUID> linked = person.meetingIDs();
    std::vector<const Meeting*> found;
    // Walking the list rather than the links drops links to absent meetings; a meeting listed
    // twice is found twice.
    for (const Meeting* meeting : meetings) {
        if (linked.contains(meeting->id)) {
            found.push_back(meeting);
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const Meeting* a, const Meeting* b) {
        return a->createdAt != b->createdAt ? a->createdAt > b->createdAt : a->id < b->id;
    });
    return found;
}

std::vector<Meeting> linkedCopies(const ContinuityPerson& person, const std::vector<const Meeting*>& meetings) {
    std::vector<Meeting> linked;
    for (const Meeting* meeting : linkedMeetings(person, meetings)) {
        linked.push_back(*meeting);
    }
    return linked;
}

std::vector<Candidate> candidatesAmong(const ContinuityPerson& person, const std::vector<const Meeting*>& meetings) {
    const std::set<UUID> linked = person.meetingIDs();
    const std::set<std::string> keys = person.nameKeys();
    // A missing name matches nothing. A present one is keyed in the same way as the profile's
    // names, so case and spacing make no difference.
    const auto matches = [&](const std::optional<std::string>& name) { return name && keys.contains(nameKey(*name)); };

    std::vector<const Meeting*> unlinked;
    for (const Meeting* meeting : meetings) {
        if (!linked.contains(meeting->id)) {
            unlinked.push_back(meeting);
        }
    }
    // The sort has to be stable, because time is its only key and meetings of equal time must keep
    // their order in the list.
    std::stable_sort(unlinked.begin(), unlinked.end(),
                     [](const Meeting* a, const Meeting* b) { return a->createdAt > b->createdAt; });

    std::vector<Candidate> found;
    for (const Meeting* meeting : unlinked) {
        // Starts out with the speaker reason, which is replaced below if only an invitee matches.
        Candidate candidate{.meetingID = meeting->id, .reason = std::string(speakerMatchReason), .speakerIDs = {}};
        for (const MeetingSpeaker& speaker : meeting->speakers) {
            if (matches(speaker.name)) {
                candidate.speakerIDs.push_back(speaker.id);
            }
        }
        // A matching speaker settles the meeting: the invitees are not consulted, and the meeting
        // cannot be added a second time.
        if (!candidate.speakerIDs.empty()) {
            found.push_back(std::move(candidate));
            continue;
        }
        const bool invited =
            std::any_of(meeting->attendees.begin(), meeting->attendees.end(),
                        [&](const MeetingAttendee& attendee) { return !attendee.isSelf && matches(attendee.name); });
        if (invited) {
            candidate.reason = std::string(inviteMatchReason);
            found.push_back(std::move(candidate));
        }
    }
    return found;
}

// The finite test is needed beside the comparisons: a passage from 0 to infinity would pass both
// of them. A passage from 5 to 5 is refused, having no length.
bool hasUsableTimes(const TranscriptSegment& segment) {
    return std::isfinite(segment.startSeconds) && std::isfinite(segment.endSeconds) && segment.startSeconds >= 0 &&
           segment.startSeconds < segment.endSeconds;
}

bool recordingKept(const Meeting& meeting, const UUID& recording) {
    return std::any_of(meeting.audio.begin(), meeting.audio.end(), [&](const AudioArtifact& artifact) {
        return artifact.id == recording && !artifact.isRemoved();
    });
}

}  // namespace

// The numbers come from the profile's own constants, so the sentence follows when a limit changes.
std::string ValidationError::message() const {
    return "Use a name up to " + std::to_string(ContinuityPerson::kMaximumNameCharacters) + " characters, at most " +
           std::to_string(ContinuityPerson::kMaximumAliases) + " aliases, and notes up to " +
           CountText::grouped(ContinuityPerson::kMaximumNotesCharacters) +
           " characters. Conversation links must be unique.";
}

std::string nameKey(std::string_view text) {
    // An ASCII name, the common case, in one pass: its white space is tab to carriage return
    // and space, its lower case is the ASCII one and it is composed already. Written straight
    // into the key's room, which is never more than the name: a profile's up to twenty other
    // names are keyed at every load.
    std::string key;
    bool ascii = true;
    // The callback returns the key's final length. It never writes past the room given, since each
    // space written stands for at least one white-space byte skipped.
    key.resize_and_overwrite(text.size(), [&](char* out, std::size_t) {
        std::size_t size = 0;
        bool gap = false;
        for (const char c : text) {
            // One byte outside ASCII gives up the short way: the key is left empty and the whole
            // text is handled again below. The cast matters where char is signed, as such bytes
            // would be negative there.
            if (static_cast<unsigned char>(c) >= 0x80) {
                ascii = false;
                return std::size_t{0};
            }
            if (c == ' ' || (c >= '\t' && c <= '\r')) {
                // Only notes that a space is due; it is written when another character follows.
                // Leading white space is ignored because nothing has been written yet, and
                // trailing white space never gets its space: the 6 bytes " A  B " become the 3
                // bytes "a b".
                gap = size > 0;
                continue;
            }
            if (gap) out[size++] = ' ';
            gap = false;
            out[size++] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        return size;
    });
    // Composing comes last, so that whatever lower-casing produces is composed as well.
    if (!ascii) return Normalization::nfc(CaseMapping::lowercased(Whitespace::collapsed(text)));
    return key;
}

std::string Passage::id() const { return meetingID.text() + ":" + segment.id.text(); }

std::vector<Meeting> conversations(const ContinuityPerson& person, std::span<const Meeting> meetings) {
    return linkedCopies(person, pointersTo(meetings));
}

std::vector<Meeting> conversations(const ContinuityPerson& person,
                                   std::span<const std::shared_ptr<const Meeting>> meetings) {
    return linkedCopies(person, pointersTo(meetings));
}

std::vector<Candidate> candidates(const ContinuityPerson& person, std::span<const Meeting> meetings) {
    return candidatesAmong(person, pointersTo(meetings));
}

std::vector<Candidate> candidates(const ContinuityPerson& person,
                                  std::span<const std::shared_ptr<const Meeting>> meetings) {
    return candidatesAmong(person, pointersTo(meetings));
}

std::vector<Passage> passages(const ContinuityPerson& person, std::span<const Meeting> meetings,
                              std::optional<std::string_view> yourName, std::int64_t limit, std::stop_token stop) {
    std::vector<Passage> result;
    if (limit <= 0) {
        return result;
    }
    // Limits of zero or less have returned already, so the cast cannot wrap. A limit of 2000 gives
    // 500, and one of 20 stays 20.
    const std::size_t cap = static_cast<std::size_t>(std::min(limit, kMaximumPassages));
    std::unordered_map<UUID, const ContinuityPerson::Conversation*> links;
    for (const ContinuityPerson::Conversation& link : person.conversations) {
        // Of two links to one meeting the first is kept. The pointers lead into the profile, which
        // is not changed here.
        links.emplace(link.meetingID, &link);
    }

    for (const Meeting* meeting : linkedMeetings(person, pointersTo(meetings))) {
        if (stop.stop_requested()) {
            return result;
        }
        // Relies on meetingIDs naming only meetings that `conversations` links; `at` would throw
        // for any other.
        const ContinuityPerson::Conversation& link = *links.at(meeting->id);
        if (link.speakerIDs.empty()) {
            continue;
        }
        const std::vector<TranscriptSegment> ordered = TranscriptTimeline::orderedSegments(*meeting);
        // The roster gets the very list walked below, so the order and the passages agree.
        const SpeakerRoster roster = MeetingSpeakers::speakerRoster(*meeting, yourName, ordered);
        // The keys are views of the roster speakers' id texts and the values point to those
        // speakers, so both are usable only while the speakers stay in place.
        std::unordered_map<std::string_view, const SpeakerRoster::Speaker*> named;
        for (const SpeakerRoster::Speaker& speaker : roster.speakers()) {
            if (speaker.isNamed) {
                named.emplace(speaker.id, &speaker);
            }
        }
        const std::unordered_set<UUID> linkedSpeakers(link.speakerIDs.begin(), link.speakerIDs.end());

        for (const TranscriptSegment& segment : ordered) {
            const std::optional<SpeakerRoster::Attribution> attribution = roster.attribution(segment.id);
            // This has to come before the speaker id is dereferenced below.
            if (!attribution || attribution->isUncertain()) {
                continue;
            }
            const auto speaker = named.find(*attribution->speakerID());
            if (speaker == named.end()) {
                continue;
            }
            // The roster knows its speakers by text ids, while the link lists stored speakers by
            // UUID; personID joins the two.
            const std::optional<UUID>& personID = speaker->second->personID;
            if (!personID || !linkedSpeakers.contains(*personID)) {
                continue;
            }
            // A speaker linked as "Anna" and since renamed "Ben" no longer counts. The comparison
            // is stricter than nameKey: a composed "é" equals "e" with a combining accent, but
            // "anna" does not equal "Anna".
            const auto linkedName = link.speakerNames.find(*personID);
            if (linkedName == link.speakerNames.end() ||
                !Normalization::canonicallyEqual(linkedName->second, speaker->second->name)) {
                continue;
            }
            if (!hasUsableTimes(segment) || !recordingKept(*meeting, segment.audioArtifactID)) {
                continue;
            }
            // Tested just before adding, so the result never exceeds the cap. As meetings run
            // newest first, a full result leaves out passages of the older ones.
            if (result.size() >= cap) {
                return result;
            }
            result.push_back({meeting->id, meeting->title, meeting->createdAt, segment, speaker->second->name});
        }
    }
    return result;
}

}  // namespace nolt::PeopleContinuity
