/*
 * Creates and checks receipts, and converts receipts and receipt requests to and from JSON. make
 * and verify share canonicalMessage and receiptKey, so both compute the code over the same
 * encoding and under the same derived key. A change to the members, their order or the encoding
 * style therefore changes that message, and receipts made earlier no longer verify. A decoded
 * receipt proves nothing until verify has passed; a request carries no code at all.
 */
#include "handoff/CloudHandoffReceipt.h"

#include "core/base/Base64.h"
#include "core/base/HKDF.h"
#include "core/base/HMACSHA256.h"
#include "core/json/JSONDocument.h"
#include "core/json/RecordReader.h"
#include "handoff/HandoffJSONMembers.h"
#include "handoff/TransferDisk.h"

#include <algorithm>
#include <cctype>

namespace nolt {

namespace {

// Only a view: the text must outlive the span, as the local strings in the callers below do.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Each capture gets its own key, so a code made for one capture does not verify for another. The
// letter case of the id matters, because HKDF works on bytes: an id starting with "3F2A" must
// enter as "3f2a" on both ends or the keys differ.
std::vector<std::uint8_t> receiptKey(const HandoffKey& key, const UUID& captureID) {
    std::string info = captureID.text();
    std::transform(info.begin(), info.end(), info.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    return HKDF::sha256(key.data, bytesOf(CloudHandoffReceipt::kReceiptLabel), bytesOf(info), 32);
}

// The receipt's encoding with an empty authentication: the message its code is taken over.
std::expected<std::string, HandoffError> canonicalMessage(CloudHandoffReceipt receipt) {
    // The receipt is a copy, so the caller's code stays intact. The member is not left out of the
    // message: it is encoded as an empty string.
    receipt.authentication.clear();
    return receipt.encoded();
}

std::expected<std::string, HandoffError> finished(JSONWriter& writer) {
    return HandoffJSON::finished(std::move(writer));
}

std::expected<JSONDocument, HandoffError> parsed(std::string_view bytes) {
    auto document = JSONDocument::parse(bytes);
    if (!document) return handoffFailure(document.error());
    return std::move(*document);
}

}  // namespace

bool isDigestText(std::string_view text) {
    // The size test also keeps empty text out, for which all_of alone would be true.
    return text.size() == 64 && std::all_of(text.begin(), text.end(),
                                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::expected<CloudHandoffReceipt, HandoffError> CloudHandoffReceipt::make(const UUID& captureID,
                                                                           const CloudHandoffKey& key,
                                                                           std::string envelopeSHA256,
                                                                           std::string contentSHA256,
                                                                           Timestamp receivedAt) {
    // The values are matched to the fields by position. The two digests are both strings, so
    // swapping them would compile and yield a receipt whose code is valid for the wrong statement.
    CloudHandoffReceipt receipt{1,          captureID, key.id, std::move(envelopeSHA256), std::move(contentSHA256),
                                receivedAt, {}};
    std::expected<std::string, HandoffError> message = canonicalMessage(receipt);
    if (!message) return std::unexpected(message.error());
    const HMACSHA256::Code code = HMACSHA256::code(receiptKey(key.key, captureID), bytesOf(*message));
    receipt.authentication.assign(code.begin(), code.end());
    return receipt;
}

std::expected<void, HandoffError> CloudHandoffReceipt::verify(const CloudHandoffKey& key) const {
    // The caller has to pick the key that keyID names; another one is refused here, before a key
    // is derived or a code computed.
    if (schemaVersion != 1 || key.id != keyID || !isDigestText(envelopeSHA256) || !isDigestText(contentSHA256)) {
        return handoffFailure(CloudHandoffError::invalidReceipt);
    }
    // The message is encoded anew from the fields, not taken from the bytes received. Different
    // spacing or member order in a receipt file therefore does no harm, but each field, receivedAt
    // included, must come through decoding and encoding unchanged.
    std::expected<std::string, HandoffError> message = canonicalMessage(*this);
    if (!message) return std::unexpected(message.error());
    if (!HMACSHA256::verifies(authentication, receiptKey(key.key, captureID), bytesOf(*message))) {
        return handoffFailure(CloudHandoffError::invalidReceipt);
    }
    return {};
}

// Serves both the standalone encoding and a receipt nested in another record, so it writes one
// complete object and leaves finishing the writer to the caller. The keys must stay in sorted
// order, since these bytes are also the authenticated message.
void CloudHandoffReceipt::write(JSONWriter& writer) const {
    writer.beginObject();
    writer.key("authentication");
    writer.string(Base64::encode(authentication));
    writer.key("captureID");
    writer.string(captureID.text());
    writer.key("contentSHA256");
    writer.string(contentSHA256);
    writer.key("envelopeSHA256");
    writer.string(envelopeSHA256);
    writer.key("keyID");
    writer.string(keyID.text());
    writer.key("receivedAt");
    writer.number(receivedAt.secondsSinceReferenceDate());
    writer.key("schemaVersion");
    writer.integer(schemaVersion);
    writer.endObject();
}

std::expected<std::string, HandoffError> CloudHandoffReceipt::encoded() const {
    JSONWriter writer(TransferDisk::kEncodingStyle);
    write(writer);
    return finished(writer);
}

// Members in the order of their keys, so the first failure is the one the encoding meets first.
CloudHandoffReceipt CloudHandoffReceipt::read(RecordReader& reader) {
    // The result may be only partly filled when a member is missing or has the wrong type; whoever
    // owns the reader must check it before using the receipt.
    CloudHandoffReceipt receipt;
    HandoffJSON::requiredBytes(reader, "authentication", receipt.authentication);
    HandoffJSON::requiredUUID(reader, "captureID", receipt.captureID);
    reader.required("contentSHA256", receipt.contentSHA256);
    reader.required("envelopeSHA256", receipt.envelopeSHA256);
    HandoffJSON::requiredUUID(reader, "keyID", receipt.keyID);
    reader.required("receivedAt", receipt.receivedAt);
    reader.required("schemaVersion", receipt.schemaVersion);
    return receipt;
}

std::expected<CloudHandoffReceipt, HandoffError> CloudHandoffReceipt::decode(std::string_view bytes) {
    auto document = parsed(bytes);
    if (!document) return std::unexpected(document.error());
    // Passes the member function read as the callback, so a standalone receipt and a nested one
    // are read by the same code.
    return HandoffJSON::decoded(document->root(), read);
}

CloudReceiptRequest CloudReceiptRequest::make(const UUID& captureID, const UUID& keyID, std::string envelopeSHA256,
                                              Timestamp requestedAt) {
    return CloudReceiptRequest{1, captureID, keyID, std::move(envelopeSHA256), requestedAt};
}

std::expected<std::string, HandoffError> CloudReceiptRequest::encoded() const {
    JSONWriter writer(TransferDisk::kEncodingStyle);
    // The keys are again in sorted order, which here puts requestedAt between keyID and
    // schemaVersion.
    writer.beginObject();
    writer.key("captureID");
    writer.string(captureID.text());
    writer.key("envelopeSHA256");
    writer.string(envelopeSHA256);
    writer.key("keyID");
    writer.string(keyID.text());
    writer.key("requestedAt");
    writer.number(requestedAt.secondsSinceReferenceDate());
    writer.key("schemaVersion");
    writer.integer(schemaVersion);
    writer.endObject();
    return finished(writer);
}

std::expected<CloudReceiptRequest, HandoffError> CloudReceiptRequest::decode(std::string_view bytes) {
    auto document = parsed(bytes);
    if (!document) return std::unexpected(document.error());
    RecordReader reader(document->root());
    CloudReceiptRequest request;
    HandoffJSON::requiredUUID(reader, "captureID", request.captureID);
    reader.required("envelopeSHA256", request.envelopeSHA256);
    HandoffJSON::requiredUUID(reader, "keyID", request.keyID);
    reader.required("requestedAt", request.requestedAt);
    // The version is read but not compared: a request with schemaVersion 2 decodes and keeps the 2
    // for its caller to see.
    reader.required("schemaVersion", request.schemaVersion);
    return HandoffJSON::finished(std::move(reader), std::move(request));
}

}  // namespace nolt
