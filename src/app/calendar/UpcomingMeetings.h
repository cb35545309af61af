// The home screen's "TODAY" block over the calendar center's overview: nothing without a
// connected account; else the refresh spinner, the problem line with its retry help, the first
// `limit` meetings (title, time text, join link, and either "Recording" for the one being
// recorded or Prep and Start notes, disabled while any recording runs or starts) and the count
// of the rest, or the one line that says why there is none.
//
// The tray menu's rows of the same meetings: nothing without an account; else the first five
// as "Start notes for" commands ("Now" or the start time, two spaces, the title), disabled while
// any recording runs or starts, under "Some events may be out of date" when an account failed;
// or the one line that says why there is none.
//
// Pure functions of their arguments; the main thread (as the store's).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/calendar/CalendarOverview.h"
#include "core/model/MeetingList.h"
#include "core/text/DateFormatter.h"

namespace nolt {

struct UpcomingRow {
    // The event's identity across accounts (CalendarEvent::key).
    std::string id;
    std::string title;
    // "10:00 AM – 10:30 AM", or "Now · until 10:30 AM" once it started.
    std::string span;
    bool started = false;
    // "Zoom", "Google Meet", ...: the join button's name; none without a conference link.
    std::optional<std::string> joinName;
    std::string joinURL;
    bool recording = false;
    bool startEnabled = true;
    std::string startHelp;
    bool operator==(const UpcomingRow&) const = default;
};

struct UpcomingBlock {
    bool shown = false;
    bool refreshing = false;
    // "Calendar update failed" or "Not updated; retrying"; none without problems.
    std::optional<std::string> problem;
    std::string retryHelp;
    std::vector<UpcomingRow> rows;
    // "2 more later today"; empty when every meeting is listed.
    std::string more;
    // Why no meeting is listed; empty when some are.
    std::string empty;
    bool operator==(const UpcomingBlock&) const = default;
};

struct UpcomingMenuItem {
    // The event's identity across accounts (CalendarEvent::key).
    std::string id;
    // "Now  Launch review", "10:00 AM  Launch review".
    std::string title;
    bool enabled = true;
    bool operator==(const UpcomingMenuItem&) const = default;
};

struct UpcomingMenu {
    bool shown = false;
    // "Some events may be out of date" above the meetings; empty without problems.
    std::string stale;
    std::vector<UpcomingMenuItem> items;
    // Why no meeting is listed; empty when some are.
    std::string empty;
    bool operator==(const UpcomingMenu&) const = default;
};

class UpcomingMeetings {
public:
    static constexpr std::size_t menuLimit = 5;

    // Times in the short form of `locale`, in `zone`.
    UpcomingMeetings(std::string_view locale, const TimeZone& zone);

    // "Now · until <end>" from its start on, else "<start> – <end>".
    std::string span(const CalendarEvent& event, Timestamp now) const;

    // `activeID`: the meeting recorded; `busy`: a recording runs or starts.
    UpcomingBlock block(const CalendarOverview& calendar, Timestamp now, const MeetingList& meetings,
                        const std::optional<UUID>& activeID, bool busy, std::size_t limit) const;
    // `busy`: a recording runs or starts.
    UpcomingMenu menu(const CalendarOverview& calendar, Timestamp now, bool busy) const;

private:
    DateFormatter time_;
};

}  // namespace nolt
