// One connected calendar account as the calendar settings document keeps it: its identifier,
// provider, label, its calendars as last fetched, the calendars chosen for meetings and when it
// was connected, plus the keys a newer version added (written back unchanged).
//
// Stored form {"calendars", "connectedAt", "id", "label", "provider", "selectedCalendarIDs"}
// (seconds since 2001 for the time). "id" and "provider" are required; the other members fall
// back one by one ("label" to the id, an unreadable "calendars" or selection element empties
// that list, "connectedAt" to the time of reading). A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/calendar/CalendarInfo.h"
#include "core/calendar/CalendarProviderKind.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordCoding.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct CalendarAccountRecord {
    // "<provider>:<address>" for Google and Microsoft accounts (accountID).
    std::string id;
    CalendarProviderKind provider;
    // The name shown for the account.
    std::string label;
    std::vector<CalendarInfo> calendars;
    // The calendars whose events are used, in calendar order.
    std::vector<std::string> selectedCalendarIDs;
    Timestamp connectedAt;
    UnknownFields unknownFields;

    // A new record. Without a selection, the calendars selected by default are chosen.
    static CalendarAccountRecord make(std::string id, CalendarProviderKind provider, std::string label,
                                      std::vector<CalendarInfo> calendars,
                                      std::optional<std::vector<std::string>> selectedCalendarIDs,
                                      Timestamp connectedAt);

    // The provider's text, ":" and the address lower-cased (not trimmed).
    static std::string accountID(const CalendarProviderKind& provider, std::string_view address);

    // Replaces the calendar list: a calendar known before keeps its choice, a new one is chosen
    // when it is selected by default, and calendars that disappeared leave the selection.
    void updateCalendars(std::vector<CalendarInfo> fresh);

    // Reads one element of the document's accounts: fails only when it is no object or lacks a
    // readable "id" or "provider". Sets `lostContent` when a present member had to be dropped.
    [[nodiscard]] static std::expected<CalendarAccountRecord, JSONError> read(JSONElement element, Timestamp readAt,
                                                                              bool& lostContent);
    void toJSON(JSONWriter& writer) const;

    bool operator==(const CalendarAccountRecord&) const = default;
};

}  // namespace nolt
