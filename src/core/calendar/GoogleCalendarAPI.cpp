/*
 * Builds the request addresses for Google Calendar's calendar list and events, and turns the
 * response bodies into the app's own calendars and events. Both parsers hand a per-item function
 * to the shared page reader; an item for which it returns nothing has no usable record. An event
 * is put together in a fixed order: its times, then the attendees, then the organizer, then the
 * person's own answer, which depends on both. Nothing here sends a request; the caller fetches
 * each page and passes the token of the next one back in.
 */
#include "core/calendar/GoogleCalendarAPI.h"
#include "core/text/OutsideText.h"

#include "core/calendar/CalendarInviteVocabulary.h"
#include "core/calendar/CalendarResponseBody.h"
#include "core/calendar/CalendarText.h"
#include "core/calendar/ConferenceLinkDetector.h"
#include "core/text/PercentEncoding.h"
#include "core/text/CaseMapping.h"

#include <array>
#include <charconv>

namespace nolt::GoogleCalendarAPI {

namespace {

using namespace CalendarResponseBody;

constexpr std::string_view kHost = "https://www.googleapis.com";
// Google gives calendars themselves addresses in this domain; such an organizer is no person.
constexpr std::string_view kCalendarDomain = "calendar.google.com";
// The characters of a URL path other than "/" and "@", left as they are in a path segment.
constexpr std::string_view kPathSegmentCharacters = "!$&'()*+,;=:";

std::string queryValue(std::string_view value) { return PercentEncoding::encoded(value); }

std::string utcText(Timestamp time) { return time.iso8601().value_or("1970-01-01T00:00:00Z"); }

// An absent text equals none of the raw values, so it ends as unknown just like an unfamiliar
// answer.
CalendarResponse response(std::optional<std::string_view> text) {
    for (const CalendarResponse* known : {&CalendarResponse::accepted, &CalendarResponse::declined,
                                          &CalendarResponse::tentative, &CalendarResponse::needsAction}) {
        if (text == known->rawValue) {
            return *known;
        }
    }
    return CalendarResponse::unknown;
}

// Midnight at the start of the date in the first ten characters of `text`, in `zone`.
std::optional<Timestamp> day(std::optional<std::string_view> text, const TimeZone& zone) {
    if (!text || text->size() < 10) {
        return std::nullopt;
    }
    const std::string_view date = text->substr(0, 10);
    std::array<int, 3> fields{};
    std::size_t count = 0;
    std::size_t from = 0;
    // Splits at the hyphens: "2024-03-05" gives pieces ending at 4, 7 and 10, and the last step
    // moves `from` to 11, which ends the loop. A hyphen at the very end leaves `from` at 10, where
    // substr still allows an empty piece.
    while (from <= date.size()) {
        const std::size_t end = std::min(date.find('-', from), date.size());
        const std::string_view piece = date.substr(from, end - from);
        int value = 0;
        const std::from_chars_result parsed = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The whole piece must be a number, so "5T" does not count. A piece that fails is skipped,
        // which leaves "2024-xx-05" with two fields and therefore no date.
        if (!piece.empty() && parsed.ec == std::errc() && parsed.ptr == piece.data() + piece.size()) {
            if (count == fields.size()) {
                return std::nullopt;
            }
            fields[count++] = value;
        }
        from = end + 1;
    }
    if (count != fields.size()) {
        return std::nullopt;
    }
    const CivilTime midnight{.year = fields[0], .month = fields[1], .day = fields[2]};
    // Three numbers need not form a date: month 13 parses above and is refused here, before the
    // zone is asked for an instant.
    if (!midnight.isValid()) {
        return std::nullopt;
    }
    return zone.instant(midnight);
}

std::optional<Timestamp> dateTime(std::optional<std::string_view> text) {
    if (!text) {
        return std::nullopt;
    }
    std::optional<Timestamp> time = Timestamp::fromISO8601(*text, Timestamp::FractionalSeconds::forbidden);
    if (!time) {
        time = Timestamp::fromISO8601(*text, Timestamp::FractionalSeconds::allowed);
    }
    return time;
}

// In the order the service writes them.
constexpr std::array<std::string_view, 6> kAttendeeKeys{"email", "displayName", "organizer",
                                                        "self",  "resource",    "responseStatus"};

CalendarAttendee attendee(JSONObject item) {
    // The names are bound by position, so their order must match kAttendeeKeys; a swap would still
    // compile and mix up the members.
    const auto [email, name, organizer, self, resource, answer] = members(item, kAttendeeKeys);
    return CalendarAttendee::normalized(text(name), text(email), response(text(answer)), isTrue(organizer),
                                        isTrue(self), isTrue(resource));
}

void addOrganizer(const std::optional<JSONObject>& organizer, std::vector<CalendarAttendee>& attendees) {
    // An event without listed attendees stays without any: the organizer is added only to complete
    // a guest list, not to start one.
    if (attendees.empty() || !organizer) {
        return;
    }
    const std::optional<std::string_view> email = text(*organizer, "email");
    if (!email) {
        return;
    }
    // Only the organizer's address is lowered here; the comparison relies on the listed ones being
    // stored in lower case.
    const std::string lowered = CaseMapping::lowercased(*email);
    for (const CalendarAttendee& listed : attendees) {
        if (listed.email == lowered) {
            return;
        }
    }
    // The suffix also covers subdomains such as "group.calendar.google.com".
    if (email->ends_with(kCalendarDomain)) {
        return;
    }
    // The added organizer goes first and counts as having accepted, as no answer is listed for
    // them.
    attendees.insert(attendees.begin(),
                     CalendarAttendee::normalized(text(*organizer, "displayName"), email, CalendarResponse::accepted,
                                                  true, isTrue(*organizer, "self"), false));
}

// The first attendee marked as self decides. Otherwise the person has accepted if they organize
// the event or if it has no attendees at all, as with an entry made for oneself. A guest list that
// does not show the person gives unknown.
CalendarResponse selfResponse(const std::vector<CalendarAttendee>& attendees,
                              const std::optional<JSONObject>& organizer) {
    for (const CalendarAttendee& listed : attendees) {
        if (listed.isSelf) {
            return listed.response;
        }
    }
    // Still needed after addOrganizer, which adds no entry for an organizer without an email or
    // when the attendee list is empty.
    if (organizer && isTrue(*organizer, "self")) {
        return CalendarResponse::accepted;
    }
    return attendees.empty() ? CalendarResponse::accepted : CalendarResponse::unknown;
}

// The link of the conference's video entry point, else the Hangouts link, else one found in the
// location or the description.
std::optional<ConferenceLink> conference(std::optional<JSONObject> data, std::optional<std::string_view> hangoutLink,
                                         std::optional<std::string_view> location,
                                         std::optional<std::string_view> description) {
    if (data) {
        // The outer optional records that a video entry was seen, the inner one whether it had a
        // uri. The first video entry decides even without a uri; the later ones are ignored, and
        // the search falls through to the Hangouts link.
        std::optional<std::optional<std::string_view>> video;
        forEachObject(*data, "entryPoints", [&](JSONObject entry) {
            if (!video && text(entry, "entryPointType") == "video") {
                video = text(entry, "uri");
            }
        });
        if (video) {
            if (std::optional<ConferenceLink> link = ConferenceLinkDetector::linkForJoinURL(*video)) {
                return link;
            }
        }
    }
    if (std::optional<ConferenceLink> link = ConferenceLinkDetector::linkForJoinURL(hangoutLink)) {
        return link;
    }
    // The location comes first, so a link there wins over one in the description.
    const std::array<std::optional<std::string_view>, 2> texts{location, description};
    return ConferenceLinkDetector::detect(texts);
}

// An absent or unfamiliar status counts as confirmed.
CalendarEvent::Status status(std::optional<std::string_view> text) {
    if (text == "cancelled") {
        return CalendarEvent::Status::cancelled;
    }
    if (text == "tentative") {
        return CalendarEvent::Status::tentative;
    }
    return CalendarEvent::Status::confirmed;
}

// Holds views and a reference only, so the arguments of events() must stay alive while the page is
// read; event() copies what it keeps.
struct Source {
    std::string_view accountID;
    std::string_view calendarID;
    std::optional<std::string_view> calendarName;
    const TimeZone& zone;
};

// In the order the service writes them.
constexpr std::array<std::string_view, 14> kEventKeys{
    "id",  "status",           "summary", "description", "location",    "organizer",      "start",
    "end", "recurringEventId", "iCalUID", "attendees",   "hangoutLink", "conferenceData", "eventType"};

std::optional<CalendarEvent> event(JSONObject item, const Source& source) {
    // Bound by position to the fourteen entries of kEventKeys; a key added or moved there must be
    // added or moved here too.
    const auto [idMember, statusMember, summaryMember, descriptionMember, locationMember, organizerMember, startMember,
                endMember, recurringMember, icalMember, attendeesMember, hangoutMember, conferenceMember, typeMember] =
        members(item, kEventKeys);
    const std::optional<std::string_view> id = text(idMember);
    if (!id) {
        return std::nullopt;
    }
    // An event without a type is kept; only a type that is present can exclude it.
    if (const std::optional<std::string_view> type = text(typeMember); type && isSkippedType(*type)) {
        return std::nullopt;
    }
    const std::optional<JSONObject> startObject = object(startMember);
    const std::optional<JSONObject> endObject = object(endMember);
    const auto member = [](const std::optional<JSONObject>& parent, std::string_view key) {
        return parent ? text(*parent, key) : std::nullopt;
    };
    // With both members present dateTime wins, and the event is a timed one.
    const bool allDay = startObject && startObject->find("date") && !startObject->find("dateTime");
    const std::optional<Timestamp> start =
        allDay ? day(member(startObject, "date"), source.zone) : dateTime(member(startObject, "dateTime"));
    // No event can be placed without a start, so it is left out; a missing or unreadable end is
    // made good further down.
    if (!start) {
        return std::nullopt;
    }
    const std::optional<Timestamp> end =
        allDay ? day(member(endObject, "date"), source.zone) : dateTime(member(endObject, "dateTime"));

    std::vector<CalendarAttendee> attendees;
    if (const std::optional<JSONArray> listed = array(attendeesMember); listed && !listed->empty()) {
        // With room for an organizer the list leaves out.
        attendees.reserve(listed->size() + 1);
        forEachObject(*listed, [&](JSONObject one) { attendees.push_back(attendee(one)); });
    }
    const std::optional<JSONObject> organizer = object(organizerMember);
    // Must run before selfResponse, which then also finds an organizer added here who is the
    // person.
    addOrganizer(organizer, attendees);

    const std::optional<std::string_view> summary = text(summaryMember);
    const std::optional<std::string_view> recurring = text(recurringMember);
    const std::optional<std::string_view> description = text(descriptionMember);
    CalendarEvent event;
    event.id = std::string(*id);
    event.provider = CalendarProviderKind::google;
    event.accountID = std::string(source.accountID);
    event.calendarID = std::string(source.calendarID);
    event.calendarName = source.calendarName ? std::optional<std::string>(*source.calendarName) : std::nullopt;
    event.title = OutsideText::cleaned(summary.value_or(""));
    event.start = *start;
    // The end is never before the start: without an end, or with a start of 10:00 and an end of
    // 9:30, the event ends at 10:00 and has no length.
    event.end = std::max(end.value_or(*start), *start);
    event.isAllDay = allDay;
    event.status = status(text(statusMember));
    // Has to come before the next line, which moves the attendees away.
    event.selfResponse = selfResponse(attendees, organizer);
    event.attendees = std::move(attendees);
    event.conference = conference(object(conferenceMember), text(hangoutMember), text(locationMember), description);
    event.contextTerms = CalendarInviteVocabulary::terms(summary, description, 40);
    event.seriesID = recurring ? std::optional<std::string>(*recurring) : std::nullopt;
    event.icalUID = CalendarText::clean(text(icalMember));
    return event;
}

}  // namespace

bool isSkippedType(std::string_view eventType) {
    return eventType == "workingLocation" || eventType == "outOfOffice" || eventType == "focusTime";
}

// Without a token this asks for the first page; the nextPageToken of each response goes in for the
// following one. The token is encoded because a "+", "&" or "=" in it would change the query.
std::string calendarListURL(std::optional<std::string_view> pageToken) {
    std::string url = std::string(kHost) + "/calendar/v3/users/me/calendarList?minAccessRole=reader&maxResults=250";
    if (pageToken) {
        url += "&pageToken=" + queryValue(*pageToken);
    }
    return url;
}

std::string eventsURL(std::string_view calendarID, Timestamp from, Timestamp to,
                      std::optional<std::string_view> pageToken) {
    std::string url = std::string(kHost) + "/calendar/v3/calendars/" +
                      PercentEncoding::encoded(calendarID, kPathSegmentCharacters) +
                      "/events?singleEvents=true&orderBy=startTime&timeMin=" + utcText(from) +
                      "&timeMax=" + utcText(to) + "&maxResults=250";
    if (pageToken) {
        url += "&pageToken=" + queryValue(*pageToken);
    }
    return url;
}

[[nodiscard]] std::expected<CalendarList, CalendarParseError> calendars(std::string_view body) {
    // Filled by the function below while the page is read, so it may be moved out only after
    // page() returns. It stays absent on a page that does not list the primary calendar.
    std::optional<std::string> primaryID;
    std::expected<CalendarPage<CalendarInfo>, CalendarParseError> read =
        page<CalendarInfo>(body, "items", "nextPageToken", [&](JSONObject item) -> std::optional<CalendarInfo> {
            const std::optional<std::string_view> id = text(item, "id");
            if (!id) {
                return std::nullopt;
            }
            CalendarInfo info{
                .id = std::string(*id), .name = {}, .isPrimary = isTrue(item, "primary"), .selectedByDefault = false};
            if (info.isPrimary) {
                primaryID = info.id;
            }
            // clean() gives nothing for a blank text, so a blank override falls back to the
            // summary, and a blank summary to the identifier; the name is blank only if the
            // identifier is.
            info.name = CalendarText::clean(text(item, "summaryOverride"))
                            .or_else([&] { return CalendarText::clean(text(item, "summary")); })
                            .value_or(info.id);
            // Calendars the person merely reads or edits start unselected; the primary one is
            // selected whatever its role.
            info.selectedByDefault = info.isPrimary || text(item, "accessRole") == "owner";
            return info;
        });
    if (!read) {
        return std::unexpected(read.error());
    }
    return CalendarList{.page = std::move(*read), .primaryID = std::move(primaryID)};
}

[[nodiscard]] std::expected<CalendarPage<CalendarEvent>, CalendarParseError> events(
    std::string_view body, std::string_view accountID, std::string_view calendarID,
    std::optional<std::string_view> calendarName, const TimeZone& zone) {
    const Source source{accountID, calendarID, calendarName, zone};
    return page<CalendarEvent>(body, "items", "nextPageToken", [&](JSONObject item) { return event(item, source); });
}

}  // namespace nolt::GoogleCalendarAPI
