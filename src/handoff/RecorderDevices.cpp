/*
 * Loads and saves the list of paired recorders as one JSON object. load goes from the file's bytes
 * through decodeDevices to the readers, then checks the rules that span the whole list; save
 * writes the same keys back in sorted order. The list is replaced as a whole, so a change means
 * load, edit the value, save.
 */
#include "handoff/RecorderDevices.h"

#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "core/text/Graphemes.h"
#include "handoff/HandoffJSONMembers.h"
#include "handoff/TransferDisk.h"

#include <algorithm>
#include <set>

namespace nolt {

namespace {

// Counted in graphemes, not bytes, so the cut in make never splits an accented letter or an emoji.
constexpr std::size_t kMaximumNameCharacters = 100;

PairedRecorder readPeer(RecordReader& reader) {
    PairedRecorder peer;
    HandoffJSON::requiredUUID(reader, "id", peer.id);
    HandoffJSON::requiredUUID(reader, "peerID", peer.peerID);
    reader.required("name", peer.name);
    reader.required("pairedAt", peer.pairedAt);
    return peer;
}

RecorderDevices readDevices(RecordReader& reader) {
    RecorderDevices devices;
    reader.required("schemaVersion", devices.schemaVersion);
    HandoffJSON::requiredUUID(reader, "deviceID", devices.deviceID);
    reader.required("enabled", devices.enabled);
    HandoffJSON::requiredRecords(reader, "peers", devices.peers, readPeer);
    return devices;
}

std::expected<RecorderDevices, HandoffError> decodeDevices(std::string_view bytes) {
    auto document = JSONDocument::parse(bytes);
    if (!document) return handoffFailure(document.error());
    return HandoffJSON::decoded(document->root(), readDevices);
}

}  // namespace

// Only this path shortens a name. readPeer fills the fields directly, so loading a list and saving
// it again does not alter the names in it.
PairedRecorder PairedRecorder::make(const UUID& id, const UUID& peerID, std::string_view name, Timestamp pairedAt) {
    return PairedRecorder{id, peerID, std::string(Graphemes::prefix(name, kMaximumNameCharacters)), pairedAt};
}

std::expected<RecorderDevices, HandoffError> RecorderDevices::load(FileSystem& files,
                                                                   const std::filesystem::path& path) {
    // The default value draws a random deviceID, so each load before the first save gives a
    // different one. Save the result before relying on the id.
    if (!files.exists(path)) return RecorderDevices{};
    std::expected<std::string, HandoffError> bytes = TransferDisk::read(files, path, kMaximumFileBytes);
    if (!bytes) return std::unexpected(bytes.error());
    std::expected<RecorderDevices, HandoffError> devices = decodeDevices(*bytes);
    if (!devices) return devices;
    std::set<UUID> ids;
    // insert reports false in second when the id is already in the set, so the search stops at the
    // first repeat. Two entries may share a peerID; only the pair id has to be unique.
    const bool repeated = std::any_of(devices->peers.begin(), devices->peers.end(),
                                      [&](const PairedRecorder& peer) { return !ids.insert(peer.id).second; });
    // Checked after decoding, so a file of another schema version that also lacks a required key
    // fails with the decoding error instead.
    if (devices->schemaVersion != kSchemaVersion || repeated) return handoffFailure(LocalHandoffError::invalidMessage);
    return devices;
}

std::expected<void, HandoffError> RecorderDevices::save(FileSystem& files, const std::filesystem::path& path) const {
    JSONWriter writer(TransferDisk::kEncodingStyle);
    writer.beginObject();
    // Sorted order is kept by hand: "deviceID", "enabled", "peers", "schemaVersion", and inside an
    // entry "pairedAt" before "peerID".
    writer.key("deviceID");
    writer.string(deviceID.text());
    writer.key("enabled");
    writer.boolean(enabled);
    writer.key("peers");
    writer.beginArray();
    for (const PairedRecorder& peer : peers) {
        writer.beginObject();
        writer.key("id");
        writer.string(peer.id.text());
        writer.key("name");
        writer.string(peer.name);
        writer.key("pairedAt");
        writer.number(peer.pairedAt.secondsSinceReferenceDate());
        writer.key("peerID");
        writer.string(peer.peerID.text());
        writer.endObject();
    }
    writer.endArray();
    writer.key("schemaVersion");
    writer.integer(schemaVersion);
    writer.endObject();
    std::expected<std::string, JSONError> bytes = std::move(writer).finish();
    // A failed encoding returns before the disk is touched, so the old file stays.
    if (!bytes) return handoffFailure(bytes.error());
    return TransferDisk::write(files, *bytes, path);
}

}  // namespace nolt
