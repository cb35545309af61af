/*
 * Builds consent markers, either new with a random id or read from JSON, and writes them back.
 * Reading fills in an id for a marker stored without one, so callers can count on an id in both
 * cases.
 */
#include "core/model/ConsentMarker.h"

#include "core/json/RecordReader.h"
#include "core/text/NumberText.h"

#include <utility>

namespace nolt {

ConsentMarker::ConsentMarker(Timestamp at, std::optional<double> seconds, std::optional<std::string> text)
    : id(UUID::random()), createdAt(at), meetingSeconds(seconds), label(std::move(text)) {}

// The prefix keeps these ids apart from those derived for other record types. Two markers with the
// same time and no stored id get the same id.
UUID ConsentMarker::derivedID(Timestamp createdAt) {
    return UUID::derived("consentMarker|" + NumberText::shortestWithFraction(createdAt.secondsSinceReferenceDate()));
}

std::expected<ConsentMarker, JSONError> ConsentMarker::fromJSON(JSONElement element) {
    RecordReader reader(element);
    ConsentMarker marker;
    std::optional<UUID> id;
    reader.optional("id", id);
    reader.required("createdAt", marker.createdAt);
    reader.optional("meetingSeconds", marker.meetingSeconds);
    reader.optional("label", marker.label);
    // Must follow the read of "createdAt", since the derived id is computed from it.
    marker.id = id ? *id : derivedID(marker.createdAt);
    return std::move(reader).finish(std::move(marker));
}

void ConsentMarker::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "id", id);
    RecordCoding::encodeMember(writer, "createdAt", createdAt);
    RecordCoding::encodeMember(writer, "meetingSeconds", meetingSeconds);
    RecordCoding::encodeMember(writer, "label", label);
    writer.endObject();
}

}  // namespace nolt
