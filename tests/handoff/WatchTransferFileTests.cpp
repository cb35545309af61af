/*
 * Pins down the descriptor that travels with a transferred file: which names, sizes and digests it
 * accepts, how it is checked against the bytes, and how it goes to JSON and back. Checking happens
 * in separate steps. Decoding looks only at the presence and type of members, validate applies the
 * rules for each kind, and verify compares length and digest with the actual bytes. A caller that
 * decodes a descriptor therefore still has to validate it.
 */
#include "handoff/WatchTransferFile.h"

#include "core/base/SHA256.h"
#include "core/json/JSONDocument.h"
#include "handoff/HandoffJSONMembers.h"
#include "handoff/TransferDisk.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using Kind = WatchTransferFile::Kind;

const UUID kFileCapture = *UUID::parse("C0FFEE00-1234-4ABC-8DEF-0123456789AB");

// Fills in the descriptor directly, without the checks that make runs, so the tests can hold
// invalid ones. The default digest is well formed but need not belong to a file of byteCount
// bytes.
WatchTransferFile described(Kind kind, std::string name, std::int64_t byteCount,
                            std::string sha256 = SHA256::hexDigest("x")) {
    return WatchTransferFile{1, kFileCapture, kind, std::move(name), byteCount, std::move(sha256)};
}

// Segments are named 0001.aac to 4096.aac with exactly four digits, the manifest has one fixed
// name, and a photo is an upper-case UUID with .jpg. Names are case-sensitive. Sizes start at 1
// and the upper limits are inclusive: 8 MiB for a segment, 1 MiB for the manifest and 4 MiB for a
// photo, so 8'388'608 passes and 8'388'609 does not.
TEST(WatchTransferFile, ValidatesTheNameAndSizeOfEachKind) {
    struct Case {
        WatchTransferFile file;
        bool valid;
    };
    const std::string digest = SHA256::hexDigest("x");
    std::string upper = digest;
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Everything but the version is valid here, so the refusal can come only from schemaVersion.
    WatchTransferFile version2 = described(Kind::segment, "0001.aac", 1);
    version2.schemaVersion = 2;
    const Case cases[] = {
        {described(Kind::segment, "0001.aac", 1), true},
        {described(Kind::segment, "4096.aac", 8'388'608), true},
        {described(Kind::segment, "0000.aac", 1), false},
        {described(Kind::segment, "4097.aac", 1), false},
        {described(Kind::segment, "1.aac", 1), false},
        {described(Kind::segment, "00001.aac", 1), false},
        {described(Kind::segment, "0001.AAC", 1), false},
        {described(Kind::segment, "0001.aac", 8'388'609), false},
        {described(Kind::segment, "0001.aac", 0), false},
        {described(Kind::manifest, "manifest.json", 1'048'576), true},
        {described(Kind::manifest, "manifest.json", 1'048'577), false},
        {described(Kind::manifest, "manifest.json", 0), false},
        {described(Kind::manifest, "Manifest.json", 10), false},
        {described(Kind::photo, "5B7A9C10-1234-4ABC-8DEF-0123456789AB.jpg", 4'194'304), true},
        {described(Kind::photo, "5b7a9c10-1234-4abc-8def-0123456789ab.jpg", 10), false},
        {described(Kind::photo, "5B7A9C10-1234-4ABC-8DEF-0123456789AB.jpg", 4'194'305), false},
        {described(Kind::photo, "5B7A9C10-1234-4ABC-8DEF-0123456789AB.jpg", 0), false},
        {described(Kind::segment, "0001.aac", 1, upper), false},
        {described(Kind::segment, "0001.aac", 1, digest.substr(1)), false},
        {described(Kind::segment, "0001.aac", 1, digest + "0"), false},
        {version2, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.file.validate().has_value(), c.valid) << c.file.name << " " << c.file.byteCount;
        if (!c.valid) {
            EXPECT_EQ(c.file.validate().error(), HandoffError(WatchTransferError::invalidPacket));
        }
    }
}

TEST(WatchTransferFile, VerifiesLengthAndDigestOfTheBytes) {
    const auto file = WatchTransferFile::make(kFileCapture, Kind::segment, "0002.aac", "audio bytes");
    ASSERT_TRUE(file);
    // make derives both values from the bytes it is given: "audio bytes" has 11 characters.
    EXPECT_EQ(file->byteCount, 11);
    EXPECT_EQ(file->sha256, SHA256::hexDigest("audio bytes"));
    EXPECT_TRUE(file->verify("audio bytes"));
    // The changed text has the same 11 bytes in length, so only the digest can tell it apart.
    EXPECT_EQ(file->verify("audio bytez").error(), HandoffError(WatchTransferError::invalidPacket));
    WatchTransferFile longer = *file;
    // Now the digest still fits and only the length is wrong, which shows that verify checks both.
    longer.byteCount = 12;
    EXPECT_EQ(longer.verify("audio bytes").error(), HandoffError(WatchTransferError::invalidPacket));
    // make applies the naming rules too, so it never hands out a descriptor for segment 0000.
    EXPECT_EQ(WatchTransferFile::make(kFileCapture, Kind::segment, "0000.aac", "x").error(),
              HandoffError(WatchTransferError::invalidPacket));
}

TEST(WatchTransferFile, EncodesInSortedKeysAndDecodesWithoutValidating) {
    // 9999 lies above the last permitted segment, 4096. That it survives the round trip shows that
    // read does not validate.
    const WatchTransferFile file = described(Kind::segment, "9999.aac", 5);
    JSONWriter writer(TransferDisk::kEncodingStyle);
    file.write(writer);
    // finish is called on an rvalue, so the writer is used up and must not be written to
    // afterwards.
    const std::string text = *std::move(writer).finish();
    EXPECT_EQ(text,
              "{\"byteCount\":5,\"captureID\":\"C0FFEE00-1234-4ABC-8DEF-0123456789AB\",\"kind\":\"segment\","
              "\"name\":\"9999.aac\",\"schemaVersion\":1,\"sha256\":\"" +
                  SHA256::hexDigest("x") + "\"}");
    auto document = JSONDocument::parse(text);
    EXPECT_EQ(HandoffJSON::decoded(document->root(), WatchTransferFile::read), file);

    auto other = JSONDocument::parse(
        R"({"byteCount":5,"captureID":"C0FFEE00-1234-4ABC-8DEF-0123456789AB","kind":"video","name":"a","schemaVersion":1,"sha256":"0"})");
    // An unknown kind is refused already while decoding, as a JSONError and not as invalidPacket,
    // because Kind has no value to hold it.
    const auto refused = HandoffJSON::decoded(other->root(), WatchTransferFile::read);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(std::holds_alternative<JSONError>(refused.error()));
}

// Members are read in the order schemaVersion, captureID, kind, name, byteCount, sha256, which is
// not the sorted order they are written in. Several texts lack later members as well, yet the
// error names the first wrong one: 1.5 as version is reported although kind, name and the others
// are absent. A null counts as missing, and the string "5" is not converted to a number.
TEST(WatchTransferFile, ARefusedDescriptorNamesItsFirstWrongMember) {
    using Code = JSONError::Code;
    const std::string id = "\"captureID\":\"C0FFEE00-1234-4ABC-8DEF-0123456789AB\"";
    const std::string rest = "\"name\":\"0001.aac\",\"byteCount\":5,\"sha256\":\"0\"";
    const struct {
        std::string text;
        JSONError error;
    } cases[] = {
        {"[]", {.code = Code::typeMismatch}},
        {"{" + id + ",\"kind\":\"segment\"," + rest + "}", {.code = Code::missing, .path = "schemaVersion"}},
        {"{\"schemaVersion\":1.5," + id + "}", {.code = Code::notWholeNumber, .path = "schemaVersion"}},
        {"{\"schemaVersion\":1,\"captureID\":\"C0FFEE\"}",
         {.code = Code::typeMismatch, .path = "captureID", .expected = "a UUID"}},
        {"{\"schemaVersion\":1," + id + "," + rest + "}", {.code = Code::missing, .path = "kind"}},
        {"{\"schemaVersion\":1," + id + ",\"kind\":\"video\"," + rest + "}",
         {.code = Code::typeMismatch, .path = "kind", .expected = "segment, manifest or photo"}},
        {"{\"schemaVersion\":1," + id + ",\"kind\":\"photo\",\"name\":7}",
         {.code = Code::typeMismatch, .path = "name"}},
        {"{\"schemaVersion\":1," + id + ",\"kind\":\"photo\",\"name\":\"a\",\"byteCount\":\"5\"}",
         {.code = Code::typeMismatch, .path = "byteCount"}},
        {"{\"schemaVersion\":1," + id + ",\"kind\":\"photo\",\"name\":\"a\",\"byteCount\":5,\"sha256\":null}",
         {.code = Code::missing, .path = "sha256"}},
    };
    for (const auto& c : cases) {
        auto document = JSONDocument::parse(c.text);
        // The texts are all well-formed JSON, so the refusal below comes from read and not from
        // the parser.
        ASSERT_TRUE(document) << c.text;
        const auto refused = HandoffJSON::decoded(document->root(), WatchTransferFile::read);
        ASSERT_FALSE(refused) << c.text;
        const JSONError* error = std::get_if<JSONError>(&refused.error());
        ASSERT_NE(error, nullptr) << c.text;
        EXPECT_EQ(error->code, c.error.code) << c.text;
        EXPECT_EQ(error->path, c.error.path) << c.text;
        // Rows without an expected text leave that part of the error unchecked; they don't claim
        // that it is empty.
        if (!c.error.expected.empty()) {
            EXPECT_EQ(error->expected, c.error.expected) << c.text;
        }
    }
}

}  // namespace
}  // namespace nolt
