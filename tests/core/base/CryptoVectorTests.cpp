/*
 * Checks the cryptographic helpers against published vectors, then against inputs they must
 * refuse. The vectors prove agreement with the standards, which a round trip alone could not: a
 * cipher wrong in the same way both ways would still undo itself. The refusal tests start from a
 * good value and change one thing at a time, so a failure points at the check that is missing.
 * Inputs are written as hexadecimal or plain text and turned into bytes first, and most results
 * are compared as lower-case hexadecimal. Random keys and codes appear where a property is tested
 * instead of a fixed output.
 */
#include "core/base/AESGCM.h"
#include "core/base/Base64.h"
#include "core/base/HKDF.h"
#include "core/base/HMACSHA256.h"
#include "core/base/Hex.h"
#include "core/base/SixDigitCode.h"
#include "core/base/X25519.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "CryptoTestBytes.h"

namespace nolt {
namespace {

using test::hexBytes;
using test::textBytes;

TEST(HMACSHA256, MatchesRFC4231) {
    struct Case {
        std::vector<std::uint8_t> key;
        std::vector<std::uint8_t> data;
        const char* code;
    };
    // The keys cover both sides of SHA-256's 64-byte block: those of 20 and 4 bytes are padded
    // with zeros, while the one of 131 bytes is hashed first.
    const Case cases[] = {
        {std::vector<std::uint8_t>(20, 0x0b), textBytes("Hi There"),
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {textBytes("Jefe"), textBytes("what do ya want for nothing?"),
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::vector<std::uint8_t>(20, 0xaa), std::vector<std::uint8_t>(50, 0xdd),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {std::vector<std::uint8_t>(131, 0xaa), textBytes("Test Using Larger Than Block-Size Key - Hash Key First"),
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const Case& c : cases) {
        const HMACSHA256::Code code = HMACSHA256::code(c.key, c.data);
        EXPECT_EQ(Hex::lowerCase(code), c.code);
        EXPECT_TRUE(HMACSHA256::verifies(code, c.key, c.data));
    }
}

TEST(HMACSHA256, RefusesAnyOtherCode) {
    const std::vector<std::uint8_t> key = textBytes("Jefe");
    const std::vector<std::uint8_t> data = textBytes("what do ya want for nothing?");
    const HMACSHA256::Code code = HMACSHA256::code(key, data);
    // The first, a middle and the last byte, so a comparison that covers just part of the code is
    // caught.
    for (std::size_t at : {0u, 15u, 31u}) {
        HMACSHA256::Code changed = code;
        changed[at] ^= 0x01;
        EXPECT_FALSE(HMACSHA256::verifies(changed, key, data)) << at;
    }
    // The lengths must match as well. A comparison over the shorter length would accept these 31
    // correct bytes, the 33 bytes below that begin with the whole code, and the empty code, which
    // would match without comparing anything.
    EXPECT_FALSE(HMACSHA256::verifies(std::span(code).first(31), key, data));
    std::vector<std::uint8_t> longer(code.begin(), code.end());
    longer.push_back(0);
    EXPECT_FALSE(HMACSHA256::verifies(longer, key, data));
    EXPECT_FALSE(HMACSHA256::verifies({}, key, data));
    EXPECT_FALSE(HMACSHA256::verifies(code, textBytes("Jeff"), data));
}

TEST(HKDF, MatchesRFC5869) {
    struct Case {
        std::vector<std::uint8_t> inputKey, salt, info;
        std::size_t length;
        const char* output;
    };
    // The three inputs count upwards through 0x00 to 0x4f, 0x60 to 0xaf and 0xb0 to 0xff; at 80
    // bytes each the last one ends exactly at the largest byte value. Key and salt are both longer
    // than a hash block.
    std::vector<std::uint8_t> longKey(80), longSalt(80), longInfo(80);
    for (int i = 0; i < 80; ++i) {
        longKey[i] = static_cast<std::uint8_t>(i);
        longSalt[i] = static_cast<std::uint8_t>(0x60 + i);
        longInfo[i] = static_cast<std::uint8_t>(0xb0 + i);
    }
    // HKDF produces 32 bytes at a time, so neither length is a whole number of blocks: 42 is one
    // block and 10 bytes, 82 is two blocks and 18 bytes. The last case has neither salt nor info.
    const Case cases[] = {
        {std::vector<std::uint8_t>(22, 0x0b), hexBytes("000102030405060708090a0b0c"), hexBytes("f0f1f2f3f4f5f6f7f8f9"),
         42, "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865"},
        {longKey, longSalt, longInfo, 82,
         "b11e398dc80327a1c8e7f78c596a49344f012eda2d4efad8a050cc4c19afa97c59045a99cac7827271cb41c65e590e09da3275600c2f09b8"
         "367793a9aca3db71cc30c58179ec3e87c14c01d5c1f3434f1d87"},
        {std::vector<std::uint8_t>(22, 0x0b),
         {},
         {},
         42,
         "8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d9d201395faa4b61a96c8"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex::lowerCase(HKDF::sha256(c.inputKey, c.salt, c.info, c.length)), c.output);
    }
}

// A vector of the wrong length fails the test but does not end it, because an ASSERT cannot be
// used in a function that returns a value. The copy is therefore limited to the shorter length,
// and what is left of the array stays zero.
template <std::size_t N>
std::array<std::uint8_t, N> fixed(std::string_view hex) {
    std::array<std::uint8_t, N> out{};
    const std::vector<std::uint8_t> bytes = hexBytes(hex);
    EXPECT_EQ(bytes.size(), N);
    std::copy_n(bytes.begin(), std::min(N, bytes.size()), out.begin());
    return out;
}

TEST(X25519, MatchesRFC7748) {
    const X25519 alice =
        X25519::fromPrivateBytes(fixed<32>("77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a"));
    const X25519 bob =
        X25519::fromPrivateBytes(fixed<32>("5dab087e624a8a4b79e17f8b83800ee66f3bb1292618b6fd1c2f8b27ff88e0eb"));
    EXPECT_EQ(Hex::lowerCase(alice.publicKey()), "8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a");
    EXPECT_EQ(Hex::lowerCase(bob.publicKey()), "de9edb7d7b7dc1b4d35b61c2ece435373f8343c85b78674dadfc7e146f882b4f");
    const char* shared = "4a5d9d5ba4ce2de1728e3bf480350f25e07e21c947d19e3376f09b3c1e161742";
    // Both sides must reach the same secret, each from its own private key and the other's public
    // key.
    EXPECT_EQ(Hex::lowerCase(alice.sharedSecret(bob.publicKey()).value()), shared);
    EXPECT_EQ(Hex::lowerCase(bob.sharedSecret(alice.publicKey()).value()), shared);

    // Here the peer's point is given directly instead of being derived from a private key. The
    // scalar is not in its final form: its first byte 0xa5 has low bits set that X25519 clears,
    // giving 0xa0, so the result matches only if that step is done.
    const X25519 scalar =
        X25519::fromPrivateBytes(fixed<32>("a546e36bf0527c9d3b16154b82465edd62144c0ac1fc5a18506a2244ba449ac4"));
    EXPECT_EQ(
        Hex::lowerCase(
            scalar.sharedSecret(hexBytes("e6dcad28f1175b21a1e7bb964e9fa36807245db1ba4e327d319666a86bdd3fcc")).value()),
        "c3da55379de9c6908e94ea4df28d084f32eccf03491c71f754b4075577a28552");
}

// These points have the right length, so they get past the length check and must be caught by
// their effect: a private scalar is a multiple of 8, which sends each of them to an all-zero
// secret whatever the key. Wrong lengths are reported as a different error.
TEST(X25519, RefusesLowOrderAndMalformedPeerKeys) {
    const X25519 key = X25519::generate();
    // Points of small order (RFC 7748 section 6.1): 0, 1, and a point of order 8.
    for (const char* point : {"0000000000000000000000000000000000000000000000000000000000000000",
                              "0100000000000000000000000000000000000000000000000000000000000000",
                              "e0eb7a7c3b41b8ae1656e3faf19fc46ada098deb9c32b1fd866205165f49b800"}) {
        EXPECT_EQ(key.sharedSecret(hexBytes(point)).error(), X25519::Error::lowOrderKey) << point;
    }
    const X25519::Bytes good = X25519::generate().publicKey();
    EXPECT_EQ(key.sharedSecret(std::span(good).first(31)).error(), X25519::Error::invalidPublicKey);
    std::vector<std::uint8_t> longer(good.begin(), good.end());
    longer.push_back(0);
    EXPECT_EQ(key.sharedSecret(longer).error(), X25519::Error::invalidPublicKey);
}

// Two equal public keys would mean the generator repeated itself. The agreement shows that
// generated keys work like those built from given bytes.
TEST(X25519, FreshKeysDifferAndAgree) {
    const X25519 one = X25519::generate();
    const X25519 two = X25519::generate();
    EXPECT_NE(one.publicKey(), two.publicKey());
    EXPECT_EQ(one.sharedSecret(two.publicKey()).value(), two.sharedSecret(one.publicKey()).value());
}

TEST(AESGCM, MatchesThePublishedGCMVectors) {
    struct Case {
        const char *key, *nonce, *plaintext, *associated, *ciphertext, *tag;
    };
    // The first case has nothing to encrypt, so its tag alone is the result. The last has 60 bytes
    // of plaintext and 20 of associated data, neither a multiple of the 16-byte block, so it
    // covers the padding inside the tag's calculation.
    const Case cases[] = {
        // Test cases 13, 14 and 16 of McGrew and Viega's GCM paper (AES-256).
        {"0000000000000000000000000000000000000000000000000000000000000000", "000000000000000000000000", "", "", "",
         "530f8afbc74536b9a963b4f1c4cb738b"},
        {"0000000000000000000000000000000000000000000000000000000000000000", "000000000000000000000000",
         "00000000000000000000000000000000", "", "cea7403d4d606b6e074ec5d3baf39d18",
         "d0d1c8a799996bf0265b98b5d48ab919"},
        {"feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308", "cafebabefacedbaddecaf888",
         "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b39",
         "feedfacedeadbeeffeedfacedeadbeefabaddad2",
         "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a0abcc9f662",
         "76fc6ece0f4e1768cddf8853bb2d551b"},
    };
    for (const Case& c : cases) {
        const AESGCM::Key key = fixed<32>(c.key);
        const AESGCM::Nonce nonce = fixed<12>(c.nonce);
        const std::vector<std::uint8_t> plaintext = hexBytes(c.plaintext);
        const std::vector<std::uint8_t> associated = hexBytes(c.associated);
        const AESGCM::Sealed sealed = AESGCM::seal(key, nonce, plaintext, associated);
        EXPECT_EQ(Hex::lowerCase(sealed.ciphertext), c.ciphertext);
        EXPECT_EQ(Hex::lowerCase(sealed.tag), c.tag);
        // With the empty plaintext this also shows that a successful result of no bytes differs
        // from a refusal.
        EXPECT_EQ(AESGCM::open(key, nonce, sealed.ciphertext, sealed.tag, associated), plaintext);
    }
}

// The ciphertext, tag, associated data, nonce and key are each changed alone while the rest stay
// as sealed. Each change works on a copy, so one cannot hide the effect of the next.
TEST(AESGCM, RefusesAnyChangeToWhatTheTagCovers) {
    const AESGCM::Key key = fixed<32>("feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308");
    const AESGCM::Nonce nonce = fixed<12>("cafebabefacedbaddecaf888");
    const std::vector<std::uint8_t> plaintext = textBytes("a recording's bytes");
    const std::vector<std::uint8_t> associated = textBytes("header");
    const AESGCM::Sealed sealed = AESGCM::seal(key, nonce, plaintext, associated);

    std::vector<std::uint8_t> ciphertext = sealed.ciphertext;
    ciphertext[3] ^= 0x80;
    EXPECT_FALSE(AESGCM::open(key, nonce, ciphertext, sealed.tag, associated));
    AESGCM::Tag tag = sealed.tag;
    tag[15] ^= 0x01;
    EXPECT_FALSE(AESGCM::open(key, nonce, sealed.ciphertext, tag, associated));
    EXPECT_FALSE(AESGCM::open(key, nonce, sealed.ciphertext, sealed.tag, textBytes("headex")));
    // The nonce is not part of the data being authenticated, but the tag is masked with a block
    // derived from it, so another nonce fails too.
    AESGCM::Nonce otherNonce = nonce;
    otherNonce[0] ^= 0x01;
    EXPECT_FALSE(AESGCM::open(key, otherNonce, sealed.ciphertext, sealed.tag, associated));
    AESGCM::Key otherKey = key;
    otherKey[31] ^= 0x01;
    EXPECT_FALSE(AESGCM::open(otherKey, nonce, sealed.ciphertext, sealed.tag, associated));
    // GCM keeps the length, so the ciphertext has 19 bytes. The tag covers that length, and a
    // shortened start of a genuine ciphertext is refused.
    EXPECT_FALSE(AESGCM::open(key, nonce, std::span(sealed.ciphertext).first(5), sealed.tag, associated));
}

TEST(Base64, EncodesTheRFC4648Vectors) {
    // Each group of three bytes becomes four characters. One byte left over gives two characters
    // and "==", two give three characters and "=".
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Base64::encode(std::string_view(bytes)), text);
        EXPECT_EQ(Base64::decode(text), textBytes(bytes)) << text;
    }
    // The standard alphabet, not the URL one: "+" and "/" stay as they are.
    EXPECT_EQ(Base64::encode(hexBytes("fbff")), "+/8=");
    // The bits of fb ff split into 62, 63 and, with two zero bits added, 60, which are "+", "/"
    // and "8".
    EXPECT_EQ(Base64::decode("+/8="), hexBytes("fbff"));
}

TEST(Base64, RefusesTextsThatAreNotCanonical) {
    // Each byte string has a single accepted spelling. "Zh==" would decode to the same "f" as
    // "Zg==", but its spare low bits are not zero, and "Zm9=" fails likewise. Others lack padding,
    // carry too much, or have it before the end. The text with two bytes outside ASCII is eight
    // bytes long, so its length alone does not rule it out.
    for (const char* text : {"Zg", "Zg=", "Zm9", "Zh==", "Zm9=", "Zg==Zg==", "Z===", "====", "Zm 9v", "Zm9v\n",
                             "-_8=", "Zm9v=", "Zg=a", "Zm-vZm9v", "Zm9v\xC3\xA9m9", "Zm9vZ=9vZm9v"}) {
        EXPECT_FALSE(Base64::decode(text)) << text;
    }
}

// A word becomes a code by its remainder modulo 1,000,000. 4,294,000,000 is the largest multiple
// of a million that 32 bits can hold; the 967,296 words from there up are refused, as they would
// make the codes below 967296 slightly more likely than the rest.
TEST(SixDigitCode, RejectsBiasedWordsAndKeepsLeadingZeros) {
    struct Case {
        std::vector<std::uint32_t> words;
        const char* code;
    };
    const Case cases[] = {
        {{42}, "000042"},
        {{0}, "000000"},
        {{999'999}, "999999"},
        {{4'293'999'999u}, "999999"},     // the last accepted word
        {{4'294'000'000u, 7}, "000007"},  // the first refused word is drawn again
        {{0xFFFFFFFFu, 4'294'000'001u, 123'456}, "123456"},
    };
    for (const Case& c : cases) {
        std::size_t next = 0;
        // Drawing more words than the case supplies makes at() throw, and the count below catches
        // drawing fewer, so each case fixes exactly how many words are refused.
        const std::string code = SixDigitCode::draw([&] { return c.words.at(next++); });
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(next, c.words.size());
    }
}

TEST(SixDigitCode, DrawsSixDigitsFromTheSecureGenerator) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string code = SixDigitCode::draw();
        ASSERT_EQ(code.size(), 6u);
        EXPECT_TRUE(std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) << code;
        seen.insert(code);
    }
    // Repeats are possible but rare: 200 draws form 19,900 pairs, each equal once in a million, so
    // about 0.02 repeats are expected. The bound leaves ample room for chance yet fails for a
    // generator that is stuck or has few values.
    EXPECT_GT(seen.size(), 190u);
}

}  // namespace
}  // namespace nolt
