// The watch sender's "state.json": its JSON form and the rules a stored state keeps.
#include "handoff/WatchTransferSender.h"

#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "handoff/HandoffJSONMembers.h"
#include "handoff/TransferDisk.h"

#include <cmath>

namespace nolt {

namespace {

using Kind = WatchTransferFile::Kind;

std::unexpected<HandoffError> invalidSenderState() { return handoffFailure(WatchTransferError::invalidCapture); }

// The file's own validate() runs first, so its error reaches the caller unchanged. A valid file is
// then refused as invalidCapture when it belongs to another capture or sits in the wrong place,
// such as a manifest among the segments.
std::expected<void, HandoffError> checkFile(const WatchTransferFile& file, const UUID& id, Kind kind) {
    if (auto valid = file.validate(); !valid) return valid;
    if (file.captureID != id || file.kind != kind) return invalidSenderState();
    return {};
}

}  // namespace

// Members are written in alphabetical order, and the set and the map iterate sorted, so neither
// the order of acknowledgements nor that of sends affects the text. The segments keep the order of
// their list.
std::expected<std::string, HandoffError> WatchTransferSender::State::encoded() const {
    JSONWriter writer(TransferDisk::kEncodingStyle);
    writer.beginObject();
    writer.key("acknowledged");
    writer.beginArray();
    for (const std::string& name : acknowledged) writer.string(name);
    writer.endArray();
    writer.key("captureID");
    writer.string(captureID.text());
    writer.key("completed");
    writer.boolean(completed);
    writer.key("lastSent");
    writer.beginObject();
    for (const auto& [name, at] : lastSent) {
        writer.key(name);
        writer.number(at.secondsSinceReferenceDate());
    }
    writer.endObject();
    // The key is left out, not written as null, until the capture is sealed; decode() reads it as
    // optional to match.
    if (manifest) {
        writer.key("manifest");
        manifest->write(writer);
    }
    writer.key("schemaVersion");
    writer.integer(schemaVersion);
    writer.key("segments");
    WatchTransferFile::writeList(writer, segments);
    writer.endObject();
    return HandoffJSON::finished(std::move(writer));
}

// Reads the shape only: a state that decodes may still break the rules of check(), which needs the
// expected capture ID and so runs separately.
std::expected<WatchTransferSender::State, HandoffError> WatchTransferSender::State::decode(std::string_view bytes) {
    auto document = JSONDocument::parse(bytes);
    if (!document) return handoffFailure(document.error());
    RecordReader reader(document->root());
    State state;
    reader.required("schemaVersion", state.schemaVersion);
    HandoffJSON::requiredUUID(reader, "captureID", state.captureID);
    HandoffJSON::requiredRecords(reader, "segments", state.segments, WatchTransferFile::read);
    std::vector<std::string> acknowledged;
    reader.required("acknowledged", acknowledged);
    // A name listed twice collapses into one here, so check() never sees repeated
    // acknowledgements.
    state.acknowledged.insert(acknowledged.begin(), acknowledged.end());
    HandoffJSON::optionalRecord(reader, "manifest", state.manifest, WatchTransferFile::read);
    std::map<std::string, Timestamp, std::less<>> lastSent;
    reader.required("lastSent", lastSent);
    state.lastSent.insert(lastSent.begin(), lastSent.end());
    reader.required("completed", state.completed);
    return HandoffJSON::finished(std::move(reader), std::move(state));
}

std::expected<void, HandoffError> WatchTransferSender::State::check(const UUID& id) const {
    if (schemaVersion != 1 || captureID != id) return invalidSenderState();
    // The views point into the names held by `segments`, which stays unchanged while they are in
    // use.
    std::set<std::string_view> names;
    for (const WatchTransferFile& segment : segments) names.insert(segment.name);
    // Repeated names shrink the set: three segments with two distinct names give 2 against 3 and
    // are refused. Exactly 4096 segments still pass.
    if (segments.size() > segmentLimit || names.size() != segments.size()) return invalidSenderState();
    // An acknowledged segment must stay listed in `segments`; dropping its descriptor alone would
    // make the stored state invalid.
    for (const std::string& name : acknowledged) {
        if (!names.contains(name)) return invalidSenderState();
    }
    // Completion needs a sealed manifest, but not the reverse: a manifest with `completed` false
    // is a sealed capture still in transfer.
    if (completed && !manifest) return invalidSenderState();
    for (const WatchTransferFile& segment : segments) {
        if (auto checked = checkFile(segment, id, Kind::segment); !checked) return checked;
    }
    if (manifest) return checkFile(*manifest, id, Kind::manifest);
    return {};
}

}  // namespace nolt
