/*
 * Turns a message into the JSON object of one frame and back. encoded() leaves out members that
 * are not set; decode() reads `version` and `kind` first, since a message cannot be built without
 * its kind, and then the optional members. Both directions use one table of kind names, so a name
 * written by one is found by the other. Errors collect in the reader and come out when it is
 * finished.
 */
#include "handoff/LocalMessage.h"

#include "core/base/Base64.h"
#include "core/json/JSONDocument.h"
#include "core/json/RecordReader.h"
#include "handoff/HandoffJSONMembers.h"
#include "handoff/TransferDisk.h"

#include <algorithm>
#include <array>

namespace nolt {

namespace {

using Kind = LocalMessage::Kind;

// Indexed by the enum's value, so the order must match Kind exactly: "hello" is at index 6, as
// Kind::hello is 6. A new kind needs its name at the same position and a larger array size.
constexpr std::array<std::string_view, 15> kKindNames = {
    "challenge", "authenticate", "authenticated", "pair", "confirm", "paired", "hello",    "missing",
    "segment",   "saved",        "done",          "ack",  "unpair",  "error",  "cloudKey",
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
    // A list that is set but has no names is still written, as an empty array, so the peer can
    // tell it from an absent one.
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
    RecordReader reader(document->root());
    std::int64_t version = 0;
    reader.required("version", version);
    std::string kindText;
    reader.required("kind", kindText);
    const auto* kind = std::find(kKindNames.begin(), kKindNames.end(), kindText);
    // The reader's own error is kept when `version` or `kind` has already failed; only a readable
    // but unknown name is reported as a mismatch.
    if (!reader.failed() && kind == kKindNames.end()) reader.fail(HandoffJSON::mismatch("kind", "a message kind"));
    if (reader.failed()) return HandoffJSON::failure(reader);

    // The failure return above ensures that `kind` points into the table here, so its offset is a
    // valid Kind: "segment" at offset 8 gives Kind::segment.
    LocalMessage message(static_cast<Kind>(kind - kKindNames.begin()));
    // Stored unchecked: a message with version 2 decodes here, and LocalChannel::read() is what
    // refuses it.
    message.version = version;
    HandoffJSON::optionalUUID(reader, "pairID", message.pairID);
    HandoffJSON::optionalUUID(reader, "captureID", message.captureID);
    HandoffJSON::optionalBytes(reader, "data", message.data);
    HandoffJSON::optionalRecord(reader, "pairing", message.pairing, PairingHello::read);
    reader.optional("names", message.names);
    reader.optional("message", message.message);
    HandoffJSON::optionalRecord(reader, "manifest", message.manifest, LocalCaptureManifest::read);
    HandoffJSON::optionalRecord(reader, "receipt", message.receipt, LocalCaptureReceipt::read);
    return HandoffJSON::finished(std::move(reader), std::move(message));
}

}  // namespace nolt
