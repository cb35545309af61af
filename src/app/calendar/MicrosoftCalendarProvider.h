// Outlook through Microsoft Graph as a calendar source (kind "microsoft"): the calendars (up to
// ten pages), the account named by their owner's address, each chosen calendar's view of the
// window (up to ten pages each), every request asking for times in UTC. Next links are followed
// only over HTTPS to graph.microsoft.com itself, so no answer can send the account's token
// elsewhere. Disconnecting deletes the tokens; Graph has nothing to revoke.
//
// Main loop.
#pragma once

#include "app/calendar/SignInCalendarProvider.h"

namespace nolt {

class MicrosoftCalendarProvider final : public SignInCalendarProvider {
public:
    static constexpr int calendarPageLimit = 10;

    explicit MicrosoftCalendarProvider(Services services)
        : SignInCalendarProvider(CalendarProviderKind::microsoft, std::move(services)) {}

    Task<CalendarResult<std::vector<CalendarEvent>>> events(CalendarAccountRecord account, Timestamp start,
                                                            Timestamp end) override;

    // The next link to read, when it is one to Graph over HTTPS.
    static std::optional<std::string> graphLink(const std::optional<std::string>& next);

private:
    Task<CalendarResult<Listing>> list(Access access) override;
};

}  // namespace nolt
