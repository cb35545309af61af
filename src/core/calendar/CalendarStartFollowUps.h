// Per meeting occurrence, whether a follow-up to its start reminder is planned, when it is due,
// whether it was shown, and whether the person skipped the meeting or started notes for it: an
// unanswered start reminder is followed up once, a snoozed one ("Remind in 5 minutes") comes
// back. Entries are keyed by occurrence hash (CalendarNudgeLedger::hash) and dropped once the
// event has ended.
//
// Stored as the member "calendarStartFollowUps" of the reminder file: an object of hashes to
// {"expires", "nextAt" (may be missing or null), "delivered", "skipped"}, times in seconds since
// 2001-01-01; removed when empty. A stored value that does not decode as a whole loads empty.
//
// One thread (the calendar center's).
#pragma once

#include "core/base/Timestamp.h"
#include "core/calendar/CalendarEvent.h"
#include "core/calendar/CalendarReminderFile.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace nolt {

class CalendarStartFollowUps {
public:
    static constexpr std::string_view storageKey = "calendarStartFollowUps";
    // How long after the start (or after the reminder, or a snooze) the follow-up comes; the
    // snooze's choice states the minutes.
    static constexpr int delayMinutes = 5;
    static constexpr double delay = delayMinutes * 60;

    struct Entry {
        Timestamp expires;
        std::optional<Timestamp> nextAt;
        bool delivered = false;
        bool skipped = false;
        bool operator==(const Entry&) const = default;
    };

    // The file must outlive the store.
    CalendarStartFollowUps(CalendarReminderFile& file, Timestamp now);

    // The start reminder was shown: plans the follow-up at the later of start and `now`, plus
    // the delay, unless the meeting was skipped.
    void initialWasShown(const CalendarEvent& event, Timestamp now);
    // Remind again `delay` after `now`; nothing once the event has ended.
    void snooze(const CalendarEvent& event, Timestamp now);
    // Skipped, or notes started: no follow-up.
    void skip(const CalendarEvent& event, Timestamp now);
    void markDelivered(const CalendarEvent& event, Timestamp now);
    // The follow-up is due: planned and not shown, or, without an entry, from start + delay.
    bool shouldShow(const CalendarEvent& event, Timestamp now) const;
    // A follow-up is planned and not yet shown, or the person skipped the meeting.
    bool isPendingOrSkipped(const CalendarEvent& event, Timestamp now) const;

    const std::map<std::string, Entry, std::less<>>& entries() const { return entries_; }

private:
    const Entry* entry(const CalendarEvent& event) const;
    void replace(const CalendarEvent& event, Entry entry, Timestamp now);
    void prune(Timestamp now);
    void persist();

    CalendarReminderFile& file_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace nolt
