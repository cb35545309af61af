/*
 * Reads a person's calendars and their events from Microsoft Graph, one page at a time. Both
 * requests follow each page's next link through graphLink until there is none or the page limit is
 * reached, and return what was gathered by then. A failed fetch or an unreadable page ends the
 * whole request with an error, so pages already read are not returned.
 */
#include "app/calendar/MicrosoftCalendarProvider.h"

#include <algorithm>

#include "core/calendar/MicrosoftGraphCalendarAPI.h"

namespace nolt {

namespace {

OAuthTokenManager::Headers graphHeaders() {
    const auto [name, value] = MicrosoftGraphCalendarAPI::preferHeader();
    return {{std::string(name), std::string(value)}};
}

}  // namespace

// The next link comes out of a response body, and fetch is given the account's access along with
// it, so only links on Graph's own origin are followed. Any other link counts as no further page.
std::optional<std::string> MicrosoftCalendarProvider::graphLink(const std::optional<std::string>& next) {
    constexpr std::string_view origin = "https://graph.microsoft.com";
    if (!next || !next->starts_with(origin)) return std::nullopt;
    const std::string_view rest = std::string_view(*next).substr(origin.size());
    // A matching prefix is not enough: a longer host name can begin with the same text. There the
    // rest starts with "." instead of "/", and the link is dropped.
    if (!rest.empty() && rest.front() != '/') return std::nullopt;
    return next;
}

Task<CalendarResult<SignInCalendarProvider::Listing>> MicrosoftCalendarProvider::list(Access access) {
    Listing listing;
    std::optional<std::string> url = MicrosoftGraphCalendarAPI::calendarsURL();
    int pages = 0;
    do {
        CalendarResult<std::string> body = co_await fetch(*url, access, graphHeaders());
        if (!body) co_return std::unexpected(body.error());
        std::expected<MicrosoftGraphCalendarAPI::CalendarList, CalendarParseError> page =
            MicrosoftGraphCalendarAPI::calendars(*body);
        if (!page) co_return std::unexpected(unreadable());
        // The first page that names an owner settles the address; later pages cannot change it.
        if (!listing.address) listing.address = page->ownerEmail;
        std::ranges::move(page->page.items, std::back_inserter(listing.calendars));
        url = graphLink(page->page.next);
        ++pages;
    } while (url && pages < calendarPageLimit);
    co_return listing;
}

Task<CalendarResult<std::vector<CalendarEvent>>> MicrosoftCalendarProvider::events(CalendarAccountRecord account,
                                                                                   Timestamp start, Timestamp end) {
    if (!tokens_) co_return std::unexpected(calendarError(OAuthError::of(OAuthError::Case::notConfigured)));
    // The id is "microsoft:<address>": the address tells the person among the attendees.
    const std::size_t colon = account.id.find(':');
    std::optional<std::string> address;
    // For a bare "microsoft:" the colon is at 9 and the size is 10, so no address is set.
    if (colon != std::string::npos && colon + 1 < account.id.size()) address = account.id.substr(colon + 1);
    std::vector<CalendarEvent> events;
    for (const CalendarInfo& calendar : account.calendars) {
        // Walks the account's calendars rather than the selected IDs, so a selected ID without a
        // calendar in the account is not requested.
        if (std::ranges::find(account.selectedCalendarIDs, calendar.id) == account.selectedCalendarIDs.end()) continue;
        std::optional<std::string> url = MicrosoftGraphCalendarAPI::calendarViewURL(calendar.id, start, end);
        // Starts again for each calendar, so a long one does not use up the pages of the next.
        int pages = 0;
        do {
            // Made anew for each page, because fetch takes it by move.
            Access stored{.accountID = account.id};
            CalendarResult<std::string> body = co_await fetch(*url, std::move(stored), graphHeaders());
            if (!body) co_return std::unexpected(body.error());
            std::expected<CalendarPage<CalendarEvent>, CalendarParseError> page = MicrosoftGraphCalendarAPI::events(
                *body, account.id, address, calendar.id, calendar.name, services_.zone());
            if (!page) co_return std::unexpected(unreadable());
            std::ranges::move(page->items, std::back_inserter(events));
            url = graphLink(page->next);
            ++pages;
        } while (url && pages < eventPageLimit);
    }
    co_return events;
}

}  // namespace nolt
