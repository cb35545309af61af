// The watch receiver's "state.json": its JSON form.
#include "handoff/WatchTransferReceiver.h"

#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "handoff/HandoffJSONMembers.h"
#include "handoff/TransferDisk.h"

namespace nolt {

// An absent manifest or manifestFile is left out instead of being written as null. A capture with
// two segments and no manifest yet thus has just captureID, completed, schemaVersion and segments.
std::expected<std::string, HandoffError> WatchTransferReceiver::State::encoded() const {
    JSONWriter writer(TransferDisk::kEncodingStyle);
    writer.beginObject();
    writer.key("captureID");
    writer.string(captureID.text());
    writer.key("completed");
    writer.boolean(completed);
    if (manifest) {
        writer.key("manifest");
        manifest->write(writer);
    }
    if (manifestFile) {
        writer.key("manifestFile");
        manifestFile->write(writer);
    }
    writer.key("schemaVersion");
    writer.integer(schemaVersion);
    writer.key("segments");
    WatchTransferFile::writeList(writer, segments);
    writer.endObject();
    return HandoffJSON::finished(std::move(writer));
}

// Accepts whatever has the right form. It does not check that the schema version is 1, that the id
// is the one asked for, or that manifest and manifestFile occur together; receive() checks the
// first two after loading.
std::expected<WatchTransferReceiver::State, HandoffError> WatchTransferReceiver::State::decode(std::string_view bytes) {
    auto document = JSONDocument::parse(bytes);
    if (!document) return handoffFailure(document.error());
    RecordReader reader(document->root());
    State state;
    reader.required("schemaVersion", state.schemaVersion);
    HandoffJSON::requiredUUID(reader, "captureID", state.captureID);
    HandoffJSON::requiredRecords(reader, "segments", state.segments, WatchTransferFile::read);
    HandoffJSON::optionalRecord(reader, "manifestFile", state.manifestFile, WatchTransferFile::read);
    HandoffJSON::optionalRecord(reader, "manifest", state.manifest, WatchTransferManifest::read);
    reader.required("completed", state.completed);
    // Failures from the reads above are held in the reader and surface here, so a partly filled
    // state is not returned as a success.
    return HandoffJSON::finished(std::move(reader), std::move(state));
}

}  // namespace nolt
