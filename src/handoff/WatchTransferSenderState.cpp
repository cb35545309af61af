// The watch sender's "state.json": its JSON form and the rules a stored state keeps.
#include "handoff/WatchTransferSender.h"

#include "core/json/JSONArray.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "handoff/HandoffJSONMembers.h"
#include "handoff/TransferDisk.h"

#include <cmath>

namespace nolt {

namespace {

using Kind = WatchTransferFile::Kind;

std::unexpected<HandoffError> invalidSenderState() { return handoffFailure(WatchTransferError::invalidCapture); }

std::expected<void, HandoffError> checkFile(const WatchTransferFile& file, const UUID& id, Kind kind) {
    if (auto valid = file.validate(); !valid) return valid;
    if (file.captureID != id || file.kind != kind) return invalidSenderState();
    return {};
}

}  // namespace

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

std::expected<WatchTransferSender::State, HandoffError> WatchTransferSender::State::decode(std::string_view bytes) {
    auto document = JSONDocument::parse(bytes);
    if (!document) return handoffFailure(document.error());
    auto object = document->root().object();
    if (!object) return handoffFailure(object.error());
    State state;
    auto version = object->required<std::int64_t>("schemaVersion");
    if (!version) return handoffFailure(version.error());
    state.schemaVersion = *version;
    auto id = HandoffJSON::requiredUUID(*object, "captureID");
    if (!id) return std::unexpected(id.error());
    state.captureID = *id;
    auto segments = object->required<JSONArray>("segments");
    if (!segments) return handoffFailure(segments.error());
    auto files = WatchTransferFile::decodeList(*segments, "segments");
    if (!files) return std::unexpected(files.error());
    state.segments = std::move(*files);
    auto acknowledged = object->required<JSONArray>("acknowledged");
    if (!acknowledged) return handoffFailure(acknowledged.error());
    for (const JSONElement element : *acknowledged) {
        auto name = element.string();
        if (!name) return handoffFailure(std::move(name.error()).within("acknowledged"));
        state.acknowledged.emplace(*name);
    }
    auto manifest = object->optional<JSONObject>("manifest");
    if (!manifest) return handoffFailure(manifest.error());
    if (*manifest) {
        auto file = WatchTransferFile::decode(**manifest);
        if (!file) return std::unexpected(file.error());
        state.manifest = std::move(*file);
    }
    auto lastSent = object->required<JSONObject>("lastSent");
    if (!lastSent) return handoffFailure(lastSent.error());
    for (const JSONObject::Member member : *lastSent) {
        auto at = member.value.number();
        if (!at) return handoffFailure(std::move(at.error()).within("lastSent"));
        state.lastSent.emplace(std::string(member.key), Timestamp(*at));
    }
    auto completed = object->required<bool>("completed");
    if (!completed) return handoffFailure(completed.error());
    state.completed = *completed;
    return state;
}

std::expected<void, HandoffError> WatchTransferSender::State::check(const UUID& id) const {
    if (schemaVersion != 1 || captureID != id) return invalidSenderState();
    std::set<std::string_view> names;
    for (const WatchTransferFile& segment : segments) names.insert(segment.name);
    if (segments.size() > segmentLimit || names.size() != segments.size()) return invalidSenderState();
    for (const std::string& name : acknowledged) {
        if (!names.contains(name)) return invalidSenderState();
    }
    if (completed && !manifest) return invalidSenderState();
    for (const WatchTransferFile& segment : segments) {
        if (auto checked = checkFile(segment, id, Kind::segment); !checked) return checked;
    }
    if (manifest) return checkFile(*manifest, id, Kind::manifest);
    return {};
}

}  // namespace nolt
