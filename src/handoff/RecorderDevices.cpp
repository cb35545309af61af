#include "handoff/RecorderDevices.h"

#include "core/json/JSONArray.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "core/text/Graphemes.h"
#include "handoff/HandoffJSONMembers.h"
#include "handoff/TransferDisk.h"

#include <algorithm>
#include <set>

namespace nolt {

namespace {

constexpr std::size_t kMaximumNameCharacters = 100;

std::expected<PairedRecorder, HandoffError> decodePeer(const JSONObject& object) {
    auto id = HandoffJSON::requiredUUID(object, "id");
    if (!id) return std::unexpected(id.error());
    auto peerID = HandoffJSON::requiredUUID(object, "peerID");
    if (!peerID) return std::unexpected(peerID.error());
    auto name = object.required<std::string_view>("name");
    if (!name) return handoffFailure(name.error());
    auto pairedAt = object.required<double>("pairedAt");
    if (!pairedAt) return handoffFailure(pairedAt.error());
    return PairedRecorder{*id, *peerID, std::string(*name), Timestamp(*pairedAt)};
}

std::expected<RecorderDevices, HandoffError> decodeDevices(std::string_view bytes) {
    auto document = JSONDocument::parse(bytes);
    if (!document) return handoffFailure(document.error());
    auto object = document->root().object();
    if (!object) return handoffFailure(object.error());
    auto version = object->required<std::int64_t>("schemaVersion");
    if (!version) return handoffFailure(version.error());
    auto deviceID = HandoffJSON::requiredUUID(*object, "deviceID");
    if (!deviceID) return std::unexpected(deviceID.error());
    auto enabled = object->required<bool>("enabled");
    if (!enabled) return handoffFailure(enabled.error());
    auto list = object->required<JSONArray>("peers");
    if (!list) return handoffFailure(list.error());
    RecorderDevices devices{*version, *deviceID, *enabled, {}};
    std::size_t index = 0;
    for (const JSONElement element : *list) {
        auto entry = element.object();
        if (!entry) return handoffFailure(std::move(entry.error()).within(index).within("peers"));
        auto peer = decodePeer(*entry);
        if (!peer) {
            if (auto* json = std::get_if<JSONError>(&peer.error())) {
                return handoffFailure(std::move(*json).within(index).within("peers"));
            }
            return std::unexpected(peer.error());
        }
        devices.peers.push_back(std::move(*peer));
        ++index;
    }
    return devices;
}

}  // namespace

PairedRecorder PairedRecorder::make(const UUID& id, const UUID& peerID, std::string_view name, Timestamp pairedAt) {
    return PairedRecorder{id, peerID, std::string(Graphemes::prefix(name, kMaximumNameCharacters)), pairedAt};
}

std::expected<RecorderDevices, HandoffError> RecorderDevices::load(FileSystem& files, const std::filesystem::path& path) {
    if (!files.exists(path)) return RecorderDevices{};
    std::expected<std::string, HandoffError> bytes = TransferDisk::read(files, path, kMaximumFileBytes);
    if (!bytes) return std::unexpected(bytes.error());
    std::expected<RecorderDevices, HandoffError> devices = decodeDevices(*bytes);
    if (!devices) return devices;
    std::set<UUID> ids;
    const bool repeated = std::any_of(devices->peers.begin(), devices->peers.end(),
                                      [&](const PairedRecorder& peer) { return !ids.insert(peer.id).second; });
    if (devices->schemaVersion != kSchemaVersion || repeated) return handoffFailure(LocalHandoffError::invalidMessage);
    return devices;
}

std::expected<void, HandoffError> RecorderDevices::save(FileSystem& files, const std::filesystem::path& path) const {
    JSONWriter writer(TransferDisk::kEncodingStyle);
    writer.beginObject();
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
    if (!bytes) return handoffFailure(bytes.error());
    return TransferDisk::write(files, *bytes, path);
}

}  // namespace nolt
