#include "handoff/LocalMessage.h"

#include "core/base/Base64.h"
#include "core/json/JSONArray.h"
#include "core/json/JSONDocument.h"
#include "handoff/HandoffJSONMembers.h"
#include "handoff/TransferDisk.h"

#include <algorithm>
#include <array>

namespace nolt {

namespace {

using Kind = LocalMessage::Kind;

constexpr std::array<std::string_view, 15> kKindNames = {
    "challenge", "authenticate", "authenticated", "pair", "confirm", "paired",   "hello", "missing",
    "segment",   "saved",        "done",          "ack",  "unpair",  "error",    "cloudKey",
};

}  // namespace

std::string_view text(LocalMessage::Kind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

std::expected<std::string, HandoffError> LocalMessage::encoded() const {
    JSONWriter writer(TransferDisk::kEncodingStyle);
    writer.beginObject();
    writer.key("version");
    writer.integer(version);
    writer.key("kind");
    writer.string(text(kind));
    if (pairID) {
        writer.key("pairID");
        writer.string(pairID->text());
    }
    if (captureID) {
        writer.key("captureID");
        writer.string(captureID->text());
    }
    if (data) {
        writer.key("data");
        writer.string(Base64::encode(*data));
    }
    if (pairing) {
        writer.key("pairing");
        pairing->write(writer);
    }
    if (names) {
        writer.key("names");
        writer.beginArray();
        for (const std::string& name : *names) writer.string(name);
        writer.endArray();
    }
    if (message) {
        writer.key("message");
        writer.string(*message);
    }
    if (manifest) {
        writer.key("manifest");
        manifest->write(writer);
    }
    if (receipt) {
        writer.key("receipt");
        receipt->write(writer);
    }
    writer.endObject();
    return HandoffJSON::finished(std::move(writer));
}

std::expected<LocalMessage, HandoffError> LocalMessage::decode(std::string_view bytes) {
    auto document = JSONDocument::parse(bytes);
    if (!document) return handoffFailure(document.error());
    auto object = document->root().object();
    if (!object) return handoffFailure(object.error());
    auto version = object->required<std::int64_t>("version");
    if (!version) return handoffFailure(version.error());
    auto kindText = object->required<std::string_view>("kind");
    if (!kindText) return handoffFailure(kindText.error());
    const auto* kind = std::find(kKindNames.begin(), kKindNames.end(), *kindText);
    if (kind == kKindNames.end()) return HandoffJSON::mismatch("kind", "a message kind");

    LocalMessage message(static_cast<Kind>(kind - kKindNames.begin()));
    message.version = *version;
    auto pairID = HandoffJSON::optionalUUID(*object, "pairID");
    if (!pairID) return std::unexpected(pairID.error());
    message.pairID = *pairID;
    auto captureID = HandoffJSON::optionalUUID(*object, "captureID");
    if (!captureID) return std::unexpected(captureID.error());
    message.captureID = *captureID;
    auto data = HandoffJSON::optionalBytes(*object, "data");
    if (!data) return std::unexpected(data.error());
    message.data = std::move(*data);
    auto pairing = object->optional<JSONObject>("pairing");
    if (!pairing) return handoffFailure(pairing.error());
    if (*pairing) {
        auto hello = PairingHello::decode(**pairing);
        if (!hello) return std::unexpected(hello.error());
        message.pairing = std::move(*hello);
    }
    auto names = object->optional<JSONArray>("names");
    if (!names) return handoffFailure(names.error());
    if (*names) {
        message.names.emplace();
        for (const JSONElement element : **names) {
            auto name = element.string();
            if (!name) return HandoffJSON::mismatch("names", "a list of texts");
            message.names->emplace_back(*name);
        }
    }
    auto text = object->optional<std::string_view>("message");
    if (!text) return handoffFailure(text.error());
    if (*text) message.message = std::string(**text);
    auto manifest = object->optional<JSONObject>("manifest");
    if (!manifest) return handoffFailure(manifest.error());
    if (*manifest) {
        auto decoded = LocalCaptureManifest::decode(**manifest);
        if (!decoded) return std::unexpected(decoded.error());
        message.manifest = std::move(*decoded);
    }
    auto receipt = object->optional<JSONObject>("receipt");
    if (!receipt) return handoffFailure(receipt.error());
    if (*receipt) {
        auto decoded = LocalCaptureReceipt::decode(**receipt);
        if (!decoded) return std::unexpected(decoded.error());
        message.receipt = std::move(*decoded);
    }
    return message;
}

}  // namespace nolt
