/*
 * Reads and writes one revision as a JSON object. readKeys() serves both directions, so the
 * members kept aside on reading and those written back are told apart by the same list.
 */
#include "core/transcript/PassageRevision.h"

#include "core/json/RecordReader.h"

namespace nolt {

namespace {

const KnownKeys& readKeys() {
    static const KnownKeys keys{"segmentID", "changedAt"};
    return keys;
}

}  // namespace

std::expected<PassageRevision, JSONError> PassageRevision::fromJSON(JSONElement element) {
    RecordReader reader(element);
    PassageRevision revision;
    reader.required("segmentID", revision.segmentID);
    reader.required("changedAt", revision.changedAt);
    reader.unknownFields(readKeys(), revision.verbatimMembers);
    return std::move(reader).finish(std::move(revision));
}

void PassageRevision::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    // The verbatim members go out ahead of the two fields, so a rewrite can change member order.
    RecordCoding::encodeUnknownFields(writer, verbatimMembers, readKeys());
    RecordCoding::encodeMember(writer, "segmentID", segmentID);
    RecordCoding::encodeMember(writer, "changedAt", changedAt);
    writer.endObject();
}

}  // namespace nolt
