// A source of calendar accounts: connecting one (a sign-in, or choosing this computer's calendar
// folder), reading an account's calendar list and the events of its chosen calendars in an
// interval, and forgetting its sign-in. The calendar center calls one operation of a provider
// at a time per account; failures come back as CalendarError, never thrown.
//
// Threads: called and resumed on the main loop; the work itself runs off it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/calendar/CalendarError.h"
#include "core/async/Task.h"
#include "core/base/Timestamp.h"
#include "core/calendar/CalendarAccountRecord.h"
#include "core/calendar/CalendarEvent.h"
#include "core/calendar/CalendarInfo.h"
#include "core/calendar/CalendarProviderKind.h"

#include <expected>

namespace nolt {

// The account a connection found: its identifier, the name shown for it and its calendars.
struct CalendarConnection {
    std::string id;
    std::string label;
    std::vector<CalendarInfo> calendars;
    bool operator==(const CalendarConnection&) const = default;
};

template <class T>
using CalendarResult = std::expected<T, CalendarError>;

class CalendarProvider {
public:
    virtual ~CalendarProvider() = default;

    virtual CalendarProviderKind kind() const = 0;
    // A sentence for the person while this source cannot be used; none when it can.
    virtual std::optional<std::string> unavailableReason() const = 0;
    virtual Task<CalendarResult<CalendarConnection>> connect() = 0;
    virtual Task<CalendarResult<std::vector<CalendarInfo>>> calendars(CalendarAccountRecord account) = 0;
    // The events of the account's chosen calendars that overlap [start, end); any failing
    // calendar fails the whole call.
    virtual Task<CalendarResult<std::vector<CalendarEvent>>> events(CalendarAccountRecord account, Timestamp start,
                                                                    Timestamp end) = 0;
    // Forgets what the account needs to be read; never fails.
    virtual Task<void> disconnect(CalendarAccountRecord account) = 0;
    // Drops the stored sign-in of an account that was never recorded.
    virtual void discardTokens(std::string_view accountID) = 0;
};

}  // namespace nolt
