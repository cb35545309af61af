/*
 * Exercises the pairing derivations, from an invitation's code and expiry to the agreed key, the
 * transcript, the confirmation words and the proofs. Most tests build two LocalPairing objects
 * that share a pair id and a code, swap their hellos through agreement() and compare what each
 * side derives. A fixed time is passed in, so expiry can be checked to the last representable
 * instant. The last test hands the same inputs to a Python script and compares the results line by
 * line, so an error shared by both C++ sides would still show.
 */
#include "handoff/LocalPairing.h"

#include "core/base/Base64.h"
#include "core/base/Hex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "support/ToolOutput.h"

namespace nolt {
namespace {

// A fixed time in whole seconds, which a double holds exactly, so adding 120 and comparing with ==
// below is exact.
const Timestamp kNow(800'000'000);

// Dereferences the parse result without a check, so pass only literals that are well-formed UUIDs.
UUID id(const char* text) { return *UUID::parse(text); }

// This id sorts before kRecorder (0A against F1). The tests of key agreement and of the transcript
// depend on the two ids having a definite order.
const UUID kComputer = id("0A4F0000-0000-4000-8000-000000000001");
const UUID kRecorder = id("F1C20000-0000-4000-8000-000000000002");
const UUID kPair = id("5B7A9C10-1234-4ABC-8DEF-0123456789AB");

std::vector<std::uint8_t> bytes(std::size_t count, std::uint8_t value) {
    return std::vector<std::uint8_t>(count, value);
}

// A given code is kept as it stands, even "12", which is not six digits long; only a drawn code is
// held to that form. The last check reuses the same device, pair id and code and still expects
// another public key, so the key cannot be derived from those inputs.
TEST(LocalPairing, DrawsASixDigitCodeOrKeepsTheGivenOneAndLives120Seconds) {
    const LocalPairing drawn(kComputer, "Desk", kPair, std::nullopt, kNow);
    ASSERT_EQ(drawn.code().size(), 6u);
    EXPECT_EQ(drawn.code().find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(drawn.expiresAt(), Timestamp(kNow.secondsSinceReferenceDate() + 120));
    EXPECT_EQ(LocalPairing(kRecorder, "Phone", kPair, "12", kNow).code(), "12");
    EXPECT_NE(drawn.hello().publicKey, LocalPairing(kComputer, "Desk", kPair, drawn.code(), kNow).hello().publicKey);
}

TEST(LocalPairing, BothSidesAgreeTheSameKeyWhicheverDeviceSortsFirst) {
    // The second round gives the computer the higher id. If either side put its own hello first
    // instead of ordering by device id, the keys would differ in these rounds.
    for (const auto& [first, second] : {std::pair(kComputer, kRecorder), std::pair(kRecorder, kComputer)}) {
        const LocalPairing computer(first, "Desk", kPair, std::nullopt, kNow);
        const LocalPairing recorder(second, "Phone", kPair, computer.code(), kNow);
        EXPECT_EQ(computer.bootstrapKey(), recorder.bootstrapKey());
        const auto onComputer = computer.agreement(recorder.hello(), kNow);
        const auto onRecorder = recorder.agreement(computer.hello(), kNow);
        ASSERT_TRUE(onComputer && onRecorder);
        EXPECT_EQ(*onComputer, *onRecorder);
        EXPECT_EQ(LocalPairing::confirmationWords(*onComputer), LocalPairing::confirmationWords(*onRecorder));
        EXPECT_NE(*onComputer, computer.bootstrapKey());
    }
    // The bootstrap key depends on both inputs: here one digit of the code changes, then the pair
    // id alone.
    EXPECT_NE(LocalPairing::bootstrapKey("123456", kPair), LocalPairing::bootstrapKey("123457", kPair));
    EXPECT_NE(LocalPairing::bootstrapKey("123456", kPair), LocalPairing::bootstrapKey("123456", kRecorder));
}

TEST(LocalPairing, AgreementRefusesExpiredInvitationsFirstThenMalformedHellos) {
    const LocalPairing computer(kComputer, "Desk", kPair, std::nullopt, kNow);
    const LocalPairing recorder(kRecorder, "Phone", kPair, computer.code(), kNow);
    const PairingHello good = recorder.hello();
    const Timestamp expiry = computer.expiresAt();
    // Stepping towards 0.0 gives the largest double below the expiry, about 0.0000001 seconds
    // earlier. It is still accepted while the expiry itself is refused, so an invitation's life
    // excludes its end point.
    const Timestamp justBefore(std::nextafter(expiry.secondsSinceReferenceDate(), 0.0));
    EXPECT_TRUE(computer.agreement(good, justBefore));
    EXPECT_EQ(computer.agreement(good, expiry).error(), HandoffError(LocalHandoffError::invitationExpired));

    // Each copy spoils one field of a hello that was accepted above, so a refusal can only come
    // from that field.
    PairingHello otherPair = good;
    otherPair.pairID = kRecorder;
    PairingHello ownDevice = good;
    ownDevice.deviceID = kComputer;
    PairingHello shortKey = good;
    shortKey.publicKey.pop_back();
    PairingHello longKey = good;
    longKey.publicKey.push_back(0);
    PairingHello noName = good;
    noName.name.clear();
    PairingHello lowOrder = good;
    lowOrder.publicKey = bytes(32, 0);
    for (const PairingHello& hello : {otherPair, ownDevice, shortKey, longKey, noName, lowOrder}) {
        EXPECT_EQ(computer.agreement(hello, kNow).error(), HandoffError(LocalHandoffError::invalidMessage));
        // The same bad hellos report expiry once the time is up, which fixes the order of the
        // checks: time first, contents second.
        EXPECT_EQ(computer.agreement(hello, expiry).error(), HandoffError(LocalHandoffError::invitationExpired));
    }
}

TEST(LocalPairing, HellosCutLongNamesButAReceivedNameIsBoundAsItCame) {
    const std::string longName(150, 'n');
    const LocalPairing computer(kComputer, longName, kPair, std::nullopt, kNow);
    EXPECT_EQ(computer.name(), longName);
    EXPECT_EQ(computer.hello().name, std::string(100, 'n'));
    // The limit counts characters, not bytes: "é" takes two bytes in UTF-8 but uses one of the 100
    // places, leaving 99 for the "x".
    EXPECT_EQ(PairingHello::make(kPair, kRecorder, "é" + std::string(120, 'x'), {}).name, "é" + std::string(99, 'x'));

    const LocalPairing recorder(kRecorder, "Phone", kPair, computer.code(), kNow);
    // hello() has already cut the name to 100, so the long one is put back to stand for a peer
    // that sent 150 characters. Cutting it again on receipt would make the two transcripts differ.
    PairingHello received = computer.hello();
    received.name = longName;
    const std::string transcript = *LocalPairing::transcript(recorder.hello(), received);
    EXPECT_NE(transcript.find(longName), std::string::npos);
}

TEST(LocalPairing, ProofsVerifyOnlyForTheSameKeyChallengeAndPairID) {
    const auto key = bytes(32, 7);
    const auto challenge = bytes(32, 9);
    const HMACSHA256::Code proof = LocalPairing::proof(key, challenge, kPair);
    EXPECT_TRUE(LocalPairing::verifies(proof, key, challenge, kPair));
    auto otherKey = key;
    // A single flipped bit is enough to fail, here in the first byte of the key and below in the
    // last byte of the challenge.
    otherKey[0] ^= 1;
    auto otherChallenge = challenge;
    otherChallenge[31] ^= 1;
    EXPECT_FALSE(LocalPairing::verifies(proof, otherKey, challenge, kPair));
    EXPECT_FALSE(LocalPairing::verifies(proof, key, otherChallenge, kPair));
    EXPECT_FALSE(LocalPairing::verifies(proof, key, challenge, kRecorder));
    // A proof cut to 31 of its 32 bytes must fail although each byte left is right; comparing only
    // the bytes received would let it through.
    EXPECT_FALSE(LocalPairing::verifies(std::span(proof).first(31), key, challenge, kPair));
}

// The transcript, the bootstrap key and the words, computed again by Python's json, hashlib and
// python3-cryptography from the same inputs.
TEST(LocalPairing, TranscriptKeysAndWordsMatchAnIndependentImplementation) {
    // Arguments are the word list, pair id, code and label, then three per hello (device id, name,
    // public key), then any number of keys. The pair id is the HKDF salt and the label its info.
    // Each word is picked by the low six bits of one of the first four digest bytes: 0xC5 & 63 is
    // 5, the sixth word.
    constexpr const char* kPython = R"py(
import base64, hashlib, json, sys
from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.kdf.hkdf import HKDF
words = sys.argv[1].split(" ")
pair, code, label = sys.argv[2], sys.argv[3], sys.argv[4]
hellos = [dict(pairID=pair, deviceID=d, name=bytes.fromhex(n).decode(), publicKey=base64.b64encode(bytes.fromhex(k)).decode())
          for d, n, k in (sys.argv[5:8], sys.argv[8:11])]
hellos.sort(key=lambda h: h["deviceID"])
print(json.dumps(hellos, separators=(",", ":"), sort_keys=True, ensure_ascii=False).replace("/", "\\/").encode().hex())
print(HKDF(hashes.SHA256(), 32, pair.encode(), label.encode()).derive(code.encode()).hex())
for key in sys.argv[11:]:
    digest = hashlib.sha256(bytes.fromhex(key)).digest()
    print(" ".join(words[b & 63] for b in digest[:4]))
)py";
    // The name needs escaped quotes and an escaped slash, and carries non-ASCII text that must
    // stay unescaped. The recorder's 0xFB bytes encode in Base64 as a repeating "+/v7", so "+" is
    // covered too.
    const PairingHello computer{kPair, kComputer, "Salle de réunion \"A\"/B ✓", bytes(32, 0xFF)};
    const PairingHello recorder{kPair, kRecorder, "Léa's phone", bytes(32, 0xFB)};
    const std::string transcript = *LocalPairing::transcript(recorder, computer);
    EXPECT_EQ(transcript, *LocalPairing::transcript(computer, recorder));
    // The key is hashed before words are picked, so keys of 2 and 64 bytes work like those of 32.
    const std::vector<std::vector<std::uint8_t>> keys = {bytes(32, 0), bytes(32, 1), {0xde, 0xad}, bytes(64, 0x5c)};

    std::vector<std::string> arguments = {"-c",         kPython,  std::string(LocalPairing::kWordList),
                                          kPair.text(), "042917", std::string(LocalPairing::kTLSLabel)};
    for (const PairingHello* hello : {&computer, &recorder}) {
        arguments.push_back(hello->deviceID.text());
        // Names travel as hex, so quotes and accents reach Python unchanged whatever its locale.
        arguments.push_back(
            Hex::lowerCase(std::span(reinterpret_cast<const std::uint8_t*>(hello->name.data()), hello->name.size())));
        arguments.push_back(Hex::lowerCase(hello->publicKey));
    }
    // Keep this in the order the script prints: transcript, bootstrap key, then one line of words
    // for each key.
    std::vector<std::string> expected = {
        Hex::lowerCase(std::span(reinterpret_cast<const std::uint8_t*>(transcript.data()), transcript.size())),
        Hex::lowerCase(LocalPairing::bootstrapKey("042917", kPair))};
    for (const auto& key : keys) {
        arguments.push_back(Hex::lowerCase(key));
        expected.push_back(LocalPairing::confirmationWords(key));
    }
    std::istringstream output(test::toolOutput("/usr/bin/python3", arguments));
    std::vector<std::string> lines;
    for (std::string line; std::getline(output, line);) lines.push_back(line);
    EXPECT_EQ(lines, expected);
    // The first two lines are hex. From index 2 on, three spaces mean four words.
    for (std::size_t at = 2; at < expected.size(); ++at) {
        EXPECT_EQ(std::count(expected[at].begin(), expected[at].end(), ' '), 3) << expected[at];
    }
    // The key of 0xFF bytes is all "/" in Base64, which the encoding writes escaped.
    EXPECT_NE(transcript.find("\\/\\/"), std::string::npos);
}

}  // namespace
}  // namespace nolt
