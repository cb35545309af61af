// Random inputs through this code and through python3-cryptography (and Python's own hmac and
// base64), which must give the same bytes.
#include "core/base/AESGCM.h"
#include "core/base/Base64.h"
#include "core/base/HKDF.h"
#include "core/base/HMACSHA256.h"
#include "core/base/Hex.h"
#include "core/base/SecureRandom.h"
#include "core/base/X25519.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CryptoTestBytes.h"
#include "support/ToolOutput.h"

namespace nolt {
namespace {

// Each argument is one request, a kind and its fields in hexadecimal, parted by colons; each
// answer is one line of hexadecimal, in the order asked. An empty field decodes to empty bytes,
// which "or None" turns into a missing salt or missing associated data. The HKDF length travels as
// a single byte, read back as a number by b[3][0], so it cannot exceed 255.
constexpr const char* kPython = R"py(
import base64, hashlib, hmac, sys
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric.x25519 import X25519PrivateKey, X25519PublicKey
from cryptography.hazmat.primitives.ciphers.aead import AESGCM
from cryptography.hazmat.primitives.kdf.hkdf import HKDF
raw = lambda key: key.public_key().public_bytes(serialization.Encoding.Raw, serialization.PublicFormat.Raw)
for line in sys.argv[1:]:
    kind, *fields = line.split(":")
    b = [bytes.fromhex(f) for f in fields]
    if kind == "hmac":
        out = hmac.new(b[0], b[1], hashlib.sha256).digest()
    elif kind == "hkdf":
        out = HKDF(hashes.SHA256(), b[3][0], b[1] or None, b[2]).derive(b[0])
    elif kind == "x25519":
        mine, theirs = X25519PrivateKey.from_private_bytes(b[0]), X25519PrivateKey.from_private_bytes(b[1])
        out = raw(mine) + mine.exchange(theirs.public_key())
    elif kind == "gcm":
        out = AESGCM(b[0]).encrypt(b[1], b[2], b[3] or None)
    elif kind == "base64":
        out = base64.b64encode(b[0])
    print(out.hex())
)py";

// A count of zero is allowed and gives an empty vector, which is how the empty messages, salts and
// plaintexts below arise.
std::vector<std::uint8_t> randomBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    SecureRandom::fill(bytes);
    return bytes;
}

// The bound must not be zero. The remainder favours small results very slightly, which does not
// matter for choosing lengths.
std::size_t randomBelow(std::size_t bound) {
    std::uint32_t word = 0;
    SecureRandom::fill(std::span(reinterpret_cast<std::uint8_t*>(&word), sizeof word));
    return word % bound;
}

// For the keys and nonces, whose length is part of their type.
template <std::size_t N>
std::array<std::uint8_t, N> randomArray() {
    std::array<std::uint8_t, N> out{};
    SecureRandom::fill(out);
    return out;
}

std::vector<std::uint8_t> joined(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second) {
    std::vector<std::uint8_t> out(first.begin(), first.end());
    out.insert(out.end(), second.begin(), second.end());
    return out;
}

TEST(CryptoAgainstPython, RandomInputsGiveTheSameBytes) {
    std::vector<std::string> requests;
    std::vector<std::string> expected;
    // The two vectors grow together, so an answer's line number finds both its request and the
    // bytes expected for it.
    auto add = [&](std::string request, std::span<const std::uint8_t> ours) {
        requests.push_back(std::move(request));
        expected.push_back(Hex::lowerCase(ours));
    };
    for (int round = 0; round < 25; ++round) {
        const auto key = randomBytes(randomBelow(100));
        const auto message = randomBytes(randomBelow(300));
        add("hmac:" + Hex::lowerCase(key) + ":" + Hex::lowerCase(message), HMACSHA256::code(key, message));

        // The input key has at least one byte, while salt and info may be empty. An empty salt and
        // a missing one give the same HKDF result, because HMAC pads a short key with zeros.
        const auto inputKey = randomBytes(1 + randomBelow(64));
        const auto salt = randomBytes(randomBelow(64));
        const auto info = randomBytes(randomBelow(64));
        // Up to 100 bytes, so outputs run from part of one 32-byte SHA-256 block to part of a
        // fourth.
        const std::uint8_t length = static_cast<std::uint8_t>(1 + randomBelow(100));
        add("hkdf:" + Hex::lowerCase(inputKey) + ":" + Hex::lowerCase(salt) + ":" + Hex::lowerCase(info) + ":" +
                Hex::lowerCase(std::span(&length, 1)),
            HKDF::sha256(inputKey, salt, info, length));

        // Any 32 bytes serve as an X25519 private key, since the function fixes the bits that
        // matter itself. The peer's public key is derived from such a key and so is not of low
        // order, which is why value() can be taken directly.
        const auto mine = randomArray<32>();
        const auto theirs = randomArray<32>();
        const X25519 own = X25519::fromPrivateBytes(mine);
        const X25519 peer = X25519::fromPrivateBytes(theirs);
        add("x25519:" + Hex::lowerCase(mine) + ":" + Hex::lowerCase(theirs),
            joined(own.publicKey(), own.sharedSecret(peer.publicKey()).value()));

        const auto gcmKey = randomArray<32>();
        const auto nonce = randomArray<12>();
        const auto plaintext = randomBytes(randomBelow(1000));
        const auto associated = randomBytes(randomBelow(100));
        // Python returns the ciphertext with the tag behind it in one string, so ours are joined
        // in that order.
        const AESGCM::Sealed sealed = AESGCM::seal(gcmKey, nonce, plaintext, associated);
        add("gcm:" + Hex::lowerCase(gcmKey) + ":" + Hex::lowerCase(nonce) + ":" + Hex::lowerCase(plaintext) + ":" +
                Hex::lowerCase(associated),
            joined(sealed.ciphertext, sealed.tag));

        const auto bytes = randomBytes(randomBelow(80));
        // The script prints hexadecimal for this kind too, so what is compared is the bytes of the
        // Base64 text. Python checks the encoder; the next line checks the decoder against it.
        add("base64:" + Hex::lowerCase(bytes), test::textBytes(Base64::encode(bytes)));
        EXPECT_EQ(Base64::decode(Base64::encode(bytes)), bytes);
    }
    // After -c, Python's sys.argv[0] is "-c" itself, so the script's sys.argv[1:] starts at the
    // first request. One process answers all 125 requests, five from each round.
    std::vector<std::string> arguments{"-c", kPython};
    arguments.insert(arguments.end(), requests.begin(), requests.end());
    std::istringstream output(test::toolOutput("/usr/bin/python3", arguments));
    std::string line;
    std::size_t at = 0;
    while (std::getline(output, line)) {
        // Stops the test on a surplus line, before it would index past the end of both vectors.
        ASSERT_LT(at, expected.size());
        EXPECT_EQ(line, expected[at]) << requests[at];
        ++at;
    }
    // Without this, a script that fails at once and prints nothing would pass, as the loop would
    // compare nothing.
    EXPECT_EQ(at, expected.size()) << "python3-cryptography answered only " << at << " requests";
}

}  // namespace
}  // namespace nolt
