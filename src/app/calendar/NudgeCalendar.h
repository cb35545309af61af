// What the app model uses of the calendar center: today's events of the connected calendars,
// the start, follow-up and end reminders it hands on (CalendarNudgeDelivery), and its ledger of
// occurrences for which notes started, or whose reminder was snoozed or skipped.
//
// Threads: main thread only; the reminders are handed on there.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "app/base/Link.h"
#include "app/calendar/CalendarNudgeDelivery.h"
#include "core/base/Timestamp.h"
#include "core/calendar/CalendarEvent.h"
#include "core/model/MeetingEndCandidate.h"

namespace nolt {

class NudgeCalendar {
public:
    virtual ~NudgeCalendar() = default;

    // Where its reminders go; the calendar's nudges set it.
    Link<CalendarNudgeDelivery> delivery{CalendarNudgeDelivery::standIn()};

    // Starts refreshing the events and checking the reminders.
    virtual void start() = 0;
    virtual const std::vector<CalendarEvent>& events() const = 0;
    // Its start reminder covers `event` at `at` (a call matched to it needs no nudge of its own).
    virtual bool coversStart(const CalendarEvent& event, Timestamp at) const = 0;
    // No more start reminders or follow-ups for the event's occurrence.
    virtual void markNotesStarted(const CalendarEvent& event) = 0;
    // The current form of the event with `key`, else the remembered nudged event, else
    // `fallback`, each only while it has not ended.
    virtual std::optional<CalendarEvent> nudgedEvent(std::string_view key,
                                                     const std::optional<CalendarEvent>& fallback) const = 0;
    virtual void snoozeStartNudge(std::string_view key, const std::optional<CalendarEvent>& fallback) = 0;
    virtual void skipStartNudge(std::string_view key, const std::optional<CalendarEvent>& fallback) = 0;
};

}  // namespace nolt
