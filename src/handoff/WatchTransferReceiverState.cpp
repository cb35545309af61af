// The watch receiver's "state.json": its JSON form.
#include "handoff/WatchTransferReceiver.h"

#include "core/json/JSONArray.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "handoff/HandoffJSONMembers.h"
#include "handoff/TransferDisk.h"

namespace nolt {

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

std::expected<WatchTransferReceiver::State, HandoffError> WatchTransferReceiver::State::decode(std::string_view bytes) {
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
    auto manifestFile = object->optional<JSONObject>("manifestFile");
    if (!manifestFile) return handoffFailure(manifestFile.error());
    if (*manifestFile) {
        auto file = WatchTransferFile::decode(**manifestFile);
        if (!file) return std::unexpected(file.error());
        state.manifestFile = std::move(*file);
    }
    auto manifest = object->optional<JSONObject>("manifest");
    if (!manifest) return handoffFailure(manifest.error());
    if (*manifest) {
        auto decoded = WatchTransferManifest::decode(**manifest);
        if (!decoded) return std::unexpected(decoded.error());
        state.manifest = std::move(*decoded);
    }
    auto completed = object->required<bool>("completed");
    if (!completed) return handoffFailure(completed.error());
    state.completed = *completed;
    return state;
}

}  // namespace nolt
