/*
 * Reads and writes a meeting's stored copy of a calendar event. The provider and event identifier
 * must be readable or the record fails; the remaining known fields are read leniently, so one
 * damaged value costs that value and not the link. Both directions use the same key set, which
 * lets keys outside it survive a read followed by a write.
 */
#include "core/model/MeetingCalendarEvent.h"

#include "core/json/RecordReader.h"

namespace nolt {

using RecordCoding::encodeMember;

namespace {

// A field added to the struct needs its key here as well as in fromJSON and toJSON; otherwise its
// value would also be collected among the unknown fields.
const KnownKeys& calendarEventKeys() {
    static const KnownKeys keys{"provider",       "eventID",      "seriesID", "icalUID",  "calendarName",
                                "title",          "start",        "end",      "isAllDay", "conferenceURL",
                                "conferenceKind", "contextTerms", "linkedAt"};
    return keys;
}

}  // namespace

std::expected<MeetingCalendarEvent, JSONError> MeetingCalendarEvent::fromJSON(JSONElement element) {
    RecordReader reader(element);
    MeetingCalendarEvent event;
    // These two together identify the event, and MeetingCalendarLink::isLinked compares exactly
    // this pair, so a snapshot without them could not be matched.
    reader.required("provider", event.provider);
    reader.required("eventID", event.eventID);
    reader.lenient("seriesID", event.seriesID);
    reader.lenient("icalUID", event.icalUID);
    reader.lenient("calendarName", event.calendarName);
    reader.lenient("title", event.title);
    reader.lenient("start", event.start);
    reader.lenient("end", event.end);
    reader.lenient("isAllDay", event.isAllDay, false);
    reader.lenient("conferenceURL", event.conferenceURL);
    reader.lenient("conferenceKind", event.conferenceKind);
    // The fallback is the same empty list that toJSON leaves out, so an omitted key and an empty
    // list read alike.
    reader.lenient("contextTerms", event.contextTerms, std::vector<std::string>());
    reader.lenient("linkedAt", event.linkedAt);
    // The value is an object, so gathering its other keys cannot fail.
    reader.unknownFields(calendarEventKeys(), event.unknownFields);
    return std::move(reader).finish(std::move(event));
}

void MeetingCalendarEvent::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeUnknownFields(writer, unknownFields, calendarEventKeys());
    encodeMember(writer, "provider", provider);
    encodeMember(writer, "eventID", eventID);
    encodeMember(writer, "seriesID", seriesID);
    encodeMember(writer, "icalUID", icalUID);
    encodeMember(writer, "calendarName", calendarName);
    encodeMember(writer, "title", title);
    encodeMember(writer, "start", start);
    encodeMember(writer, "end", end);
    // The missing key reads back as false, so the omission does not change the value.
    if (isAllDay) {
        encodeMember(writer, "isAllDay", true);
    }
    encodeMember(writer, "conferenceURL", conferenceURL);
    encodeMember(writer, "conferenceKind", conferenceKind);
    if (!contextTerms.empty()) {
        encodeMember(writer, "contextTerms", contextTerms);
    }
    encodeMember(writer, "linkedAt", linkedAt);
    writer.endObject();
}

}  // namespace nolt
