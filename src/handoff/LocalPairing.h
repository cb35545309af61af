// One side's state for one pairing, and the derivations both sides share. The computer makes a
// pairing per invitation (fresh pair id, drawn code, 120 seconds to live); the recorder makes
// one from the pairing link's pair id and code. Both derive the bootstrap key (the pre-shared
// key of the first TLS connection) from the code, exchange hellos with fresh X25519 keys, agree
// the pair key bound to both hellos, show the same four confirmation words, and prove to each
// other over the computer's challenge that they hold the key.
// Immutable after creation; any thread. The private key is never stored or sent.
#pragma once

#include "core/base/HMACSHA256.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/base/X25519.h"
#include "handoff/HandoffError.h"
#include "handoff/PairingHello.h"

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nolt {

class LocalPairing {
public:
    using Key = std::array<std::uint8_t, 32>;

    static constexpr double kLifetimeSeconds = 120;
    static constexpr std::size_t kConfirmationWordCount = 4;
    // The HKDF info of the bootstrap key (19 bytes).
    static constexpr std::string_view kTLSLabel = "nolt-handoff-pair-1";
    // Appended to the challenge for the recorder's `confirm` proof (13 bytes) and the
    // computer's `paired` proof (11 bytes), so neither proof can stand for the other.
    static constexpr std::string_view kRecorderConfirmationLabel = "nolt-recorder";
    static constexpr std::string_view kComputerConfirmationLabel = "nolt-paired";
    // The 64 confirmation words, separated by single spaces: short, distinct and easy to tell
    // apart when read aloud from two screens. Both ends must hold the same list.
    static constexpr std::string_view kWordList =
        "acorn amber anchor apple arrow badge bamboo beach berry blade bloom brick cabin candle canyon cedar "
        "chalk cliff cloud comet coral crane daisy delta dune eagle ember fern flint forest frost garden "
        "grape harbor hazel island ivory jade kettle lantern lemon lily maple marble meadow mint moss nectar "
        "ocean olive orbit otter pebble pepper pine planet quartz raven river saddle salmon spruce stone tulip";

    // A fresh X25519 key; the given code unchanged, or one drawn without bias when none is given.
    LocalPairing(const UUID& deviceID, std::string name, const UUID& pairID, std::optional<std::string> code,
                 Timestamp now);

    const UUID& pairID() const { return pairID_; }
    const UUID& deviceID() const { return deviceID_; }
    const std::string& name() const { return name_; }
    const std::string& code() const { return code_; }
    Timestamp expiresAt() const { return expiresAt_; }

    // This side's hello: its ids, the first 100 characters of its name and its public key.
    PairingHello hello() const;
    Key bootstrapKey() const { return bootstrapKey(code_, pairID_); }
    // HKDF-SHA256 of the code's bytes, salted with the pair id's text, under kTLSLabel.
    static Key bootstrapKey(std::string_view code, const UUID& pairID);

    // The pair key agreed with the peer's hello. At or after expiresAt: invitationExpired
    // (checked first); a hello for another pairing, from this very device, with a key that is
    // not 32 bytes or without a name: invalidMessage; a key of small order: invalidMessage.
    std::expected<Key, HandoffError> agreement(const PairingHello& peer, Timestamp now) const;

    // The bytes the pair key is bound to: the two hellos, ordered by their device ids' text,
    // as one compact JSON array in the handoff's encoding.
    static std::expected<std::string, HandoffError> transcript(const PairingHello& one, const PairingHello& other);

    // Four of the 64 words, chosen by the low six bits of the first four bytes of the SHA-256
    // of `key`, joined by single spaces.
    static std::string confirmationWords(std::span<const std::uint8_t> key);

    // HMAC-SHA256 under `key` of the challenge followed by the pair id's text; verifies
    // compares in constant time and is false for a proof of another length.
    static HMACSHA256::Code proof(std::span<const std::uint8_t> key, std::span<const std::uint8_t> challenge,
                                  const UUID& pairID);
    static bool verifies(std::span<const std::uint8_t> proof, std::span<const std::uint8_t> key,
                         std::span<const std::uint8_t> challenge, const UUID& pairID);

private:
    X25519 privateKey_;
    UUID pairID_;
    UUID deviceID_;
    std::string name_;
    std::string code_;
    Timestamp expiresAt_;
};

}  // namespace nolt
