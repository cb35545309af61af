#include "handoff/WatchTransferReceipt.h"

#include "core/json/JSONDocument.h"
#include "handoff/HandoffJSONMembers.h"
#include "core/json/JSONWriter.h"
#include "handoff/TransferDisk.h"

namespace nolt {

WatchTransferReceipt WatchTransferReceipt::make(WatchTransferFile file, std::optional<std::string> completedManifestSHA256) {
    return WatchTransferReceipt{1, std::move(file), std::move(completedManifestSHA256)};
}

std::expected<std::string, HandoffError> WatchTransferReceipt::encoded() const {
    JSONWriter writer(TransferDisk::kEncodingStyle);
    writer.beginObject();
    if (completedManifestSHA256) {
        writer.key("completedManifestSHA256");
        writer.string(*completedManifestSHA256);
    }
    writer.key("file");
    file.write(writer);
    writer.key("schemaVersion");
    writer.integer(schemaVersion);
    writer.endObject();
    return HandoffJSON::finished(std::move(writer));
}

std::expected<WatchTransferReceipt, HandoffError> WatchTransferReceipt::decode(std::string_view bytes) {
    auto document = JSONDocument::parse(bytes);
    if (!document) return handoffFailure(document.error());
    auto object = document->root().object();
    if (!object) return handoffFailure(object.error());
    auto version = object->required<std::int64_t>("schemaVersion");
    if (!version) return handoffFailure(version.error());
    auto fileObject = object->required<JSONObject>("file");
    if (!fileObject) return handoffFailure(fileObject.error());
    auto file = WatchTransferFile::decode(*fileObject);
    if (!file) return std::unexpected(file.error());
    auto digest = object->optional<std::string_view>("completedManifestSHA256");
    if (!digest) return handoffFailure(digest.error());
    WatchTransferReceipt receipt{*version, std::move(*file), std::nullopt};
    if (*digest) receipt.completedManifestSHA256 = std::string(**digest);
    return receipt;
}

}  // namespace nolt
