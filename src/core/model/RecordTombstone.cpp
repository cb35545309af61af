/*
 * Converts a deletion marker to and from its JSON object, passing any kind text through without
 * comparing it with the known kinds.
 */
#include "core/model/RecordTombstone.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

using RecordCoding::encodeMember;

std::expected<RecordTombstone, JSONError> RecordTombstone::fromJSON(JSONElement element) {
    RecordReader reader(element);
    // Plain construction is enough here because `id` has no random default in this type, and an
    // unset `deletedBy` already means the installation is unknown.
    RecordTombstone tombstone;
    reader.required("kind", tombstone.kind);
    reader.required("id", tombstone.id);
    reader.required("deletedAt", tombstone.deletedAt);
    reader.optional("deletedBy", tombstone.deletedBy);
    return std::move(reader).finish(std::move(tombstone));
}

void RecordTombstone::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    encodeMember(writer, "kind", kind);
    encodeMember(writer, "id", id);
    encodeMember(writer, "deletedAt", deletedAt);
    encodeMember(writer, "deletedBy", deletedBy);
    writer.endObject();
}

}  // namespace nolt
