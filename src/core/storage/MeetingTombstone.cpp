/*
 * Reads and writes the deletion marker under the same four keys, so a key changed in one function
 * must change in the other for a written marker to read back whole.
 */
#include "core/storage/MeetingTombstone.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

std::expected<MeetingTombstone, JSONError> MeetingTombstone::fromJSON(JSONElement element) {
    RecordReader reader(element);
    MeetingTombstone tombstone;
    // No read is checked on its own; a failure comes out of finish() below.
    reader.required("schemaVersion", tombstone.schemaVersion);
    reader.required("meetingID", tombstone.meetingID);
    reader.required("deletedAt", tombstone.deletedAt);
    reader.optional("deletedBy", tombstone.deletedBy);
    return std::move(reader).finish(std::move(tombstone));
}

void MeetingTombstone::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "schemaVersion", schemaVersion);
    RecordCoding::encodeMember(writer, "meetingID", meetingID);
    RecordCoding::encodeMember(writer, "deletedAt", deletedAt);
    RecordCoding::encodeMember(writer, "deletedBy", deletedBy);
    writer.endObject();
}

}  // namespace nolt
