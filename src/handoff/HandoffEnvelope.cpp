/*
 * Seals an archive under a fresh content key, wraps that key under one derived from the shared
 * handoff key and the capture id, and lays out length, header, ciphertext and tag in one buffer.
 * Opening reverses this: split frames the bytes, and openWith checks the header, unwraps the
 * content key and decrypts in pieces to a sink, which is a string for open and a file for
 * openInto. The stored header bytes are the associated data on both sides, so they have to be used
 * exactly as written. The tag is checked last, so the pieces given to a sink count for nothing
 * until openWith succeeds.
 */
#include "handoff/HandoffEnvelope.h"

#include "core/base/AESGCM.h"
#include "core/base/Base64.h"
#include "core/base/HKDF.h"
#include "core/base/SecureRandom.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "handoff/CloudHandoff.h"
#include "handoff/HandoffJSONMembers.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>
#include <functional>

namespace nolt {

namespace {

using Error = HandoffEnvelopeError;

// Decrypted in pieces of this size, so opening into a file holds one piece beside the envelope.
constexpr std::size_t kPieceBytes = 4 * 1024 * 1024;

// A view without a copy: the text has to outlive the span.
std::span<const std::uint8_t> textBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The id is put in lower case because text() gives upper case and both sides must derive from
// identical bytes. A header that names another capture id leads to another wrapping key, so the
// unwrap fails as wrongKey.
AESGCM::Key wrappingKey(const HandoffKey& key, const UUID& captureId) {
    std::string info = captureId.text();
    std::transform(info.begin(), info.end(), info.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    const std::vector<std::uint8_t> derived =
        HKDF::sha256(key.data, textBytes(HandoffEnvelope::kHKDFSalt), textBytes(info), AESGCM::kKeySize);
    AESGCM::Key out{};
    std::copy(derived.begin(), derived.end(), out.begin());
    return out;
}

template <std::size_t N>
std::array<std::uint8_t, N> randomBytes() {
    std::array<std::uint8_t, N> bytes{};
    SecureRandom::fill(bytes);
    return bytes;
}

// An absent keyID is left out rather than written as null. The result serves both as the stored
// header and as associated data, so seal encodes it once and uses the same bytes for both.
std::expected<std::string, HandoffError> encodeHeader(const HandoffEnvelopeHeader& header) {
    JSONWriter writer(JSONStyle::compactSortedPlainSlashes);
    writer.beginObject();
    writer.key("captureId");
    writer.string(header.captureId.text());
    writer.key("ciphertextSize");
    writer.integer(header.ciphertextSize);
    if (header.keyID) {
        writer.key("keyID");
        writer.string(header.keyID->text());
    }
    writer.key("nonce");
    writer.string(Base64::encode(header.nonce));
    writer.key("plaintextSize");
    writer.integer(header.plaintextSize);
    writer.key("version");
    writer.integer(header.version);
    writer.key("wrappedKey");
    writer.string(Base64::encode(header.wrappedKey));
    writer.endObject();
    return HandoffJSON::finished(std::move(writer));
}

// Bad JSON and a missing or mistyped member all end as nothing, which split reports as "header
// json". Byte lengths, sizes and the version are left for openWith to check.
std::optional<HandoffEnvelopeHeader> decodeHeader(std::string_view bytes) {
    auto document = JSONDocument::parse(bytes);
    if (!document) return std::nullopt;
    RecordReader reader(document->root());
    HandoffEnvelopeHeader header;
    reader.required("version", header.version);
    HandoffJSON::requiredUUID(reader, "captureId", header.captureId);
    HandoffJSON::optionalUUID(reader, "keyID", header.keyID);
    HandoffJSON::requiredBytes(reader, "wrappedKey", header.wrappedKey);
    HandoffJSON::requiredBytes(reader, "nonce", header.nonce);
    reader.required("plaintextSize", header.plaintextSize);
    reader.required("ciphertextSize", header.ciphertextSize);
    if (reader.failed()) return std::nullopt;
    return header;
}

// The two views point into the envelope given to split, so that buffer must outlive the Parts;
// only the header owns its data.
struct Parts {
    HandoffEnvelopeHeader header;
    std::string_view headerBytes;
    std::string_view body;
};

std::expected<Parts, HandoffError> split(std::string_view envelope) {
    if (envelope.size() < 4) return handoffFailure(Error::malformed("too short"));
    const auto* raw = reinterpret_cast<const unsigned char*>(envelope.data());
    // The bytes are read as unsigned and widened before shifting, so a value of 0x80 or more is
    // not sign-extended. For example, 00 00 01 2C gives 256 + 44 = 300.
    const std::uint64_t length = (std::uint64_t{raw[0]} << 24) | (std::uint64_t{raw[1]} << 16) |
                                 (std::uint64_t{raw[2]} << 8) | std::uint64_t{raw[3]};
    // The shortest valid body is a lone tag, that of an empty archive: a 300-byte header needs at
    // least 4 + 300 + 16 = 320 bytes.
    if (length == 0 || length > static_cast<std::uint64_t>(HandoffEnvelope::maximumHeaderBytes) ||
        envelope.size() < 4 + length + AESGCM::kTagSize) {
        return handoffFailure(Error::malformed("header length"));
    }
    const std::string_view headerBytes = envelope.substr(4, length);
    std::optional<HandoffEnvelopeHeader> header = decodeHeader(headerBytes);
    if (!header) return handoffFailure(Error::malformed("header json"));
    return Parts{std::move(*header), headerBytes, envelope.substr(4 + length)};
}

// Checks and unwraps; calls `sink` with each decrypted piece. The pieces are authentic only once
// this returns success.
std::expected<UUID, HandoffError> openWith(
    std::string_view envelope, const HandoffKey& key,
    const std::function<std::expected<void, HandoffError>(std::span<const std::uint8_t>)>& sink) {
    std::expected<Parts, HandoffError> parts = split(envelope);
    if (!parts) return std::unexpected(parts.error());
    const HandoffEnvelopeHeader& header = parts->header;
    // Checked before the sizes, so an envelope of another version is reported as such even when
    // its sizes would also be refused.
    if (header.version != HandoffEnvelope::version) return handoffFailure(Error::unsupportedVersion(header.version));
    // A negative plaintextSize becomes a huge unsigned value and fails the maximum. That test also
    // has to come before the addition at the end, which then cannot overflow. A 100-byte archive
    // needs a ciphertextSize of 116 and a body of 116 bytes.
    if (header.nonce.size() != AESGCM::kNonceSize ||
        static_cast<std::uint64_t>(header.plaintextSize) >
            static_cast<std::uint64_t>(CloudHandoff::maximumArchiveBytes) ||
        parts->body.size() != static_cast<std::uint64_t>(header.ciphertextSize) ||
        header.plaintextSize + static_cast<std::int64_t>(AESGCM::kTagSize) != header.ciphertextSize) {
        return handoffFailure(Error::malformed("sizes"));
    }

    const std::vector<std::uint8_t>& wrapped = header.wrappedKey;
    // The subtraction that sizes the wrapped ciphertext below relies on this minimum; without it
    // the unsigned result would wrap around. Too short a value counts as wrongKey, not malformed.
    if (wrapped.size() < AESGCM::kNonceSize + AESGCM::kTagSize) return handoffFailure(Error::wrongKey());
    AESGCM::Nonce wrapNonce{};
    std::copy_n(wrapped.begin(), AESGCM::kNonceSize, wrapNonce.begin());
    AESGCM::Tag wrapTag{};
    std::copy(wrapped.end() - AESGCM::kTagSize, wrapped.end(), wrapTag.begin());
    std::optional<std::vector<std::uint8_t>> contentKeyBytes = AESGCM::open(
        wrappingKey(key, header.captureId), wrapNonce,
        std::span(wrapped).subspan(AESGCM::kNonceSize, wrapped.size() - AESGCM::kNonceSize - AESGCM::kTagSize), wrapTag,
        {});
    // A failed tag and a key of the wrong length give the same error. The length test also keeps
    // the copy into the fixed-size array within bounds.
    if (!contentKeyBytes || contentKeyBytes->size() != AESGCM::kKeySize) return handoffFailure(Error::wrongKey());
    AESGCM::Key contentKey{};
    std::copy(contentKeyBytes->begin(), contentKeyBytes->end(), contentKey.begin());
    OPENSSL_cleanse(contentKeyBytes->data(), contentKeyBytes->size());

    AESGCM::Nonce nonce{};
    std::copy_n(header.nonce.begin(), AESGCM::kNonceSize, nonce.begin());
    const std::span<const std::uint8_t> body = textBytes(parts->body);
    // The size checks above make the body exactly plaintextSize plus the tag, so the ciphertext
    // and the tag taken from the end never overlap.
    const std::span<const std::uint8_t> ciphertext = body.first(static_cast<std::size_t>(header.plaintextSize));
    AESGCM::Tag tag{};
    std::copy(body.end() - AESGCM::kTagSize, body.end(), tag.begin());
    // Uses the header as stored, not encoded again: a header with the same values but different
    // spacing would no longer match the tag.
    AESGCM::Decryption decryption(contentKey, nonce, textBytes(parts->headerBytes));
    OPENSSL_cleanse(contentKey.data(), contentKey.size());
    std::vector<std::uint8_t> piece(std::min(kPieceBytes, ciphertext.size()));
    // One buffer serves every piece, so a sink must consume its span before returning. A 10 MiB
    // archive arrives as 4, 4 and 2 MiB; an empty one skips the loop but still has its tag
    // checked.
    for (std::size_t at = 0; at < ciphertext.size(); at += kPieceBytes) {
        const std::size_t count = std::min(kPieceBytes, ciphertext.size() - at);
        const std::span<std::uint8_t> out = std::span(piece).first(count);
        decryption.update(ciphertext.subspan(at, count), out);
        if (auto written = sink(out); !written) return std::unexpected(written.error());
    }
    OPENSSL_cleanse(piece.data(), piece.size());
    // Only here are all the pieces authenticated, after the sink has already received them. This
    // is why open erases its text on failure and openInto leaves discarding the file to its
    // caller.
    if (!decryption.finish(tag)) return handoffFailure(Error::tampered());
    return header.captureId;
}

std::string nameWith(const UUID& captureId, std::string_view extension) {
    return captureId.text() + "." + std::string(extension);
}

}  // namespace

HandoffKey HandoffKey::generate() { return HandoffKey{randomBytes<byteCount>()}; }

// The exact length test comes first because the copy into the fixed array has no bound of its own.
std::expected<HandoffKey, HandoffError> HandoffKey::fromBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != byteCount)
        return handoffFailure(Error::invalidKeyLength(static_cast<std::int64_t>(bytes.size())));
    HandoffKey key;
    std::copy(bytes.begin(), bytes.end(), key.data.begin());
    return key;
}

namespace HandoffEnvelope {

std::expected<std::string, HandoffError> seal(std::string_view plaintext, const UUID& captureId, const HandoffKey& key,
                                              const std::optional<UUID>& keyID) {
    if (plaintext.size() > static_cast<std::uint64_t>(CloudHandoff::maximumArchiveBytes)) {
        return handoffFailure(CloudHandoffError::tooLarge);
    }
    // The content key and both nonces are drawn anew on each call, since GCM must not reuse a
    // nonce under the same key. Sealing the same archive twice therefore gives different
    // envelopes.
    AESGCM::Key contentKey = randomBytes<AESGCM::kKeySize>();
    const AESGCM::Nonce nonce = randomBytes<AESGCM::kNonceSize>();
    const AESGCM::Nonce wrapNonce = randomBytes<AESGCM::kNonceSize>();
    const AESGCM::Sealed wrapped = AESGCM::seal(wrappingKey(key, captureId), wrapNonce, contentKey, {});

    HandoffEnvelopeHeader header;
    header.captureId = captureId;
    header.keyID = keyID;
    // nonce ‖ encrypted key ‖ tag, written into place at its final size.
    header.wrappedKey.resize(AESGCM::kNonceSize + AESGCM::kKeySize + AESGCM::kTagSize);
    std::copy_n(wrapNonce.begin(), AESGCM::kNonceSize, header.wrappedKey.begin());
    std::copy_n(wrapped.ciphertext.begin(), AESGCM::kKeySize, header.wrappedKey.begin() + AESGCM::kNonceSize);
    std::copy_n(wrapped.tag.begin(), AESGCM::kTagSize,
                header.wrappedKey.begin() + AESGCM::kNonceSize + AESGCM::kKeySize);
    header.nonce.assign(nonce.begin(), nonce.end());
    // Both sizes must be final before the header is encoded, because its bytes are authenticated
    // with the archive and cannot be changed afterwards.
    header.plaintextSize = static_cast<std::int64_t>(plaintext.size());
    header.ciphertextSize = header.plaintextSize + static_cast<std::int64_t>(AESGCM::kTagSize);
    std::expected<std::string, HandoffError> headerBytes = encodeHeader(header);
    if (!headerBytes) return headerBytes;

    const std::size_t length = headerBytes->size();
    // With a 300-byte header and a 100-byte archive this is 420 bytes: the ciphertext starts at
    // offset 304 and the tag at 404.
    std::string envelope(4 + length + plaintext.size() + AESGCM::kTagSize, '\0');
    envelope[0] = static_cast<char>((length >> 24) & 0xFF);
    envelope[1] = static_cast<char>((length >> 16) & 0xFF);
    envelope[2] = static_cast<char>((length >> 8) & 0xFF);
    envelope[3] = static_cast<char>(length & 0xFF);
    std::copy(headerBytes->begin(), headerBytes->end(), envelope.begin() + 4);
    // Encryption writes straight into the envelope behind the header, so no second buffer of the
    // archive's size is needed.
    auto* out = reinterpret_cast<std::uint8_t*>(envelope.data()) + 4 + length;
    const AESGCM::Tag tag = AESGCM::sealInto(contentKey, nonce, textBytes(plaintext), textBytes(*headerBytes),
                                             std::span(out, plaintext.size()));
    OPENSSL_cleanse(contentKey.data(), contentKey.size());
    std::copy(tag.begin(), tag.end(), out + plaintext.size());
    return envelope;
}

std::expected<Opened, HandoffError> open(std::string_view envelope, const HandoffKey& key) {
    std::string plaintext;
    // Grown once to its final size, so the largest archive is never copied while it grows.
    if (std::expected<Parts, HandoffError> parts = split(envelope);
        parts && parts->header.plaintextSize > 0 && parts->header.plaintextSize <= CloudHandoff::maximumArchiveBytes) {
        // With the capacity set, the appends do not reallocate and leave no stray copies of the
        // plaintext, so the erase on failure covers it all. A failed split is passed over here
        // because openWith repeats it and returns the error.
        plaintext.reserve(static_cast<std::size_t>(parts->header.plaintextSize));
    }
    std::expected<UUID, HandoffError> opened = openWith(envelope, key, [&](std::span<const std::uint8_t> piece) {
        plaintext.append(reinterpret_cast<const char*>(piece.data()), piece.size());
        return std::expected<void, HandoffError>();
    });
    if (!opened) {
        // The text may already hold decrypted pieces whose tag did not match.
        OPENSSL_cleanse(plaintext.data(), plaintext.size());
        return std::unexpected(opened.error());
    }
    return Opened{*opened, std::move(plaintext)};
}

std::expected<UUID, HandoffError> openInto(std::string_view envelope, const HandoffKey& key, WritableFile& out) {
    return openWith(envelope, key, [&](std::span<const std::uint8_t> piece) -> std::expected<void, HandoffError> {
        std::expected<void, FileError> appended =
            out.append(std::string_view(reinterpret_cast<const char*>(piece.data()), piece.size()));
        // The file error travels through openWith unchanged and ends the decryption; earlier
        // pieces stay in the file.
        if (!appended) return handoffFailure(appended.error());
        return {};
    });
}

// Nothing here is authenticated and no key is needed, so the ids are only what the envelope claims
// until it has been opened.
std::expected<HandoffEnvelopeHeader, HandoffError> header(std::string_view envelope) {
    std::expected<Parts, HandoffError> parts = split(envelope);
    if (!parts) return std::unexpected(parts.error());
    return std::move(parts->header);
}

std::string fileName(const UUID& captureId) { return nameWith(captureId, fileExtension); }
std::string ackFileName(const UUID& captureId) { return nameWith(captureId, ackFileExtension); }
std::string receiptRequestFileName(const UUID& captureId) { return nameWith(captureId, receiptRequestFileExtension); }

}  // namespace HandoffEnvelope
}  // namespace nolt
