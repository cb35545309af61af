// The pairing link the computer shows (as text and QR code) and the recorder reads:
// "nolt-recorder://pair?mac=<computer id>&pair=<pair id>&code=<code>&key=<Base64 public key>",
// each value percent-encoded so a "+" of the key never reads back as a space. Readers also take
// the short scheme "nolt-rec". The recorder accepts only the computer hello that carries the
// link's key, so a stranger on the network who guessed the code still cannot pair.
// A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/base/X25519.h"
#include "handoff/HandoffError.h"
#include "handoff/LocalPairing.h"
#include "handoff/PairingHello.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace nolt {

struct PairingLink {
    UUID computerID;
    UUID pairID;
    std::string code;
    X25519::Bytes key;  // the public key of the computer's hello

    // The link of the computer's open invitation.
    static PairingLink of(const LocalPairing& invitation);

    std::string text() const;
    // Nothing unless the scheme is "nolt-recorder" or "nolt-rec", the host "pair", and "mac",
    // "pair", "code" and "key" are all there, with two UUIDs and a 32-byte key. Other query
    // items are ignored; a repeated item is refused.
    static std::optional<PairingLink> read(std::string_view link);

    // The recorder's agreement with the computer's hello: invalidMessage, before any words are
    // shown, when the hello is not from the linked computer or its key is not the link's;
    // otherwise LocalPairing::agreement.
    std::expected<LocalPairing::Key, HandoffError> agree(const LocalPairing& recorder, const PairingHello& computer,
                                                         Timestamp now) const;

    friend bool operator==(const PairingLink&, const PairingLink&) = default;
};

}  // namespace nolt
