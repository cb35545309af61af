// What the calendar center tells the views that list today's meetings: whether any account is
// connected, today's remaining meetings (one per occurrence, without all-day, cancelled or
// declined events, in start order), the accounts' problems and those that must sign in again,
// and how far refreshing has got. The empty value is the state with no calendar connected.
// A plain value: any thread.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/calendar/CalendarEvent.h"

namespace nolt {

struct CalendarOverview {
    bool hasAccounts = false;
    std::vector<CalendarEvent> upcoming;
    // Account id to the problem's text.
    std::map<std::string, std::string> problems;
    std::set<std::string> needsReconnect;
    bool refreshing = false;
    bool hasRefreshed = false;
    bool hasSelectedCalendars = false;
    bool operator==(const CalendarOverview&) const = default;
};

}  // namespace nolt
