// Which meeting occurrences have had their start reminder, so that each start is announced
// once: also across launches, and across calendars or accounts holding the same meeting. An
// entry is the occurrence hash (hash() of CalendarSchedule::occurrenceKey) with the time,
// in seconds since 1970, until which the occurrence counts as announced (the event's end).
//
// Stored as the member "calendarNudgedOccurrences" of the reminder file: an object of hashes
// to numbers, removed when empty. Loading keeps only members whose value is a number and
// drops those whose time is not after `now`.
//
// One thread (the calendar center's).
#pragma once

#include "core/base/Timestamp.h"
#include "core/calendar/CalendarReminderFile.h"

#include <map>
#include <string>
#include <string_view>

namespace nolt {

class CalendarNudgeLedger {
public:
    static constexpr std::string_view storageKey = "calendarNudgedOccurrences";

    // The file must outlive the ledger.
    CalendarNudgeLedger(CalendarReminderFile& file, Timestamp now);

    // The SHA-256 of the occurrence key's bytes, 64 lower-case hexadecimal digits.
    static std::string hash(std::string_view occurrenceKey);

    // Remembers the occurrence until `until`, drops what has ended by `now`, and saves.
    void record(std::string_view occurrenceKey, Timestamp until, Timestamp now);
    bool containsHash(std::string_view occurrenceHash) const { return entries_.contains(occurrenceHash); }
    const std::map<std::string, double, std::less<>>& entries() const { return entries_; }

private:
    bool dropEnded(Timestamp now);
    void save();

    CalendarReminderFile& file_;
    std::map<std::string, double, std::less<>> entries_;
};

}  // namespace nolt
