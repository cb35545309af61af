/*
 * Converts the origin record of an imported meeting between JSON and its struct, with the same
 * keys in both directions.
 */
#include "core/model/ImportProvenance.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

using RecordCoding::encodeMember;

// The field reads return nothing that is checked here; finish yields either the filled record or
// the error. The format version is taken as stored, without a range check, so a caller that
// depends on a certain version must compare it itself.
std::expected<ImportProvenance, JSONError> ImportProvenance::fromJSON(JSONElement element) {
    RecordReader reader(element);
    ImportProvenance provenance;
    reader.required("meetingID", provenance.meetingID);
    reader.required("exportedAt", provenance.exportedAt);
    reader.optional("exportedByDeviceID", provenance.exportedByDeviceID);
    reader.required("importedAt", provenance.importedAt);
    reader.optional("importedByDeviceID", provenance.importedByDeviceID);
    reader.required("bundleFormatVersion", provenance.bundleFormatVersion);
    return std::move(reader).finish(std::move(provenance));
}

void ImportProvenance::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    encodeMember(writer, "meetingID", meetingID);
    encodeMember(writer, "exportedAt", exportedAt);
    encodeMember(writer, "exportedByDeviceID", exportedByDeviceID);
    encodeMember(writer, "importedAt", importedAt);
    encodeMember(writer, "importedByDeviceID", importedByDeviceID);
    encodeMember(writer, "bundleFormatVersion", bundleFormatVersion);
    writer.endObject();
}

}  // namespace nolt
