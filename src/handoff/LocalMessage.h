// One message of the local handoff protocol, as it travels in a frame: `version` and `kind`
// always, every other member only when present. Encoded in the handoff's form (compact, keys
// sorted, slashes escaped, bytes as padded Base64, UUIDs upper-case). Decoding needs `version`
// as an integer and `kind` as one of the fifteen names; members of the wrong type fail the
// decoding, unknown members are ignored, and nothing else is checked.
// A plain value: any thread.
#pragma once

#include "core/base/UUID.h"
#include "handoff/HandoffError.h"
#include "handoff/LocalCaptureManifest.h"
#include "handoff/PairingHello.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct LocalMessage {
    enum class Kind {
        challenge,
        authenticate,
        authenticated,
        pair,
        confirm,
        paired,
        hello,
        missing,
        segment,
        saved,
        done,
        ack,
        unpair,
        error,
        cloudKey,
    };

    explicit LocalMessage(Kind kind) : kind(kind) {}

    std::int64_t version = 1;
    Kind kind;
    std::optional<UUID> pairID;
    std::optional<UUID> captureID;
    std::optional<std::vector<std::uint8_t>> data;
    std::optional<PairingHello> pairing;
    std::optional<std::vector<std::string>> names;
    std::optional<std::string> message;
    // Nested in their own encodings, so both ends take the same digests over them.
    std::optional<LocalCaptureManifest> manifest;
    std::optional<LocalCaptureReceipt> receipt;

    std::expected<std::string, HandoffError> encoded() const;
    static std::expected<LocalMessage, HandoffError> decode(std::string_view bytes);

    friend bool operator==(const LocalMessage&, const LocalMessage&) = default;
};

// The kind's wire name, which is also its name here ("challenge", ...).
std::string_view text(LocalMessage::Kind kind);

}  // namespace nolt
