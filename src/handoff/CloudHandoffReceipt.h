// The small records of the cloud handoff that both ends read:
// - CloudHandoffKey: a handoff key with the id that envelopes, receipts and requests name;
// - CloudHandoffReceipt: this computer's proof that it imported a capture durably, an
//   HMAC-SHA256 over the receipt's own encoding with `authentication` empty, under
//   HKDF-SHA256(the key, kReceiptLabel, the capture id in lower case);
// - CloudReceiptRequest: a recorder's request for the receipt of an envelope that left the
//   inbox without one arriving.
// Encoded as the handoff's records are (compact, keys sorted, slashes escaped, dates as
// seconds since 2001). Decoding checks types only; verify() checks a receipt. Plain values.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordReader.h"
#include "handoff/HandoffEnvelope.h"
#include "handoff/HandoffError.h"

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct CloudHandoffKey {
    UUID id;
    HandoffKey key;
    friend bool operator==(const CloudHandoffKey&, const CloudHandoffKey&) = default;
};

struct CloudHandoffReceipt {
    static constexpr std::string_view kReceiptLabel = "nolt.cloud.receipt.v1";

    std::int64_t schemaVersion = 1;
    UUID captureID;
    UUID keyID;
    std::string envelopeSHA256;
    std::string contentSHA256;
    Timestamp receivedAt;
    std::vector<std::uint8_t> authentication;

    // The authenticated receipt; fails only when the encoding does.
    static std::expected<CloudHandoffReceipt, HandoffError> make(const UUID& captureID, const CloudHandoffKey& key,
                                                                 std::string envelopeSHA256, std::string contentSHA256,
                                                                 Timestamp receivedAt);

    // Version 1, the key's id, both digests as 64 lower-case hexadecimal digits, then the code
    // compared in constant time: CloudHandoffError::invalidReceipt at the first that fails.
    // The capture and the digests are the caller's to compare with what it expects.
    std::expected<void, HandoffError> verify(const CloudHandoffKey& key) const;

    std::expected<std::string, HandoffError> encoded() const;
    static std::expected<CloudHandoffReceipt, HandoffError> decode(std::string_view bytes);
    // As a member of a record that holds a receipt.
    void write(JSONWriter& writer) const;
    // The receipt `reader` reads; the reader holds the failure, if any.
    static CloudHandoffReceipt read(RecordReader& reader);

    friend bool operator==(const CloudHandoffReceipt&, const CloudHandoffReceipt&) = default;
};

struct CloudReceiptRequest {
    std::int64_t schemaVersion = 1;
    UUID captureID;
    UUID keyID;
    std::string envelopeSHA256;
    Timestamp requestedAt;

    static CloudReceiptRequest make(const UUID& captureID, const UUID& keyID, std::string envelopeSHA256,
                                    Timestamp requestedAt);

    std::expected<std::string, HandoffError> encoded() const;
    static std::expected<CloudReceiptRequest, HandoffError> decode(std::string_view bytes);

    friend bool operator==(const CloudReceiptRequest&, const CloudReceiptRequest&) = default;
};

// 64 lower-case hexadecimal digits, nothing else.
bool isDigestText(std::string_view text);

}  // namespace nolt
