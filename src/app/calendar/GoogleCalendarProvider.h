// Google Calendar as a calendar source (kind "google"): the calendar list (up to 1,000
// calendars, page by page), the account named by its primary calendar, each chosen calendar's
// single events in the window (up to ten pages each), and on disconnect the tokens deleted
// and the sign-in revoked at Google.
//
// Main loop.
#pragma once

#include "app/calendar/SignInCalendarProvider.h"

namespace nolt {

class GoogleCalendarProvider final : public SignInCalendarProvider {
public:
    static constexpr std::size_t calendarLimit = 1000;

    explicit GoogleCalendarProvider(Services services)
        : SignInCalendarProvider(CalendarProviderKind::google, std::move(services)) {}

    Task<CalendarResult<std::vector<CalendarEvent>>> events(CalendarAccountRecord account, Timestamp start,
                                                            Timestamp end) override;
    Task<void> disconnect(CalendarAccountRecord account) override;

private:
    Task<CalendarResult<Listing>> list(Access access) override;
};

}  // namespace nolt
