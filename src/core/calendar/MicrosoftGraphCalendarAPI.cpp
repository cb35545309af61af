/*
 * Builds Microsoft Graph calendar requests and turns their JSON answers into the shared calendar
 * model, without sending anything itself. Both parsers hand a callback to the shared page reader,
 * which walks the "value" array and the next-page link; the callback gives no result for an item
 * it can't use. For events, one zone cache and one set of account details serve the whole body.
 * Text is read as views and copied into strings only when the result is filled in, so the body has
 * to outlive the call.
 */
#include "core/calendar/MicrosoftGraphCalendarAPI.h"
#include "core/text/OutsideText.h"

#include "core/calendar/CalendarInviteVocabulary.h"
#include "core/calendar/CalendarResponseBody.h"
#include "core/calendar/CalendarText.h"
#include "core/calendar/ConferenceLinkDetector.h"
#include "core/text/PercentEncoding.h"
#include "core/text/CaseMapping.h"
#include "core/text/Whitespace.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <array>
#include <map>

namespace nolt::MicrosoftGraphCalendarAPI {

namespace {

using namespace CalendarResponseBody;

constexpr std::string_view kGraph = "https://graph.microsoft.com/v1.0";
// The characters of a URL path other than "/", "@", "=" and "+", left as they are in a path
// segment.
constexpr std::string_view kPathSegmentCharacters = "!$&'()*,;:";
// Asks for every member named in kEventKeys. A new member that event() is to read has to be added
// to both lists, since the service returns only what is selected.
constexpr std::string_view kViewFields =
    "id,subject,start,end,isAllDay,isCancelled,isOrganizer,attendees,organizer,onlineMeeting,onlineMeetingUrl,"
    "location,bodyPreview,responseStatus,seriesMasterId,type,iCalUId";

// A time with no ISO 8601 form falls back to the epoch, which keeps the query well formed.
std::string utcText(Timestamp time) { return time.iso8601().value_or("1970-01-01T00:00:00Z"); }

std::optional<std::string> lowered(std::optional<std::string_view> text) {
    return text ? std::optional<std::string>(CaseMapping::lowercased(*text)) : std::nullopt;
}

// Whether `text` lower-cased is `lower`; an ASCII text is compared without lowering a copy.
bool isLowered(std::string_view text, std::string_view lower) {
    // Characters outside ASCII can lower to ASCII ones, as the Kelvin sign does to "k", so such
    // text needs the full mapping. `lower` has to be lower-cased already, as only `text` is folded
    // here.
    if (!Utf8::isASCII(text)) {
        return CaseMapping::lowercased(text) == lower;
    }
    return std::ranges::equal(
        text, lower, [](char c, char l) { return (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == l; });
}

// Compares exactly, case included. Absent or unfamiliar text gives unknown, while "none" is a real
// value that means the user has yet to answer.
CalendarResponse response(std::optional<std::string_view> text) {
    if (text == "accepted" || text == "organizer") {
        return CalendarResponse::accepted;
    }
    if (text == "declined") {
        return CalendarResponse::declined;
    }
    if (text == "tentativelyAccepted") {
        return CalendarResponse::tentative;
    }
    if (text == "notResponded" || text == "none") {
        return CalendarResponse::needsAction;
    }
    return CalendarResponse::unknown;
}

// Both views point into the parsed text and own nothing; either may be absent without the other.
struct Address {
    std::optional<std::string_view> name;
    std::optional<std::string_view> email;
};

// The name and address of an "emailAddress" object.
Address address(const std::optional<JSONObject>& email) {
    if (!email) {
        return {};
    }
    return Address{text(*email, "name"), text(*email, "address")};
}

// Zones by name for one page: looking a zone up loads its data.
class Zones {
public:
    // The returned reference stays good while this object lives, even as more zones are added,
    // because a std::map never moves its entries. No name means UTC.
    const TimeZone& named(std::optional<std::string_view> name) {
        if (!name) {
            return utc_;
        }
        auto found = zones_.find(*name);
        if (found == zones_.end()) {
            // An unknown name is stored as UTC too, so it is looked up only once per page however
            // many events use it.
            found = zones_.emplace(std::string(*name), TimeZone::named(*name).value_or(utc_)).first;
        }
        return found->second;
    }

private:
    TimeZone utc_ = TimeZone::utc();
    std::map<std::string, TimeZone, std::less<>> zones_;
};

// The first 19 characters of a Graph date-time, read in `zone`; fractions are ignored.
std::optional<Timestamp> instantIn(std::string_view text, const TimeZone& zone) {
    // "2024-03-05T09:30:00.0000000" is cut to "2024-03-05T09:30:00". A shorter text is passed on
    // whole, and one that doesn't parse gives no time.
    const std::optional<CivilTime> civil = CivilTime::fromISO8601DateTime(text.substr(0, 19));
    return civil ? zone.instant(*civil) : std::nullopt;
}

// Reads a start or end object, whose "dateTime" has its zone in a separate "timeZone" member.
// Without "dateTime" there is no time; without "timeZone" it is read as UTC.
std::optional<Timestamp> readTime(const std::optional<JSONObject>& holder, Zones& zones) {
    const std::optional<std::string_view> dateTime = holder ? text(*holder, "dateTime") : std::nullopt;
    if (!dateTime) {
        return std::nullopt;
    }
    return instantIn(*dateTime, zones.named(text(*holder, "timeZone")));
}

// What all events of one answer have in common. Everything but the lower-cased account address is
// a view or reference to the caller's arguments, so it must not be kept beyond the call.
struct Source {
    std::string_view accountID;
    std::optional<std::string> accountEmail;
    std::string_view calendarID;
    std::optional<std::string_view> calendarName;
    const TimeZone& zone;
};

// In the order the service writes them.
constexpr std::array<std::string_view, 3> kAttendeeKeys{"type", "status", "emailAddress"};

// Both addresses have to come in lower case, as isAddress folds only the listed one. A missing
// address on either side matches nothing, so an attendee without an email is neither organizer nor
// user.
CalendarAttendee attendee(JSONObject item, const std::optional<std::string>& organizerEmail,
                          const std::optional<std::string>& accountEmail) {
    const auto [type, statusMember, emailAddress] = members(item, kAttendeeKeys);
    const Address listed = address(object(emailAddress));
    const auto isAddress = [&](const std::optional<std::string>& lower) {
        return listed.email && lower && isLowered(*listed.email, *lower);
    };
    const bool isOrganizer = isAddress(organizerEmail);
    const bool isSelf = isAddress(accountEmail);
    const std::optional<JSONObject> status = object(statusMember);
    // `normalized` lowers the address itself.
    return CalendarAttendee::normalized(listed.name, listed.email,
                                        response(status ? text(*status, "response") : std::nullopt), isOrganizer,
                                        isSelf, text(type) == "resource");
}

// The online meeting's join address, else the event's meeting address, else a link found in
// the location's name or the body preview.
std::optional<ConferenceLink> conference(std::optional<JSONObject> online, std::optional<std::string_view> meetingURL,
                                         std::optional<JSONObject> location, std::optional<std::string_view> preview) {
    // The first source that yields a link wins, and the free text is searched only when neither
    // address field gives one.
    if (std::optional<ConferenceLink> link =
            ConferenceLinkDetector::linkForJoinURL(online ? text(*online, "joinUrl") : std::nullopt)) {
        return link;
    }
    if (std::optional<ConferenceLink> link = ConferenceLinkDetector::linkForJoinURL(meetingURL)) {
        return link;
    }
    const std::array<std::optional<std::string_view>, 2> texts{location ? text(*location, "displayName") : std::nullopt,
                                                               preview};
    return ConferenceLinkDetector::detect(texts);
}

// In the order the service writes them.
constexpr std::array<std::string_view, 16> kEventKeys{
    "id",          "iCalUId",        "subject",          "bodyPreview",    "isAllDay", "isCancelled",
    "isOrganizer", "seriesMasterId", "onlineMeetingUrl", "responseStatus", "start",    "end",
    "location",    "attendees",      "organizer",        "onlineMeeting"};

std::optional<CalendarEvent> event(JSONObject item, const Source& source, Zones& zones) {
    // The names are bound by position, so they have to stay in the order of kEventKeys; swapping
    // two would compile and quietly read the wrong members.
    const auto [idMember, icalMember, subjectMember, previewMember, allDayMember, cancelledMember, organizesMember,
                seriesMember, meetingURLMember, responseMember, startMember, endMember, locationMember, attendeesMember,
                organizerMember, onlineMember] = members(item, kEventKeys);
    const std::optional<std::string_view> id = text(idMember);
    if (!id) {
        return std::nullopt;
    }
    const bool allDay = isTrue(allDayMember);
    // An event without an ID or a readable start is given up, while a missing end is tolerated and
    // later replaced by the start.
    std::optional<Timestamp> start = readTime(object(startMember), zones);
    if (!start) {
        return std::nullopt;
    }
    std::optional<Timestamp> end = readTime(object(endMember), zones);
    if (allDay) {
        // All-day times arrive as instants, so they are moved to a midnight in the user's zone to
        // cover that user's calendar days.
        start = nearestMidnight(*start, source.zone);
        end = end ? std::optional<Timestamp>(nearestMidnight(*end, source.zone)) : std::nullopt;
    }
    const bool userOrganizes = isTrue(organizesMember);
    const std::optional<JSONObject> organizerObject = object(organizerMember);
    const Address organizer = address(organizerObject ? object(*organizerObject, "emailAddress") : std::nullopt);
    // Lowered once here, for comparing with each attendee and with the account's address.
    const std::optional<std::string> organizerEmail = lowered(organizer.email);

    std::vector<CalendarAttendee> attendees;
    if (const std::optional<JSONArray> listed = array(attendeesMember); listed && !listed->empty()) {
        // With room for an organizer the list leaves out.
        attendees.reserve(listed->size() + 1);
        forEachObject(*listed,
                      [&](JSONObject one) { attendees.push_back(attendee(one, organizerEmail, source.accountEmail)); });
    }
    // Has to be known before the insertion below, which adds an entry that is itself marked as
    // organizer.
    const bool organizerListed = std::ranges::any_of(attendees, &CalendarAttendee::isOrganizer);
    // An organizer missing from the list is put in front, but an empty list stays empty. One with
    // a name and no address can't be matched above, so it is added as well.
    if (!attendees.empty() && (organizer.name || organizer.email) && !organizerListed) {
        // Either sign is enough: the event's own isOrganizer flag, or an organizer address equal
        // to the account's.
        const bool organizerIsUser =
            userOrganizes || (organizerEmail && source.accountEmail && *organizerEmail == *source.accountEmail);
        attendees.insert(attendees.begin(),
                         CalendarAttendee::normalized(organizer.name, organizerEmail, CalendarResponse::accepted, true,
                                                      organizerIsUser, false));
    }
    // Events the user organizes, or that have no attendees, count as accepted. For the rest the
    // event's responseStatus decides, not the user's entry in the attendee list, and a missing
    // status gives unknown.
    CalendarResponse own = CalendarResponse::accepted;
    if (!userOrganizes && !attendees.empty()) {
        const std::optional<JSONObject> status = object(responseMember);
        own = response(status ? text(*status, "response") : std::nullopt);
    }

    const std::optional<std::string_view> subject = text(subjectMember);
    const std::optional<std::string_view> preview = text(previewMember);
    CalendarEvent event;
    event.id = std::string(*id);
    event.provider = CalendarProviderKind::microsoft;
    event.accountID = std::string(source.accountID);
    event.calendarID = std::string(source.calendarID);
    event.calendarName = source.calendarName ? std::optional<std::string>(*source.calendarName) : std::nullopt;
    event.title = OutsideText::cleaned(subject.value_or(""));
    event.start = *start;
    // A missing end becomes the start, and so does one before it, so the end never precedes the
    // start.
    event.end = std::max(end.value_or(*start), *start);
    event.isAllDay = allDay;
    event.status = isTrue(cancelledMember) ? CalendarEvent::Status::cancelled : CalendarEvent::Status::confirmed;
    event.attendees = std::move(attendees);
    event.conference = conference(object(onlineMember), text(meetingURLMember), object(locationMember), preview);
    event.contextTerms = CalendarInviteVocabulary::terms(subject, preview, 40);
    event.seriesID = CalendarText::clean(text(seriesMember));
    event.icalUID = CalendarText::clean(text(icalMember));
    event.selfResponse = std::move(own);
    return event;
}

}  // namespace

// Asks the service to write event times in UTC. Parsing doesn't depend on it, because readTime
// follows the zone named beside each time.
std::pair<std::string_view, std::string_view> preferHeader() { return {"Prefer", "outlook.timezone=\"UTC\""}; }

std::string calendarsURL() {
    return std::string(kGraph) + "/me/calendars?$select=id,name,isDefaultCalendar,owner&$top=100";
}

// The set of characters left alone has no "/", so a calendar ID holding one is encoded and stays a
// single path segment. The window's two ends are written by utcText.
std::string calendarViewURL(std::string_view calendarID, Timestamp from, Timestamp to) {
    return std::string(kGraph) + "/me/calendars/" + PercentEncoding::encoded(calendarID, kPathSegmentCharacters) +
           "/calendarView?startDateTime=" + utcText(from) + "&endDateTime=" + utcText(to) +
           "&$select=" + std::string(kViewFields) + "&$orderby=start/dateTime&$top=100";
}

// Lists the calendars of one answer and picks the account's address from their owners on the way.
// The address covers this page only, so a caller reading several pages gets one result for each.
[[nodiscard]] std::expected<CalendarList, CalendarParseError> calendars(std::string_view body) {
    std::optional<std::string> ownerEmail;
    std::expected<CalendarPage<CalendarInfo>, CalendarParseError> read =
        page<CalendarInfo>(body, "value", "@odata.nextLink", [&](JSONObject item) -> std::optional<CalendarInfo> {
            const std::optional<std::string_view> id = text(item, "id");
            if (!id) {
                return std::nullopt;
            }
            const bool isDefault = isTrue(item, "isDefaultCalendar");
            const std::optional<JSONObject> owner = object(item, "owner");
            const std::optional<std::string> address =
                CalendarText::clean(owner ? text(*owner, "address") : std::nullopt);
            // The first owner address found is kept until the default calendar supplies its own.
            // With owners A, B and C where B's calendar is the default, A is taken first, B
            // replaces it and C is ignored.
            if (address && (isDefault || !ownerEmail)) {
                ownerEmail = CaseMapping::lowercased(*address);
            }
            // A calendar without a usable name is still listed, as "Calendar". Only the default
            // one starts out selected.
            return CalendarInfo{.id = std::string(*id),
                                .name = CalendarText::clean(text(item, "name")).value_or("Calendar"),
                                .isPrimary = isDefault,
                                .selectedByDefault = isDefault};
        });
    if (!read) {
        return std::unexpected(read.error());
    }
    return CalendarList{.page = std::move(*read), .ownerEmail = std::move(ownerEmail)};
}

// `zone` matters only for all-day events; timed ones are read in the zone they name. The account's
// address is lowered once here, as attendee() requires, and may be absent, in which case no
// attendee is matched to the user by address.
[[nodiscard]] std::expected<CalendarPage<CalendarEvent>, CalendarParseError> events(
    std::string_view body, std::string_view accountID, std::optional<std::string_view> accountEmail,
    std::string_view calendarID, std::optional<std::string_view> calendarName, const TimeZone& zone) {
    const Source source{accountID, lowered(accountEmail), calendarID, calendarName, zone};
    Zones zones;
    return page<CalendarEvent>(body, "value", "@odata.nextLink",
                               [&](JSONObject item) { return event(item, source, zones); });
}

// Reads a single date-time by the same rules as an event's, with UTC for a missing or unknown
// zone, but looks the zone up on every call instead of caching it.
std::optional<Timestamp> graphDateTime(std::string_view text, std::optional<std::string_view> zone) {
    return instantIn(text, zone ? TimeZone::named(*zone).value_or(TimeZone::utc()) : TimeZone::utc());
}

// Midnight UTC on 5 March is 02:00 that day at UTC+2, two hours past midnight, so it goes back to
// the start of the 5th. At UTC-5 it is 19:00 on the 4th, five hours short of midnight, so it goes
// forward, again to the 5th. An exact tie goes forward.
Timestamp nearestMidnight(Timestamp time, const TimeZone& zone) {
    const Timestamp dayStart = zone.startOfDay(time);
    // The next midnight comes from the zone rather than from adding 24 hours, since a day on which
    // the clocks change is shorter or longer.
    const Timestamp next = zone.addingDays(dayStart, 1);
    return time - dayStart < next - time ? dayStart : next;
}

}  // namespace nolt::MicrosoftGraphCalendarAPI
