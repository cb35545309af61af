/*
 * Converts a passage report to and from its JSON object; reading and writing name the same four
 * keys, so a key changed in one must change in the other.
 */
#include "core/model/PassageIssue.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

std::expected<PassageIssue, JSONError> PassageIssue::fromJSON(JSONElement element) {
    // Naming `id` here replaces the member's default of `UUID::random()`, so no identifier is
    // drawn only to be overwritten by the stored one.
    PassageIssue issue{.id = UUID()};
    RecordReader reader(element);
    reader.required("id", issue.id);
    reader.required("segmentID", issue.segmentID);
    reader.required("kind", issue.kind);
    reader.required("markedAt", issue.markedAt);
    return std::move(reader).finish(std::move(issue));
}

void PassageIssue::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "id", id);
    RecordCoding::encodeMember(writer, "segmentID", segmentID);
    RecordCoding::encodeMember(writer, "kind", kind);
    RecordCoding::encodeMember(writer, "markedAt", markedAt);
    writer.endObject();
}

}  // namespace nolt
