/*
 * Seals, opens and damages handoff envelopes, then compares the results with fixed expectations
 * and with a Python script for the same format. An envelope is four big-endian length bytes, a
 * JSON header of that length, the ciphertext and a 16-byte tag. The helpers take that layout apart
 * by hand, so a change of layout has to be made here too. Test keys and texts come from fixed
 * seeds, but sealing draws new random values, so sealed bytes differ between runs.
 */
#include "handoff/HandoffEnvelope.h"

#include "handoff/CloudHandoff.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"
#include "support/ToolOutput.h"

#include "core/base/Hex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace nolt {
namespace {

namespace fs = std::filesystem;

// The two ids differ, so mixing up capture and key would fail the comparisons below.
const UUID kCapture = *UUID::parse("0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3");
const UUID kKeyID = *UUID::parse("F1E2D3C4-B5A6-4978-8A9B-0C1D2E3F4A5B");

// Byte `at` is seed + 11 * at, cut to 8 bits: keyOf(1) begins 1, 12, 23, and its byte 24 is 265 -
// 256 = 9. Different seeds give different keys.
HandoffKey keyOf(std::uint8_t seed) {
    HandoffKey key;
    for (std::size_t at = 0; at < key.data.size(); ++at) key.data[at] = static_cast<std::uint8_t>(seed + at * 11);
    return key;
}

// Keeps the low 8 bits of successive draws, so the same size and seed give the same bytes again.
std::string randomText(std::size_t size, std::uint32_t seed = 7) {
    std::mt19937 random(seed);
    std::string text(size, '\0');
    for (char& c : text) c = static_cast<char>(random());
    return text;
}

// Reads big-endian, so 00 00 01 2C gives 300. Going through unsigned char keeps a byte above 0x7F
// from being sign-extended over the higher bits. The caller must pass at least four bytes.
std::uint32_t headerLength(std::string_view envelope) {
    const auto* raw = reinterpret_cast<const unsigned char*>(envelope.data());
    return (std::uint32_t{raw[0]} << 24) | (std::uint32_t{raw[1]} << 16) | (std::uint32_t{raw[2]} << 8) | raw[3];
}

// Overwrites the first four bytes of its own copy, so 65,537 becomes 00 01 00 01. The rest stays
// as it was, which lets a test claim a length that disagrees with the header.
std::string withLength(std::string envelope, std::uint32_t length) {
    for (int at = 0; at < 4; ++at) envelope[at] = static_cast<char>((length >> (24 - 8 * at)) & 0xFF);
    return envelope;
}

// The envelope with its header text edited: `from` replaced by `to`, the length field set anew.
std::string withHeaderEdit(const std::string& envelope, const std::string& from, const std::string& to) {
    const std::uint32_t length = headerLength(envelope);
    std::string header = envelope.substr(4, length);
    const std::size_t at = header.find(from);
    EXPECT_NE(at, std::string::npos) << from << " in " << header;
    header.replace(at, from.size(), to);
    // The four zeros are placeholders that withLength overwrites. Ciphertext and tag follow
    // unchanged, so opening fails on the edit itself and not on a shifted body.
    return withLength("0000" + header + envelope.substr(4 + length), static_cast<std::uint32_t>(header.size()));
}

std::string headerText(const std::string& envelope) { return envelope.substr(4, headerLength(envelope)); }

// Cuts out the raw JSON value by text search: the 3 skips two quotes and the colon, and the value
// ends at the next comma or brace. Strings keep their quotes, so an id comes back as 36 + 2
// characters. The key must be present.
std::string member(const std::string& header, const std::string& key) {
    const std::size_t start = header.find("\"" + key + "\":") + key.size() + 3;
    return header.substr(start, header.find_first_of(",}", start) - start);
}

TEST(HandoffEnvelope, SealsAndOpensWholeAndIntoAFile) {
    test::TemporaryDirectory root;
    FileSystem& files = test::diskFiles();
    // Empty, tiny, and more than one decryption piece with a ragged end.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{9 * 1024 * 1024 + 5}}) {
        SCOPED_TRACE(size);
        const std::string plaintext = randomText(size);
        const std::string envelope = HandoffEnvelope::seal(plaintext, kCapture, keyOf(1), kKeyID).value();
        const std::uint32_t length = headerLength(envelope);
        EXPECT_EQ(envelope.size(), 4 + length + size + 16);

        const HandoffEnvelopeHeader header = HandoffEnvelope::header(envelope).value();
        EXPECT_EQ(header.version, 1);
        EXPECT_EQ(header.captureId, kCapture);
        EXPECT_EQ(header.keyID, kKeyID);
        EXPECT_EQ(header.wrappedKey.size(), 60u);
        EXPECT_EQ(header.nonce.size(), 12u);
        EXPECT_EQ(header.plaintextSize, static_cast<std::int64_t>(size));
        // The tag counts as ciphertext: one byte of plaintext gives 17, and an empty text still
        // gives 16.
        EXPECT_EQ(header.ciphertextSize, static_cast<std::int64_t>(size) + 16);

        EXPECT_EQ(HandoffEnvelope::open(envelope, keyOf(1)).value(), (HandoffEnvelope::Opened{kCapture, plaintext}));
        const fs::path target = root / ("opened-" + std::to_string(size));
        {
            auto out = files.createExclusive(target).value();
            EXPECT_EQ(HandoffEnvelope::openInto(envelope, keyOf(1), *out).value(), kCapture);
            // Closed and checked before the file is read back, so a failed close is not mistaken
            // for wrong content.
            ASSERT_TRUE(out->close());
        }
        EXPECT_EQ(test::readFile(target), plaintext);
    }
}

TEST(HandoffEnvelope, HeaderIsCompactSortedWithPlainSlashesAndNoAbsentKeyID) {
    const std::string envelope = HandoffEnvelope::seal("x", kCapture, keyOf(1), std::nullopt).value();
    const std::string header = headerText(envelope);
    EXPECT_EQ(header.find(' '), std::string::npos);
    EXPECT_EQ(header.find("keyID"), std::string::npos);
    EXPECT_EQ(header.find("\\/"), std::string::npos);
    std::vector<std::size_t> positions;
    for (const char* key :
         {"\"captureId\"", "\"ciphertextSize\"", "\"nonce\"", "\"plaintextSize\"", "\"version\"", "\"wrappedKey\""}) {
        // Rising offsets mean that the members are written in alphabetical order. A missing name
        // gives npos, which the next check reports by name.
        positions.push_back(header.find(key));
        EXPECT_NE(positions.back(), std::string::npos) << key;
    }
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << header;
    EXPECT_EQ(member(header, "captureId"), "\"" + kCapture.text() + "\"");
    // Base64 turns 3 bytes into 4 characters and member() keeps the quotes: 60 bytes give 80 + 2 =
    // 82, and the 12-byte nonce gives 16 + 2 = 18.
    EXPECT_EQ(member(header, "wrappedKey").size(), 82u);
    EXPECT_EQ(member(header, "nonce").size(), 18u);
    EXPECT_EQ(HandoffEnvelope::header(envelope)->keyID, std::nullopt);

    // Sealing again draws a new content key and new nonces; both open.
    const std::string again = HandoffEnvelope::seal("x", kCapture, keyOf(1), std::nullopt).value();
    EXPECT_NE(again, envelope);
    EXPECT_EQ(HandoffEnvelope::open(again, keyOf(1))->plaintext, "x");
    EXPECT_EQ(HandoffEnvelope::fileName(kCapture), kCapture.text() + ".noltenc");
    EXPECT_EQ(HandoffEnvelope::ackFileName(kCapture), kCapture.text() + ".ack");
    EXPECT_EQ(HandoffEnvelope::receiptRequestFileName(kCapture), kCapture.text() + ".ackrequest");
}

// The limit is inclusive: a text of exactly maximumArchiveBytes seals, and one byte more is
// refused.
TEST(HandoffEnvelope, TheArchiveLimitIsCheckedBeforeAnyCryptography) {
    std::string plaintext(static_cast<std::size_t>(CloudHandoff::maximumArchiveBytes), 'a');
    const std::string envelope = HandoffEnvelope::seal(plaintext, kCapture, keyOf(2), kKeyID).value();
    EXPECT_EQ(HandoffEnvelope::header(envelope)->plaintextSize, CloudHandoff::maximumArchiveBytes);
    plaintext.push_back('a');
    EXPECT_EQ(HandoffEnvelope::seal(plaintext, kCapture, keyOf(2), kKeyID).error(),
              HandoffError(CloudHandoffError::tooLarge));
}

TEST(HandoffEnvelope, KeysAreExactly32Bytes) {
    // 31 and 33 sit on either side of the accepted length, and the error carries the length that
    // was given.
    for (const std::size_t size : {std::size_t{0}, std::size_t{31}, std::size_t{33}}) {
        EXPECT_EQ(HandoffKey::fromBytes(std::vector<std::uint8_t>(size, 1)).error(),
                  HandoffError(HandoffEnvelopeError::invalidKeyLength(static_cast<std::int64_t>(size))));
    }
    const HandoffKey key = keyOf(3);
    const std::vector<std::uint8_t> bytes(key.data.begin(), key.data.end());
    EXPECT_EQ(HandoffKey::fromBytes(bytes).value(), keyOf(3));
    EXPECT_NE(HandoffKey::generate(), HandoffKey::generate());
}

// The cases run from the outside in: total size, header length, JSON, version, sizes, wrapped key,
// body. Damage can break several checks at once, so reordering them can change the error reported.
TEST(HandoffEnvelope, DamageIsNamedByTheFirstCheckItBreaks) {
    const std::string sealed = HandoffEnvelope::seal("the archive / its bytes", kCapture, keyOf(4), kKeyID).value();
    const std::string header = headerText(sealed);
    const std::uint32_t length = headerLength(sealed);
    // Flips the lowest bit of one byte. Used on the ciphertext and the tag, it leaves all lengths
    // right, so the damage has to be caught by authentication.
    const auto flipped = [&](std::size_t at) {
        std::string copy = sealed;
        copy[at] = static_cast<char>(copy[at] ^ 0x01);
        return copy;
    };
    const UUID other = *UUID::parse("11111111-2222-4333-8444-555555555555");
    // 80 A's decode to 60 zero bytes, the right length with the wrong content. The "AAAA" case
    // decodes to 3 bytes, and both are expected to end as wrongKey.
    const std::string zeros60 = "\"" + std::string(80, 'A') + "\"";
    using E = HandoffEnvelopeError;
    struct Case {
        // Serves as trace text and as the output file's name, so it must be unique among the cases
        // and hold no slash.
        const char* what;
        std::string envelope;
        HandoffKey key;
        HandoffError expected;
    };
    // The plaintext has 23 bytes, so its ciphertextSize is 39 and 40 disagrees by one. A header of
    // 65,536 bytes passes the length check and fails as JSON, while 65,537 fails on length. An end
    // at 4 + length + 15 leaves the tag one byte short. A changed capture id is expected to fail
    // as wrongKey but a changed key id as tampered, so the two ids are caught at different stages.
    const std::vector<Case> cases = {
        {"three bytes", sealed.substr(0, 3), keyOf(4), E::malformed("too short")},
        {"a header length of 0", withLength(sealed, 0), keyOf(4), E::malformed("header length")},
        {"a header length of 65,537", withLength(sealed, 65'537), keyOf(4), E::malformed("header length")},
        {"an end inside the tag", sealed.substr(0, 4 + length + 15), keyOf(4), E::malformed("header length")},
        {"a header of 65,536 bytes that is no JSON",
         withLength("0000" + std::string(65'536, '{') + std::string(16, 't'), 65'536), keyOf(4),
         E::malformed("header json")},
        {"captureID for captureId", withHeaderEdit(sealed, "\"captureId\"", "\"captureID\""), keyOf(4),
         E::malformed("header json")},
        {"a nonce that is no Base64", withHeaderEdit(sealed, member(header, "nonce"), "\"#\""), keyOf(4),
         E::malformed("header json")},
        {"version 2", withHeaderEdit(sealed, "\"version\":1", "\"version\":2"), keyOf(4), E::unsupportedVersion(2)},
        {"an 11-byte nonce", withHeaderEdit(sealed, member(header, "nonce"), "\"AAAAAAAAAAAAAAA=\""), keyOf(4),
         E::malformed("sizes")},
        {"plaintextSize -5", withHeaderEdit(sealed, member(header, "plaintextSize"), "-5"), keyOf(4),
         E::malformed("sizes")},
        {"a ciphertextSize that disagrees", withHeaderEdit(sealed, member(header, "ciphertextSize"), "40"), keyOf(4),
         E::malformed("sizes")},
        {"a body one byte short", sealed.substr(0, sealed.size() - 1), keyOf(4), E::malformed("sizes")},
        {"another handoff key", sealed, keyOf(5), E::wrongKey()},
        {"another capture id", withHeaderEdit(sealed, kCapture.text(), other.text()), keyOf(4), E::wrongKey()},
        {"a damaged wrapped key", withHeaderEdit(sealed, member(header, "wrappedKey"), zeros60), keyOf(4),
         E::wrongKey()},
        {"a short wrapped key", withHeaderEdit(sealed, member(header, "wrappedKey"), "\"AAAA\""), keyOf(4),
         E::wrongKey()},
        {"another key id", withHeaderEdit(sealed, kKeyID.text(), other.text()), keyOf(4), E::tampered()},
        {"a flipped ciphertext byte", flipped(4 + length), keyOf(4), E::tampered()},
        {"a flipped tag byte", flipped(sealed.size() - 1), keyOf(4), E::tampered()},
    };
    test::TemporaryDirectory root;
    FileSystem& files = test::diskFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both ways of opening must report the same error for the same damage.
        EXPECT_EQ(HandoffEnvelope::open(c.envelope, c.key).error(), c.expected);
        auto out = files.createExclusive(root / c.what).value();
        EXPECT_EQ(HandoffEnvelope::openInto(c.envelope, c.key, *out).error(), c.expected);
    }
    // The header alone is read without checking version, sizes or keys.
    EXPECT_EQ(HandoffEnvelope::header(withHeaderEdit(sealed, "\"version\":1", "\"version\":2"))->version, 2);
}

// python3-cryptography, following the format as documented in the script, seals what Nolt
// opens and opens what Nolt seals.
TEST(HandoffEnvelope, AnIndependentImplementationSealsAndOpensTheSameFormat) {
    test::TemporaryDirectory root;
    const std::string script = std::string(NOLT_HANDOFF_TEST_SCRIPTS) + "/handoff_envelope.py";
    const std::string keyHex = Hex::lowerCase(keyOf(6).data);
    for (const std::size_t size : {std::size_t{0}, std::size_t{70'000}}) {
        SCOPED_TRACE(size);
        const std::string plaintext = randomText(size, 11);
        test::writeFile(root / "plain", plaintext);
        // A dash tells the script to leave out the key id. Both passes write the same `sealed`
        // file, and the keyID check tells them apart.
        for (const bool withKeyID : {true, false}) {
            (void)test::toolOutput("/usr/bin/python3",
                                   {script, "seal", keyHex, kCapture.text(), withKeyID ? kKeyID.text() : "-",
                                    (root / "plain").string(), (root / "sealed").string()});
            const std::string theirs = test::readFile(root / "sealed");
            EXPECT_EQ(HandoffEnvelope::open(theirs, keyOf(6)).value(), (HandoffEnvelope::Opened{kCapture, plaintext}));
            EXPECT_EQ(HandoffEnvelope::header(theirs)->keyID, withKeyID ? std::optional(kKeyID) : std::nullopt);
        }
        test::writeFile(root / "ours", HandoffEnvelope::seal(plaintext, kCapture, keyOf(6), kKeyID).value());
        // In this direction the script prints the capture id and a newline, and writes the text to
        // `reopened`.
        const std::string printed = test::toolOutput(
            "/usr/bin/python3", {script, "open", keyHex, (root / "ours").string(), (root / "reopened").string()});
        EXPECT_EQ(printed, kCapture.text() + "\n");
        EXPECT_EQ(test::readFile(root / "reopened"), plaintext);
    }
}

}  // namespace
}  // namespace nolt
