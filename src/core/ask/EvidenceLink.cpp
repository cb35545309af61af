/*
 * Reads and writes one confirmation link as a JSON object, carrying the members it does not know
 * through unchanged.
 */
#include "core/ask/EvidenceLink.h"

#include "core/json/RecordReader.h"

namespace nolt {

namespace {

// One key list serves both directions, telling the reader and the writer which members are fields
// and which are kept verbatim. A new field needs its key here as well as its lines in fromJSON and
// toJSON, or it would be held both as a field and as a verbatim member.
const KnownKeys& readKeys() {
    static const KnownKeys keys{"claimKey", "segmentID", "confirmedAt", "claimText", "claimKind", "orphanedAt"};
    return keys;
}

}  // namespace

std::expected<EvidenceLink, JSONError> EvidenceLink::fromJSON(JSONElement element) {
    RecordReader reader(element);
    EvidenceLink link;
    reader.required("claimKey", link.claimKey);
    reader.required("segmentID", link.segmentID);
    reader.required("confirmedAt", link.confirmedAt);
    reader.optional("claimText", link.claimText);
    reader.optional("claimKind", link.claimKind);
    reader.optional("orphanedAt", link.orphanedAt);
    reader.unknownFields(readKeys(), link.verbatimMembers);
    return std::move(reader).finish(std::move(link));
}

void EvidenceLink::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeUnknownFields(writer, verbatimMembers, readKeys());
    RecordCoding::encodeMember(writer, "claimKey", claimKey);
    RecordCoding::encodeMember(writer, "segmentID", segmentID);
    RecordCoding::encodeMember(writer, "confirmedAt", confirmedAt);
    RecordCoding::encodeMember(writer, "claimText", claimText);
    RecordCoding::encodeMember(writer, "claimKind", claimKind);
    RecordCoding::encodeMember(writer, "orphanedAt", orphanedAt);
    writer.endObject();
}

}  // namespace nolt
