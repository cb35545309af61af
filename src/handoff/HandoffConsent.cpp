/*
 * Converts the consent record and its markers to and from JSON. Writing emits the members in
 * alphabetical order and leaves out optional ones that hold nothing. Reading pulls each member
 * through a RecordReader, which carries the first failure until finish turns it into the result,
 * so the member reads need no checks between them.
 */
#include "handoff/HandoffConsent.h"

#include "core/json/JSONDocument.h"
#include "core/json/RecordReader.h"
#include "handoff/HandoffJSONMembers.h"

namespace nolt {

// A marker without a valid id or createdAt fails, while meetingSeconds and label may be absent and
// then stay empty.
std::expected<HandoffConsent::Marker, JSONError> HandoffConsent::Marker::fromJSON(JSONElement element) {
    RecordReader reader(element);
    Marker marker;
    HandoffJSON::requiredUUID(reader, "id", marker.id);
    reader.required("createdAt", marker.createdAt);
    reader.optional("meetingSeconds", marker.meetingSeconds);
    reader.optional("label", marker.label);
    return std::move(reader).finish(std::move(marker));
}

void HandoffConsent::Marker::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    writer.key("createdAt");
    // Written as a plain number of seconds, not as date text; statusChangedAt takes the same form.
    writer.number(createdAt.secondsSinceReferenceDate());
    writer.key("id");
    writer.string(id.text());
    if (label) {
        writer.key("label");
        writer.string(*label);
    }
    if (meetingSeconds) {
        writer.key("meetingSeconds");
        writer.number(*meetingSeconds);
    }
    writer.endObject();
}

std::expected<std::string, JSONError> HandoffConsent::encoded() const {
    JSONWriter writer(JSONStyle::prettySorted);
    writer.beginObject();
    writer.key("markers");
    writer.beginArray();
    // Markers keep their order in the vector; with none, the key is still written with an empty
    // list.
    for (const Marker& marker : markers) marker.toJSON(writer);
    writer.endArray();
    if (note) {
        writer.key("note");
        writer.string(*note);
    }
    writer.key("status");
    writer.string(status);
    if (statusChangedAt) {
        writer.key("statusChangedAt");
        writer.number(statusChangedAt->secondsSinceReferenceDate());
    }
    writer.endObject();
    return std::move(writer).finish();
}

std::expected<HandoffConsent, JSONError> HandoffConsent::decode(std::string_view bytes) {
    auto document = JSONDocument::parse(bytes);
    if (!document) return std::unexpected(document.error());
    RecordReader reader(document->root());
    // The default is set before reading, so a record without "status" comes out as notRecorded,
    // and one without "markers" keeps the empty list.
    HandoffConsent consent{.status = std::string(notRecorded)};
    reader.defaulted("status", consent.status);
    reader.optional("statusChangedAt", consent.statusChangedAt);
    reader.optional("note", consent.note);
    reader.defaulted("markers", consent.markers);
    return std::move(reader).finish(std::move(consent));
}

}  // namespace nolt
