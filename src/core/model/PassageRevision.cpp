/*
 * Converts one accepted text change to and from its JSON object. Both directions list the same six
 * keys, and the texts and engine pass through without trimming or checks.
 */
#include "core/model/PassageRevision.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

std::expected<PassageRevision, JSONError> PassageRevision::fromJSON(JSONElement element) {
    // The explicit `UUID()` keeps the random default from being generated for a record whose
    // identifier comes from storage. The members left out start from their own defaults until the
    // reader fills them.
    PassageRevision revision{.id = UUID()};
    RecordReader reader(element);
    reader.required("id", revision.id);
    reader.required("segmentID", revision.segmentID);
    reader.required("previousText", revision.previousText);
    reader.required("acceptedText", revision.acceptedText);
    reader.required("engine", revision.engine);
    reader.required("changedAt", revision.changedAt);
    return std::move(reader).finish(std::move(revision));
}

void PassageRevision::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "id", id);
    RecordCoding::encodeMember(writer, "segmentID", segmentID);
    RecordCoding::encodeMember(writer, "previousText", previousText);
    RecordCoding::encodeMember(writer, "acceptedText", acceptedText);
    RecordCoding::encodeMember(writer, "engine", engine);
    RecordCoding::encodeMember(writer, "changedAt", changedAt);
    writer.endObject();
}

}  // namespace nolt
