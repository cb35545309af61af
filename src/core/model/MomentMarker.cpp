/*
 * Reads and writes a marked moment as a JSON object. The id and the two times must be present for
 * a read to succeed, while the track, passage and label may be missing, as they are for a pending
 * marker that nobody named.
 */
#include "core/model/MomentMarker.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

std::expected<MomentMarker, JSONError> MomentMarker::fromJSON(JSONElement element) {
    // An explicit id avoids drawing a random one that the required member would replace at once.
    MomentMarker marker{.id = UUID()};
    RecordReader reader(element);
    reader.required("id", marker.id);
    reader.required("createdAt", marker.createdAt);
    reader.required("meetingSeconds", marker.meetingSeconds);
    reader.optional("source", marker.source);
    reader.optional("segmentID", marker.segmentID);
    reader.optional("label", marker.label);
    return std::move(reader).finish(std::move(marker));
}

void MomentMarker::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "id", id);
    RecordCoding::encodeMember(writer, "createdAt", createdAt);
    RecordCoding::encodeMember(writer, "meetingSeconds", meetingSeconds);
    RecordCoding::encodeMember(writer, "source", source);
    RecordCoding::encodeMember(writer, "segmentID", segmentID);
    RecordCoding::encodeMember(writer, "label", label);
    writer.endObject();
}

}  // namespace nolt
