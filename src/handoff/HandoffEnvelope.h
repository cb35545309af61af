// The sealed file in which a recorder puts a capture archive into the synced folder's inbox:
//   4 bytes  header length L, big-endian, 1 to 65,536
//   L bytes  header: compact JSON, keys sorted, slashes plain
//   P bytes  AES-256-GCM ciphertext of the archive under a fresh content key
//   16 bytes its tag; the associated data is the header exactly as stored
// The content key travels in the header wrapped (AES-256-GCM, nonce ‖ ciphertext ‖ tag) under
// HKDF-SHA256(the handoff key, salt kHKDFSalt, info the capture id in lower case), which binds
// the capture id to the key. Pure functions over bytes: any thread.
#pragma once

#include "core/base/UUID.h"
#include "core/files/WritableFile.h"
#include "handoff/HandoffError.h"

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

// The 32-byte key both devices share; the key material of every cloud derivation.
struct HandoffKey {
    static constexpr std::size_t byteCount = 32;
    std::array<std::uint8_t, byteCount> data{};

    static HandoffKey generate();
    // HandoffEnvelopeError::invalidKeyLength with the length when it is not 32 bytes.
    static std::expected<HandoffKey, HandoffError> fromBytes(std::span<const std::uint8_t> bytes);

    friend bool operator==(const HandoffKey&, const HandoffKey&) = default;
};

struct HandoffEnvelopeHeader {
    std::int64_t version = 1;
    UUID captureId;
    std::optional<UUID> keyID;
    std::vector<std::uint8_t> wrappedKey;
    std::vector<std::uint8_t> nonce;
    std::int64_t plaintextSize = 0;
    std::int64_t ciphertextSize = 0;

    friend bool operator==(const HandoffEnvelopeHeader&, const HandoffEnvelopeHeader&) = default;
};

namespace HandoffEnvelope {

inline constexpr std::int64_t version = 1;
inline constexpr std::string_view fileExtension = "noltenc";
inline constexpr std::string_view ackFileExtension = "ack";
inline constexpr std::string_view receiptRequestFileExtension = "ackrequest";
inline constexpr std::string_view kHKDFSalt = "nolt.envelope.1";
inline constexpr std::int64_t maximumHeaderBytes = 65'536;

struct Opened {
    UUID captureId;
    std::string plaintext;
    friend bool operator==(const Opened&, const Opened&) = default;
};

// A plaintext over CloudHandoff::maximumArchiveBytes is CloudHandoffError::tooLarge before any
// cryptography runs. The envelope is built in one buffer of its final size.
std::expected<std::string, HandoffError> seal(std::string_view plaintext, const UUID& captureId, const HandoffKey& key,
                                              const std::optional<UUID>& keyID);

// The checks in their fixed order (framing, version, sizes, unwrap, authentication); the
// first one broken is the HandoffEnvelopeError. The key id is not compared with anything.
std::expected<Opened, HandoffError> open(std::string_view envelope, const HandoffKey& key);

// open, appending the plaintext to `out` piece by piece, so an archive is never held in memory
// beside its envelope. `out` holds unauthenticated bytes until this succeeds: on any failure
// the caller must discard the file. A write failure passes through. Returns the capture id.
std::expected<UUID, HandoffError> openInto(std::string_view envelope, const HandoffKey& key, WritableFile& out);

// The header, checked only as far as the framing: to learn the capture and key ids first.
std::expected<HandoffEnvelopeHeader, HandoffError> header(std::string_view envelope);

// "<UUID upper case>.noltenc", ".ack", ".ackrequest": a capture's names in the inbox.
std::string fileName(const UUID& captureId);
std::string ackFileName(const UUID& captureId);
std::string receiptRequestFileName(const UUID& captureId);

}  // namespace HandoffEnvelope
}  // namespace nolt
