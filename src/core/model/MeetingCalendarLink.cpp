/*
 * Copies a calendar event onto a meeting and builds lists and lines of text from what the meeting
 * then holds. apply writes the snapshot and the attendees; the other functions read them and
 * change nothing. attendeeNames feeds both transcriptionVocabulary and writerNameHint, and
 * writerContextHint puts that name line before a line of terms. UniqueTexts removes repeats in
 * these lists, so the order in which texts are offered decides which spelling is kept and, where a
 * list is cut, which entries remain.
 */
#include "core/model/MeetingCalendarLink.h"

#include "core/text/CaseMapping.h"
#include "core/text/Graphemes.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

#include <fmt/format.h>

#include <unordered_set>

namespace nolt::MeetingCalendarLink {

namespace {

// Counted in user-perceived characters by Graphemes::prefix, not in bytes.
constexpr std::size_t kMaximumNameLength = 80;
// Applies to the term line of writerContextHint; transcriptionVocabulary takes its limit from the
// caller.
constexpr std::size_t kMaximumHintTerms = 40;

// Collects texts, keeping the first of those with the same lower-cased form.
class UniqueTexts {
public:
    // seen_ holds the lower-cased forms and texts_ the texts as given: "Ana" followed by "ANA"
    // keeps "Ana" and returns false. A true result also tells the caller that texts().back() is
    // the text just added.
    bool add(std::string text) {
        if (!seen_.insert(CaseMapping::lowercased(text)).second) {
            return false;
        }
        texts_.push_back(std::move(text));
        return true;
    }
    // Handed out for changing, so callers can cut a text or move the list away. Such a change does
    // not reach seen_, and later repeats are still judged by the texts as they were added.
    std::vector<std::string>& texts() { return texts_; }

private:
    std::unordered_set<std::string> seen_;
    std::vector<std::string> texts_;
};

std::string joined(std::span<const std::string> texts) {
    std::string out;
    for (const std::string& text : texts) {
        if (!out.empty()) {
            out += ", ";
        }
        out += text;
    }
    return out;
}

// Empty, or only space separators and tabs; a line break counts as a title.
bool isSpacesOnly(std::string_view title) {
    // An empty title never enters the loop and so counts as spaces only.
    for (const Utf8::Scalar scalar : Utf8::scalars(title)) {
        if (!Whitespace::contains(Whitespace::Set::horizontal, scalar.value)) {
            return false;
        }
    }
    return true;
}

// Points into the meeting's snapshot and is valid only while that snapshot stays in place; null
// when the meeting has none.
const std::vector<std::string>* contextTerms(const Meeting& meeting) {
    return meeting.calendarEvent ? &meeting.calendarEvent->contextTerms : nullptr;
}

}  // namespace

void apply(const CalendarEvent& event, Meeting& meeting, Timestamp at) {
    MeetingCalendarEvent snapshot{
        .provider = event.provider,
        .eventID = event.id,
        .seriesID = event.seriesID,
        .icalUID = event.icalUID,
        .calendarName = event.calendarName,
        .title = event.title,
        .start = event.start,
        .end = event.end,
        .isAllDay = event.isAllDay,
        .contextTerms = event.contextTerms,
        .linkedAt = at,
    };
    // Without a conference both fields stay absent; they are set together or not at all.
    if (event.conference) {
        snapshot.conferenceURL = event.conference->url;
        snapshot.conferenceKind = std::string(ConferenceLink::kindText(event.conference->kind));
    }
    meeting.calendarEvent = std::move(snapshot);

    // Built beside the old list because the loop still looks up identifiers in meeting.attendees.
    // Replacing that list earlier would lose them. `id` is not named below, so an attendee starts
    // with a fresh random identifier.
    std::vector<MeetingAttendee> attendees;
    for (const CalendarAttendee& person : event.people()) {
        MeetingAttendee attendee{
            .name = person.name,
            .email = person.email,
            .isOrganizer = person.isOrganizer,
            .isSelf = person.isSelf,
            .response = person.response.rawValue,
            .source = event.provider.rawValue,
        };
        // Needed because two absent optionals compare equal: without this test, a person with no
        // address would take the identifier of the first earlier attendee with no address.
        if (person.email) {
            for (const MeetingAttendee& earlier : meeting.attendees) {
                // Exact comparison, so an address that differs only in letter case does not match
                // and the person keeps the fresh identifier.
                if (earlier.email == person.email) {
                    attendee.id = earlier.id;
                    break;
                }
            }
        }
        attendees.push_back(std::move(attendee));
    }
    meeting.attendees = std::move(attendees);

    // A title of any other kind is left alone, so applying an event again does not overwrite a
    // title someone chose.
    if (meeting.title == Meeting::untitled || isSpacesOnly(meeting.title)) {
        meeting.title = event.meetingTitle();
    }
}

bool isLinked(const Meeting& meeting, const CalendarEvent& event) {
    // The test for a snapshot comes first, as the comparisons read through it. An equal event
    // identifier under another provider is no match.
    return meeting.calendarEvent && meeting.calendarEvent->provider == event.provider &&
           meeting.calendarEvent->eventID == event.id;
}

// Five invitees with names might give "Ana, Ben, Cy and 2 more". An invitee with neither a usable
// name nor an address is neither shown nor counted in the rest.
std::optional<std::string> inviteeSummary(std::span<const MeetingAttendee> attendees) {
    std::vector<std::string> texts;
    for (const MeetingAttendee& attendee : attendees) {
        if (attendee.isSelf) {
            continue;
        }
        if (std::optional<std::string> name = attendee.usableName()) {
            texts.push_back(std::move(*name));
        } else if (attendee.email) {
            texts.push_back(*attendee.email);
        }
    }
    if (texts.empty()) {
        return std::nullopt;
    }
    // The min is required, because taking the first 3 of a shorter span is undefined behaviour.
    std::string summary = joined(std::span(texts).first(std::min<std::size_t>(texts.size(), 3)));
    if (texts.size() > 3) {
        summary += fmt::format(" and {} more", texts.size() - 3);
    }
    return summary;
}

std::vector<std::string> attendeeNames(const Meeting& meeting, bool includingSelf) {
    UniqueTexts names;
    for (const MeetingAttendee& attendee : meeting.attendees) {
        if (attendee.isSelf && !includingSelf) {
            continue;
        }
        if (std::optional<std::string> name = attendee.usableName()) {
            // Uniqueness is decided on the whole name; only the kept text is cut.
            if (!names.add(*name)) {
                continue;
            }
            std::string& kept = names.texts().back();
            // Two names that differ only after the 80th character both stay in this list and look
            // alike once cut. transcriptionVocabulary passes the cut names through its own
            // UniqueTexts, where the second one is dropped.
            kept = std::string(Graphemes::prefix(kept, kMaximumNameLength));
        }
    }
    return std::move(names.texts());
}

std::vector<std::string> transcriptionVocabulary(std::span<const std::string> personal, const Meeting* meeting,
                                                 std::size_t limit) {
    UniqueTexts vocabulary;
    auto offer = [&](std::string_view candidate) {
        const std::string_view trimmed = Whitespace::trimmed(candidate);
        if (!trimmed.empty()) {
            vocabulary.add(std::string(trimmed));
        }
    };
    // Offered first, so the person's own spelling wins over a later variant and these terms are
    // the last to be cut. With a limit of 3, two personal terms and two new names leave both terms
    // and the first name.
    for (const std::string& term : personal) {
        offer(term);
    }
    if (meeting) {
        for (const std::string& name : attendeeNames(*meeting, true)) {
            offer(name);
        }
        if (const std::vector<std::string>* terms = contextTerms(*meeting)) {
            for (const std::string& term : *terms) {
                offer(term);
            }
        }
        for (const MeetingTermNote& note : meeting->termNotes) {
            offer(note.canonical);
        }
        for (const MeetingTermCorrection& correction : meeting->termCorrections) {
            offer(correction.canonical);
        }
    }
    std::vector<std::string>& terms = vocabulary.texts();
    // The test keeps resize from growing a short list with empty strings up to the limit.
    if (terms.size() > limit) {
        terms.resize(limit);
    }
    // texts() returns a reference, so without the move the list would be copied out.
    return std::move(terms);
}

std::optional<std::string> writerNameHint(const Meeting& meeting) {
    // The user's own name is included here, unlike in inviteeSummary.
    const std::vector<std::string> names = attendeeNames(meeting, true);
    if (names.empty()) {
        return std::nullopt;
    }
    return "NAME SPELLINGS (from the calendar invite; use only to spell names heard in the transcript. This is not a "
           "list of who attended or spoke): " +
           joined(names);
}

std::optional<std::string> writerContextHint(const Meeting& meeting) {
    std::vector<std::string> lines;
    if (std::optional<std::string> names = writerNameHint(meeting)) {
        lines.push_back(std::move(*names));
    }
    // Taken as they are: neither trimmed nor emptied out.
    UniqueTexts terms;
    if (const std::vector<std::string>* context = contextTerms(meeting)) {
        for (const std::string& term : *context) {
            terms.add(term);
        }
    }
    // Only term notes are added after the context terms; term corrections, which
    // transcriptionVocabulary also uses, are not part of this line.
    for (const MeetingTermNote& note : meeting.termNotes) {
        terms.add(note.canonical);
    }
    if (!terms.texts().empty()) {
        // The cut falls on the end of the list: with 30 context terms and 15 different notes, the
        // first 10 notes are shown.
        const std::span<const std::string> shown =
            std::span<const std::string>(terms.texts()).first(std::min(terms.texts().size(), kMaximumHintTerms));
        lines.push_back(
            "TERM SPELLINGS (from the invite or explicit meeting notes; use only to spell terms "
            "independently supported by the transcript. These do not prove the terms were spoken): " +
            joined(shown));
    }
    if (lines.empty()) {
        return std::nullopt;
    }
    // At most two lines were added above, so front and back cover them both, names before terms.
    return lines.size() == 1 ? lines.front() : lines.front() + "\n" + lines.back();
}

}  // namespace nolt::MeetingCalendarLink
