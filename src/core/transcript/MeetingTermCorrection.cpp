/*
 * Reads a term correction from a JSON object and writes it back under the same member names, which
 * must stay in step on both sides for stored corrections to load.
 */
#include "core/transcript/MeetingTermCorrection.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

std::expected<MeetingTermCorrection, JSONError> MeetingTermCorrection::fromJSON(JSONElement element) {
    MeetingTermCorrection correction{.id = UUID()};
    RecordReader reader(element);
    reader.required("id", correction.id);
    reader.required("sourceSegmentID", correction.sourceSegmentID);
    // activeRules compares this text with the source passage's, so any difference introduced in
    // storage would switch the correction off.
    reader.required("sourceAcceptedText", correction.sourceAcceptedText);
    reader.required("heardAs", correction.heardAs);
    reader.required("canonical", correction.canonical);
    reader.required("effectiveAfterSeconds", correction.effectiveAfterSeconds);
    reader.required("createdAt", correction.createdAt);
    // The reads above are not checked one by one; finish gives either the filled correction or the
    // error.
    return std::move(reader).finish(std::move(correction));
}

void MeetingTermCorrection::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "id", id);
    RecordCoding::encodeMember(writer, "sourceSegmentID", sourceSegmentID);
    RecordCoding::encodeMember(writer, "sourceAcceptedText", sourceAcceptedText);
    RecordCoding::encodeMember(writer, "heardAs", heardAs);
    RecordCoding::encodeMember(writer, "canonical", canonical);
    RecordCoding::encodeMember(writer, "effectiveAfterSeconds", effectiveAfterSeconds);
    RecordCoding::encodeMember(writer, "createdAt", createdAt);
    writer.endObject();
}

}  // namespace nolt
