/*
 * Turns a pairing's secrets into the values both sides must reach independently. The constructor
 * fixes the X25519 key pair, code and expiry; hello() publishes the public half, and agreement()
 * checks the peer's hello before mixing the shared secret and both hellos into the pair key. The
 * static functions need no pairing object: they work from a code, a key or two hellos passed in.
 */
#include "handoff/LocalPairing.h"

#include "core/base/HKDF.h"
#include "handoff/HandoffJSONMembers.h"
#include "core/base/SHA256.h"
#include "core/base/SixDigitCode.h"
#include "handoff/TransferDisk.h"

#include <algorithm>

namespace nolt {

namespace {

// Borrows the text without copying it. Passing a temporary such as `pairID.text()` works because
// it lives until the end of the full expression that uses the span; a stored span would dangle.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Copies 32 bytes without checking, so `bytes` must hold at least that many; both callers ask HKDF
// for exactly 32.
LocalPairing::Key keyFrom(const std::vector<std::uint8_t>& bytes) {
    LocalPairing::Key key{};
    std::copy_n(bytes.begin(), key.size(), key.begin());
    return key;
}

// No separator is needed between the parts: the id's text always has 36 characters, so a 32-byte
// challenge gives 68 bytes that split one way only.
std::vector<std::uint8_t> provenMessage(std::span<const std::uint8_t> challenge, const UUID& pairID) {
    std::vector<std::uint8_t> message(challenge.begin(), challenge.end());
    const std::string id = pairID.text();
    message.insert(message.end(), id.begin(), id.end());
    return message;
}

}  // namespace

LocalPairing::LocalPairing(const UUID& deviceID, std::string name, const UUID& pairID, std::optional<std::string> code,
                           Timestamp now)
    : privateKey_(X25519::generate()), pairID_(pairID), deviceID_(deviceID), name_(std::move(name)),
      code_(code ? std::move(*code) : SixDigitCode::draw()),
      expiresAt_(now.secondsSinceReferenceDate() + kLifetimeSeconds) {}

PairingHello LocalPairing::hello() const {
    const X25519::Bytes publicKey = privateKey_.publicKey();
    return PairingHello::make(pairID_, deviceID_, name_, {publicKey.begin(), publicKey.end()});
}

LocalPairing::Key LocalPairing::bootstrapKey(std::string_view code, const UUID& pairID) {
    return keyFrom(HKDF::sha256(bytesOf(code), bytesOf(pairID.text()), bytesOf(kTLSLabel), 32));
}

std::expected<LocalPairing::Key, HandoffError> LocalPairing::agreement(const PairingHello& peer, Timestamp now) const {
    // A pairing made at second 1000 still agrees at 1119 and is refused from 1120 on.
    if (!(now < expiresAt_)) return handoffFailure(LocalHandoffError::invitationExpired);
    // Refusing our own device id also keeps the transcript order well defined: with equal ids each
    // side would put its own hello first and derive a different key.
    if (peer.pairID != pairID_ || peer.deviceID == deviceID_ || peer.publicKey.size() != X25519::kKeySize ||
        peer.name.empty()) {
        return handoffFailure(LocalHandoffError::invalidMessage);
    }
    std::expected<X25519::Bytes, X25519::Error> shared = privateKey_.sharedSecret(peer.publicKey);
    // A key of small order would give a secret anyone knows: the hello is not one to trust.
    if (!shared) return handoffFailure(LocalHandoffError::invalidMessage);
    // Our hello is rebuilt, not remembered, which works because it depends only on fields that
    // never change. The peer's goes in as received; altering a name on the way would leave the two
    // sides with different keys.
    std::expected<std::string, HandoffError> bound = transcript(hello(), peer);
    if (!bound) return std::unexpected(bound.error());
    return keyFrom(HKDF::sha256(*shared, bytesOf(pairID_.text()), bytesOf(*bound), 32));
}

std::expected<std::string, HandoffError> LocalPairing::transcript(const PairingHello& one, const PairingHello& other) {
    // Ordering by id rather than by role lets both ends write the same bytes: the id starting "1A"
    // precedes the one starting "9C" whichever side calls.
    const bool oneFirst = one.deviceID.text() <= other.deviceID.text();
    JSONWriter writer(TransferDisk::kEncodingStyle);
    writer.beginArray();
    (oneFirst ? one : other).write(writer);
    (oneFirst ? other : one).write(writer);
    writer.endArray();
    return HandoffJSON::finished(std::move(writer));
}

std::string LocalPairing::confirmationWords(std::span<const std::uint8_t> key) {
    std::array<std::string_view, 64> words{};
    std::size_t count = 0;
    // "acorn" ends at the space at 5, so the next word starts at 6. No space follows the last
    // word, hence the min with the list's size. The list must hold at least 64 words, or substr
    // would throw.
    for (std::size_t start = 0; count < words.size();) {
        const std::size_t end = std::min(kWordList.find(' ', start), kWordList.size());
        words[count++] = kWordList.substr(start, end - start);
        start = end + 1;
    }
    const SHA256::Digest digest =
        SHA256::digest(std::string_view(reinterpret_cast<const char*>(key.data()), key.size()));
    std::string out;
    for (std::size_t at = 0; at < kConfirmationWordCount; ++at) {
        if (at > 0) out.push_back(' ');
        // 256 is a multiple of 64, so the mask favours no word: byte 197 gives 5, "badge". The
        // same word may appear twice.
        out.append(words[digest[at] & 63]);
    }
    return out;
}

HMACSHA256::Code LocalPairing::proof(std::span<const std::uint8_t> key, std::span<const std::uint8_t> challenge,
                                     const UUID& pairID) {
    return HMACSHA256::code(key, provenMessage(challenge, pairID));
}

bool LocalPairing::verifies(std::span<const std::uint8_t> proof, std::span<const std::uint8_t> key,
                            std::span<const std::uint8_t> challenge, const UUID& pairID) {
    return HMACSHA256::verifies(proof, key, provenMessage(challenge, pairID));
}

}  // namespace nolt
