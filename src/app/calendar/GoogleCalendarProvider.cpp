/*
 * Follows Google's page tokens to gather an account's calendars and the events of its selected
 * ones, and ends the sign-in on disconnect. Each page is fetched, parsed and appended before the
 * next is asked for. One failed or unreadable page fails the whole call, so a caller doesn't get a
 * partial list as if it were complete.
 */
#include "app/calendar/GoogleCalendarProvider.h"

#include <algorithm>

#include "core/calendar/GoogleCalendarAPI.h"
#include "core/calendar/OAuthRequests.h"

namespace nolt {

Task<CalendarResult<SignInCalendarProvider::Listing>> GoogleCalendarProvider::list(Access access) {
    Listing listing;
    std::optional<std::string> pageToken;
    do {
        CalendarResult<std::string> body = co_await fetch(GoogleCalendarAPI::calendarListURL(pageToken), access);
        if (!body) co_return std::unexpected(body.error());
        std::expected<GoogleCalendarAPI::CalendarList, CalendarParseError> page = GoogleCalendarAPI::calendars(*body);
        if (!page) co_return std::unexpected(unreadable());
        // The first page that names a primary calendar settles the address; later pages don't
        // change it.
        if (!listing.address) listing.address = page->primaryID;
        std::ranges::move(page->page.items, std::back_inserter(listing.calendars));
        // The limit is checked between pages, and a page is kept whole: with 250 calendars a page,
        // the loop ends after the fourth even if a token remains.
        pageToken = page->page.next;
    } while (pageToken && listing.calendars.size() < calendarLimit);
    // When no page named the primary, the calendar flagged as primary gives its id. If none is
    // flagged either, the address stays empty.
    if (!listing.address) {
        const auto primary = std::ranges::find_if(listing.calendars, &CalendarInfo::isPrimary);
        if (primary != listing.calendars.end()) listing.address = primary->id;
    }
    co_return listing;
}

Task<CalendarResult<std::vector<CalendarEvent>>> GoogleCalendarProvider::events(CalendarAccountRecord account,
                                                                                Timestamp start, Timestamp end) {
    if (!tokens_) co_return std::unexpected(calendarError(OAuthError::of(OAuthError::Case::notConfigured)));
    std::vector<CalendarEvent> events;
    for (const CalendarInfo& calendar : account.calendars) {
        // Walks the account's calendars, not the selected ids, because the name is needed below. A
        // selected id that is missing from the account's calendars is thus skipped.
        if (std::ranges::find(account.selectedCalendarIDs, calendar.id) == account.selectedCalendarIDs.end()) continue;
        std::optional<std::string> pageToken;
        // Counted afresh for each calendar, so a long one doesn't use up the pages of the next.
        int pages = 0;
        do {
            Access stored{.accountID = account.id};
            CalendarResult<std::string> body =
                co_await fetch(GoogleCalendarAPI::eventsURL(calendar.id, start, end, pageToken), std::move(stored));
            if (!body) co_return std::unexpected(body.error());
            std::expected<CalendarPage<CalendarEvent>, CalendarParseError> page =
                GoogleCalendarAPI::events(*body, account.id, calendar.id, calendar.name, services_.zone());
            if (!page) co_return std::unexpected(unreadable());
            std::ranges::move(page->items, std::back_inserter(events));
            pageToken = page->next;
            ++pages;
        } while (pageToken && pages < eventPageLimit);
    }
    co_return events;
}

Task<void> GoogleCalendarProvider::disconnect(CalendarAccountRecord account) {
    if (!tokens_) co_return;
    // The tokens are read before they are removed, since the revocation below needs one of them.
    // Removal comes before the network request, so a slow or failed request doesn't delay it.
    std::expected<std::optional<OAuthTokenSet>, CalendarError> stored =
        co_await services_.signIn->store.load(account.id);
    co_await services_.signIn->store.remove(account.id);
    if (!stored || !*stored) co_return;
    // The refresh token is preferred; the access token stands in when there is none. The reference
    // points into `stored`, which lives in the coroutine until the request is done.
    const std::string& token = (*stored)->refreshToken ? *(*stored)->refreshToken : (*stored)->accessToken;
    [[maybe_unused]] CalendarResult<HTTPResponse> revoked =
        co_await services_.signIn->http.send(OAuthRequests::googleRevoke(token));
}

}  // namespace nolt
