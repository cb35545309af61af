/*
 * Builds, refreshes, reads and writes the record of one connected calendar account. New records
 * come from make and stored ones from read, which insists on the identifier and provider but
 * replaces other unreadable members with fallbacks and reports that through lostContent.
 * updateCalendars later merges a fresh calendar list with the choices held in selectedCalendarIDs.
 * The set of known keys ties read to toJSON: what lies outside it is carried in unknownFields from
 * one to the other.
 */
#include "core/calendar/CalendarAccountRecord.h"

#include "core/json/JSONCodec.h"
#include "core/json/KnownKeys.h"
#include "core/json/RecordReader.h"
#include "core/text/CaseMapping.h"

#include <algorithm>

namespace nolt {

namespace {

// A member added to the record must be named here as well as in read and toJSON, or read would
// take its key for an unknown field.
const KnownKeys& accountRecordKeys() {
    static const KnownKeys keys{"id", "provider", "label", "calendars", "selectedCalendarIDs", "connectedAt"};
    return keys;
}

// A member read with a fallback: `lost` is set when it was present (and not null) but could
// not be read, so its value will not survive the next write.
template <class T>
std::optional<T> memberOrLost(JSONObject object, std::string_view key, bool& lost) {
    // An absent or null member is not a loss: the caller's fallback applies and the flag stays as
    // it was. The flag is only ever raised, never cleared, so one variable can gather losses over
    // several members or records.
    const std::optional<JSONElement> member = object.find(key);
    if (!member || member->isNull()) {
        return std::nullopt;
    }
    std::expected<T, JSONError> value = JSONCodec<T>::read(*member);
    if (!value) {
        lost = true;
        return std::nullopt;
    }
    return std::move(*value);
}

std::vector<std::string> selectedByDefault(const std::vector<CalendarInfo>& calendars) {
    std::vector<std::string> ids;
    for (const CalendarInfo& calendar : calendars) {
        if (calendar.selectedByDefault) {
            ids.push_back(calendar.id);
        }
    }
    return ids;
}

}  // namespace

CalendarAccountRecord CalendarAccountRecord::make(std::string id, CalendarProviderKind provider, std::string label,
                                                  std::vector<CalendarInfo> calendars,
                                                  std::optional<std::vector<std::string>> selectedCalendarIDs,
                                                  Timestamp connectedAt) {
    CalendarAccountRecord record;
    record.id = std::move(id);
    record.provider = std::move(provider);
    record.label = std::move(label);
    // The defaults are taken from calendars before the next line moves it away. A selection that
    // is given but empty is kept as empty; only a missing one brings in the defaults.
    record.selectedCalendarIDs = selectedCalendarIDs ? std::move(*selectedCalendarIDs) : selectedByDefault(calendars);
    record.calendars = std::move(calendars);
    record.connectedAt = connectedAt;
    return record;
}

// Lower-casing makes addresses that differ only in case share one identifier: provider text "p"
// with address "AbC" gives "p:abc".
std::string CalendarAccountRecord::accountID(const CalendarProviderKind& provider, std::string_view address) {
    return provider.rawValue + ":" + CaseMapping::lowercased(address);
}

// Example: with A and B known, only A selected, and a fresh list of B, A and a new C that is
// selected by default, the selection becomes A, C. B stays off even if it is now marked as a
// default, because its earlier choice counts.
void CalendarAccountRecord::updateCalendars(std::vector<CalendarInfo> fresh) {
    std::vector<std::string> selected;
    for (const CalendarInfo& calendar : fresh) {
        const bool known = std::ranges::any_of(calendars, [&](const CalendarInfo& c) { return c.id == calendar.id; });
        const bool chosen = known ? std::ranges::find(selectedCalendarIDs, calendar.id) != selectedCalendarIDs.end()
                                  : calendar.selectedByDefault;
        if (chosen) {
            selected.push_back(calendar.id);
        }
    }
    // Both members are replaced only after the loop, which compares against the old list and the
    // old selection.
    selectedCalendarIDs = std::move(selected);
    calendars = std::move(fresh);
}

std::expected<CalendarAccountRecord, JSONError> CalendarAccountRecord::read(JSONElement element, Timestamp readAt,
                                                                            bool& lostContent) {
    CalendarAccountRecord record;
    RecordReader reader(element);
    reader.required("id", record.id);
    reader.required("provider", record.provider);
    // Stops before the fallbacks, since the label falls back to the identifier and needs it to
    // have been read.
    if (reader.failed()) {
        return std::move(reader).finish(std::move(record));
    }
    const JSONObject object = reader.object();
    record.label = memberOrLost<std::string>(object, "label", lostContent).value_or(record.id);
    record.calendars =
        memberOrLost<std::vector<CalendarInfo>>(object, "calendars", lostContent).value_or(std::vector<CalendarInfo>());
    record.selectedCalendarIDs = memberOrLost<std::vector<std::string>>(object, "selectedCalendarIDs", lostContent)
                                     .value_or(std::vector<std::string>());
    record.connectedAt = memberOrLost<Timestamp>(object, "connectedAt", lostContent).value_or(readAt);
    std::expected<UnknownFields, JSONError> unknown = RecordCoding::unknownFields(element, accountRecordKeys());
    // A failure to collect the unknown fields does not fail the record; they are left empty.
    if (unknown) {
        record.unknownFields = std::move(*unknown);
    }
    return record;
}

void CalendarAccountRecord::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeUnknownFields(writer, unknownFields, accountRecordKeys());
    RecordCoding::encodeMember(writer, "id", id);
    RecordCoding::encodeMember(writer, "provider", provider);
    RecordCoding::encodeMember(writer, "label", label);
    RecordCoding::encodeMember(writer, "calendars", calendars);
    RecordCoding::encodeMember(writer, "selectedCalendarIDs", selectedCalendarIDs);
    RecordCoding::encodeMember(writer, "connectedAt", connectedAt);
    writer.endObject();
}

}  // namespace nolt
