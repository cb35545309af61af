/*
 * Rewrites one copied-out calendar occurrence as a CalendarEvent, working only on the snapshot it
 * is given. The attendee list is built first and the organizer is matched into it, because the
 * user's own answer is then read from the finished list. Only after that is the list moved into
 * the event, next to the identifier, link, times and terms taken straight from the snapshot.
 */
#include "core/calendar/LocalCalendarMapping.h"
#include "core/text/OutsideText.h"

#include "core/calendar/CalendarInviteVocabulary.h"
#include "core/calendar/ConferenceLinkDetector.h"
#include "core/text/PercentEncoding.h"

#include <array>
#include <cmath>

namespace nolt {

LocalCalendarEventSnapshot::Participant::Kind LocalCalendarEventSnapshot::Participant::kindFromRaw(int raw) {
    switch (raw) {
        case 1: return Kind::person;
        case 2: return Kind::room;
        case 3: return Kind::resource;
        case 4: return Kind::group;
        default: return Kind::unknown;
    }
}

namespace LocalCalendarMapping {

namespace {

// Delegated, completed and in process (5, 6, 7) count as accepted. 0 and any unlisted number give
// unknown, not needsAction, which is kept for pending.
CalendarResponse response(int status) {
    switch (status) {
        case 1: return CalendarResponse::needsAction;
        case 2:
        case 5:
        case 6:
        case 7: return CalendarResponse::accepted;
        case 3: return CalendarResponse::declined;
        case 4: return CalendarResponse::tentative;
        default: return CalendarResponse::unknown;
    }
}

bool startsWithMailto(std::string_view url) {
    constexpr std::string_view scheme = "mailto:";
    if (url.size() < scheme.size()) return false;
    for (std::size_t index = 0; index < scheme.size(); ++index) {
        const char c = url[index];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != scheme[index]) return false;
    }
    return true;
}

// None for a missing URL or another scheme, so such a participant has no email and can't be
// matched as the organizer. The 7 skips "mailto:", whose case doesn't matter.
std::optional<std::string> address(const std::optional<std::string>& url) {
    if (!url || !startsWithMailto(*url)) return std::nullopt;
    return PercentEncoding::decoded(std::string_view(*url).substr(7));
}

}  // namespace

CalendarAttendee attendee(const LocalCalendarEventSnapshot::Participant& participant, bool isOrganizer) {
    using Kind = LocalCalendarEventSnapshot::Participant::Kind;
    std::optional<std::string> name = participant.name;
    // A name holding "@" is taken for an address and dropped; the email comes from the URL alone.
    if (name && name->find('@') != std::string::npos) name.reset();
    const std::optional<std::string> email = address(participant.url);
    return CalendarAttendee::normalized(name, email, response(participant.status), isOrganizer,
                                        participant.isCurrentUser,
                                        participant.kind == Kind::room || participant.kind == Kind::resource);
}

CalendarEvent event(const LocalCalendarEventSnapshot& snapshot) {
    std::vector<CalendarAttendee> attendees;
    // Runs parallel to `attendees`: entry i is the address of attendee i. This holds only until
    // the organizer is inserted at the front, so the matching has to come first.
    std::vector<std::optional<std::string>> addresses;
    for (const LocalCalendarEventSnapshot::Participant& participant : snapshot.attendees) {
        attendees.push_back(attendee(participant, false));
        addresses.push_back(address(participant.url));
    }
    if (snapshot.organizer) {
        const std::optional<std::string> organizerAddress = address(snapshot.organizer->url);
        bool listed = false;
        for (std::size_t index = 0; organizerAddress && index < attendees.size(); ++index) {
            if (addresses[index] == organizerAddress) {
                attendees[index].isOrganizer = true;
                listed = true;
                break;
            }
        }
        // An unlisted organizer goes in front, but only when there are attendees: an event without
        // any keeps an empty list, which the answer below relies on.
        if (!listed && !attendees.empty()) attendees.insert(attendees.begin(), attendee(*snapshot.organizer, true));
    }

    // No attendees means the user's own entry, hence accepted. Otherwise the first attendee marked
    // as the user decides, with an organizer accepted whatever the raw status; if nobody is the
    // user, the answer is unknown.
    CalendarResponse self = CalendarResponse::accepted;
    if (!attendees.empty()) {
        self = CalendarResponse::unknown;
        for (const CalendarAttendee& person : attendees) {
            if (!person.isSelf) continue;
            self = person.isOrganizer ? CalendarResponse::accepted : person.response;
            break;
        }
    }

    CalendarEvent event;
    if (snapshot.isRecurring) {
        // Occurrences share the item ID, so the start in whole seconds tells them apart: item "A"
        // starting at 1700000000.9 becomes "A@1700000000". An occurrence moved to another second
        // therefore gets another ID.
        const auto seconds = static_cast<long long>(std::trunc(snapshot.start.unixSeconds()));
        event.id = snapshot.itemID + "@" + std::to_string(seconds);
        event.seriesID = snapshot.itemID;
    } else {
        event.id = snapshot.itemID;
    }
    const std::array<std::optional<std::string_view>, 3> texts{
        snapshot.url ? std::optional<std::string_view>(*snapshot.url) : std::nullopt,
        snapshot.location ? std::optional<std::string_view>(*snapshot.location) : std::nullopt,
        snapshot.notes ? std::optional<std::string_view>(*snapshot.notes) : std::nullopt};
    event.conference = ConferenceLinkDetector::detect(texts);
    event.provider = CalendarProviderKind::localCalendar;
    event.accountID = std::string(accountID);
    event.calendarID = snapshot.calendarID;
    event.calendarName = snapshot.calendarName;
    event.title = OutsideText::cleaned(snapshot.title.value_or(""));
    event.start = snapshot.start;
    // An end before the start becomes the start, so the length is never negative: start 1000 with
    // end 900 gives 1000 to 1000.
    event.end = snapshot.end < snapshot.start ? snapshot.start : snapshot.end;
    event.isAllDay = snapshot.isAllDay;
    event.status = snapshot.isCancelled ? CalendarEvent::Status::cancelled : CalendarEvent::Status::confirmed;
    event.attendees = std::move(attendees);
    event.contextTerms = CalendarInviteVocabulary::terms(snapshot.title, snapshot.notes, 40);
    event.icalUID = snapshot.externalIdentifier;
    event.selfResponse = self;
    return event;
}

}  // namespace LocalCalendarMapping

}  // namespace nolt
