/*
 * Reads and writes a learned term correction as a JSON object. It handles the id and the source
 * passage itself and leaves the members it shares with MeetingTermNote to TermFields, so a change
 * there affects both records.
 */
#include "core/model/MeetingTermCorrection.h"

#include "core/model/TermFields.h"

namespace nolt {

std::expected<MeetingTermCorrection, JSONError> MeetingTermCorrection::fromJSON(JSONElement element) {
    // Given explicitly because the member's default would draw a random id, only for the required
    // one to replace it.
    MeetingTermCorrection correction{.id = UUID()};
    RecordReader reader(element);
    reader.required("id", correction.id);
    reader.required("sourceSegmentID", correction.sourceSegmentID);
    reader.required("sourceAcceptedText", correction.sourceAcceptedText);
    TermFields::read(reader, correction);
    return std::move(reader).finish(std::move(correction));
}

void MeetingTermCorrection::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "id", id);
    RecordCoding::encodeMember(writer, "sourceSegmentID", sourceSegmentID);
    RecordCoding::encodeMember(writer, "sourceAcceptedText", sourceAcceptedText);
    TermFields::write(writer, *this);
    writer.endObject();
}

}  // namespace nolt
