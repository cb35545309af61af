/*
 * Maps one speaker choice to and from a JSON object, with a reader that holds failures until the
 * end so that the members can be read in a row.
 */
#include "core/model/SpeakerAssignment.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

using RecordCoding::encodeMember;

std::expected<SpeakerAssignment, JSONError> SpeakerAssignment::fromJSON(JSONElement element) {
    RecordReader reader(element);
    SpeakerAssignment assignment;
    reader.required("segmentID", assignment.segmentID);
    reader.required("speakerID", assignment.speakerID);
    reader.optional("assignedAt", assignment.assignedAt);
    // The assignment may be only partly filled here; after a failed read the caller gets the error
    // instead of it.
    return std::move(reader).finish(std::move(assignment));
}

void SpeakerAssignment::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    encodeMember(writer, "segmentID", segmentID);
    encodeMember(writer, "speakerID", speakerID);
    encodeMember(writer, "assignedAt", assignedAt);
    writer.endObject();
}

}  // namespace nolt
