#include "handoff/LocalMessage.h"

#include <gtest/gtest.h>

#include "HandoffFixtures.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

const UUID kMessagePair = *UUID::parse("5B7A9C10-1234-4ABC-8DEF-0123456789AB");

TEST(LocalMessage, EncodesOnlyWhatIsPresentInKeyOrder) {
    EXPECT_EQ(LocalMessage(LocalMessage::Kind::authenticated).encoded(), "{\"kind\":\"authenticated\",\"version\":1}");
    LocalMessage segment(LocalMessage::Kind::segment);
    segment.captureID = kMessagePair;
    segment.names = std::vector<std::string>{"segments/0001.aac"};
    segment.data = std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF};
    EXPECT_EQ(segment.encoded(),
              "{\"captureID\":\"5B7A9C10-1234-4ABC-8DEF-0123456789AB\",\"data\":\"\\/\\/\\/\\/\",\"kind\":\"segment\","
              "\"names\":[\"segments\\/0001.aac\"],\"version\":1}");
    EXPECT_EQ(LocalMessage::decode(*segment.encoded()), segment);
}

TEST(LocalMessage, RoundTripsEveryMember) {
    LocalMessage pair(LocalMessage::Kind::pair);
    pair.pairID = kMessagePair;
    pair.pairing = PairingHello{kMessagePair, UUID::random(), "Léa's phone", std::vector<std::uint8_t>(32, 9)};
    pair.names = std::vector<std::string>{};
    pair.message = "A text / with a slash";
    EXPECT_EQ(LocalMessage::decode(*pair.encoded()), pair);
    // UUIDs are read in either case; unknown members are ignored.
    const auto lower = LocalMessage::decode(
        R"({"kind":"done","version":1,"captureID":"5b7a9c10-1234-4abc-8def-0123456789ab","later":true})");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->captureID, kMessagePair);
}

// The manifest's digest is taken over its own encoding, so a hello must carry exactly those
// bytes and an ack exactly the receipt's.
TEST(LocalMessage, NestsTheManifestAndTheReceiptInTheirOwnEncodings) {
    test::TemporaryDirectory root;
    PosixFileSystem files;
    const CaptureBundle bundle = test::recordBundle(files, root.path(), 2, 1);
    const LocalCaptureManifest manifest = LocalCaptureManifest::make(bundle).value();
    LocalMessage hello(LocalMessage::Kind::hello);
    hello.manifest = manifest;
    const std::string helloBytes = hello.encoded().value();
    EXPECT_EQ(helloBytes, "{\"kind\":\"hello\",\"manifest\":" + manifest.encoded().value() + ",\"version\":1}");
    const auto helloBack = LocalMessage::decode(helloBytes);
    ASSERT_TRUE(helloBack);
    EXPECT_EQ(*helloBack, hello);
    EXPECT_EQ(helloBack->manifest->digest(), manifest.digest());

    LocalMessage ack(LocalMessage::Kind::ack);
    ack.receipt = LocalCaptureReceipt::make(manifest.captureID, manifest.digest().value(), Timestamp(12.25));
    const std::string ackBytes = ack.encoded().value();
    EXPECT_EQ(ackBytes, "{\"kind\":\"ack\",\"receipt\":" + ack.receipt->encoded().value() + ",\"version\":1}");
    EXPECT_EQ(LocalMessage::decode(ackBytes), ack);

    for (const char* text : {R"({"version":1,"kind":"hello","manifest":{"schemaVersion":1}})",
                             R"({"version":1,"kind":"ack","receipt":{"schemaVersion":1}})",
                             R"({"version":1,"kind":"ack","receipt":[]})"}) {
        const auto decoded = LocalMessage::decode(text);
        ASSERT_FALSE(decoded) << text;
        EXPECT_TRUE(std::holds_alternative<JSONError>(decoded.error())) << text;
    }
}

TEST(LocalMessage, DecodingNeedsAVersionAndAKnownKindAndTheRightTypes) {
    for (const char* text :
         {R"({"kind":"done"})", R"({"version":1})", R"({"version":"1","kind":"done"})",
          R"({"version":1,"kind":"resume"})", R"({"version":1,"kind":"done","data":"Zg="})",
          R"({"version":1,"kind":"done","captureID":"not an id"})", R"({"version":1,"kind":"missing","names":[1]})",
          R"({"version":1,"kind":"pair","pairing":{"pairID":"5B7A9C10-1234-4ABC-8DEF-0123456789AB"}})", "[]",
          "not json"}) {
        const auto decoded = LocalMessage::decode(text);
        ASSERT_FALSE(decoded) << text;
        EXPECT_TRUE(std::holds_alternative<JSONError>(decoded.error())) << text;
    }
    // Decoding does not judge the version: the channel does.
    EXPECT_EQ(LocalMessage::decode(R"({"version":2,"kind":"done"})")->version, 2);
}

TEST(LocalMessage, ARefusedMemberIsNamedWhereItSitsInTheMessage) {
    using Code = JSONError::Code;
    const std::string id = "\"C0FFEE00-1234-4ABC-8DEF-0123456789AB\"";
    const std::string manifestStart = R"({"schemaVersion":1,"captureID":)" + id + R"(,"sidecar":"","markers":"")";
    const struct {
        std::string text;
        Code code;
        std::string path;
    } cases[] = {
        {R"({"version":1,"kind":"done","data":"Zg="})", Code::typeMismatch, "data"},
        {R"({"version":1,"kind":"done","pairID":7})", Code::typeMismatch, "pairID"},
        {R"({"version":1,"kind":"missing","names":["0001.aac",1]})", Code::typeMismatch, "names[1]"},
        {R"({"version":1,"kind":"missing","names":"0001.aac"})", Code::typeMismatch, "names"},
        {R"({"version":1,"kind":"pair","pairing":[]})", Code::typeMismatch, "pairing"},
        {R"({"version":1,"kind":"pair","pairing":{"pairID":)" + id + "}}", Code::missing, "pairing.deviceID"},
        {R"({"version":1,"kind":"hello","manifest":)" + manifestStart + "}}", Code::missing, "manifest.segments"},
        {R"({"version":1,"kind":"hello","manifest":)" + manifestStart + R"(,"consent":null,"segments":[]}})",
         Code::missing, "manifest.consent"},
        {R"({"version":1,"kind":"hello","manifest":)" + manifestStart + R"(,"segments":[{"schemaVersion":1}]}})",
         Code::missing, "manifest.segments[0].captureID"},
        {R"({"version":1,"kind":"hello","manifest":)" + manifestStart + R"(,"segments":[],"photos":{}}})",
         Code::typeMismatch, "manifest.photos"},
        {R"({"version":1,"kind":"ack","receipt":{"schemaVersion":1,"captureID":"x"}})", Code::typeMismatch,
         "receipt.captureID"},
    };
    for (const auto& c : cases) {
        const auto decoded = LocalMessage::decode(c.text);
        ASSERT_FALSE(decoded) << c.text;
        const JSONError* error = std::get_if<JSONError>(&decoded.error());
        ASSERT_NE(error, nullptr) << c.text;
        EXPECT_EQ(error->code, c.code) << c.text;
        EXPECT_EQ(error->path, c.path) << c.text;
    }
}

TEST(LocalMessage, EightMebibytesOfSlashesEncodeBeyondTheFrameLimit) {
    LocalMessage segment(LocalMessage::Kind::segment);
    segment.data = std::vector<std::uint8_t>(8 * 1024 * 1024, 0xFF);
    EXPECT_GT(segment.encoded()->size(), 12'582'912u);
    segment.data = std::vector<std::uint8_t>(8 * 1024 * 1024, 0x10);
    EXPECT_LT(segment.encoded()->size(), 12'582'912u);
}

}  // namespace
}  // namespace nolt
