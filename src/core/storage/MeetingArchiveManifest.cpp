/*
 * Reads and writes the manifest record as JSON; the same four keys appear in both directions, so a
 * key added to one must be added to the other.
 */
#include "core/storage/MeetingArchiveManifest.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt::MeetingArchive {

std::expected<Manifest, JSONError> Manifest::fromJSON(JSONElement element) {
    RecordReader reader(element);
    Manifest manifest;
    reader.required("formatVersion", manifest.formatVersion);
    reader.required("exportedAt", manifest.exportedAt);
    reader.optional("exportedByDeviceID", manifest.exportedByDeviceID);
    reader.required("meeting", manifest.meeting);
    // The outcome of the four reads above surfaces only here: finish gives either the filled
    // manifest or the JSONError.
    return std::move(reader).finish(std::move(manifest));
}

void Manifest::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    // The calls follow the keys' alphabetical order, so a new member belongs at its sorted place.
    RecordCoding::encodeMember(writer, "exportedAt", exportedAt);
    RecordCoding::encodeMember(writer, "exportedByDeviceID", exportedByDeviceID);
    RecordCoding::encodeMember(writer, "formatVersion", formatVersion);
    RecordCoding::encodeMember(writer, "meeting", meeting);
    writer.endObject();
}

}  // namespace nolt::MeetingArchive
