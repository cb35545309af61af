/*
 * Pins down the stored forms of cloud receipts, receipt requests and preferences, and the rules
 * for accepting them. Receipts are built from fixed ids, digests and key bytes, so their text and
 * authentication code can be compared exactly, the code with one computed by Python. The refusal
 * tests change one member at a time, in the decoded receipt for verify or in the text for decode.
 * The last group saves and loads preferences and ties the confirmed fingerprint to the identity
 * file in the synced folder.
 */
#include "handoff/CloudHandoffPreferences.h"
#include "handoff/CloudHandoffReceipt.h"

#include "HandoffFixtures.h"
#include "support/DiskFiles.h"
#include "support/TestSupport.h"
#include "support/ToolOutput.h"

#include "core/base/Base64.h"
#include "core/base/Hex.h"
#include "core/base/SHA256.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

namespace fs = std::filesystem;

// Contains letters as well as digits, so its case matters: the JSON holds it in upper case, while
// the key derivation takes it in lower case.
const UUID kRecordCapture = *UUID::parse("0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3");
const std::string kEnvelopeDigest(64, 'e');
// Ends in zeros and differs from the envelope digest, so swapping the two fields would show up in
// the comparisons.
const std::string kContentDigest = std::string(32, 'c') + std::string(32, '0');

// Fills the key with consecutive bytes starting at seed * 3: seed 1 gives 3, 4, 5 and seed 2 gives
// 6, 7, 8. The id stays the same unless one is passed, so two seeds make keys that differ only in
// their bytes.
CloudHandoffKey cloudKey(std::uint8_t seed, const char* id = "F1E2D3C4-B5A6-4978-8A9B-0C1D2E3F4A5B") {
    HandoffKey key;
    for (std::size_t at = 0; at < key.data.size(); ++at) key.data[at] = static_cast<std::uint8_t>(seed * 3 + at);
    return CloudHandoffKey{*UUID::parse(id), key};
}

// The time ends in .5, which a double holds exactly, so it prints as 794412245.5 without rounding
// digits.
CloudHandoffReceipt sampleReceipt(const CloudHandoffKey& key = cloudKey(1)) {
    return CloudHandoffReceipt::make(kRecordCapture, key, kEnvelopeDigest, kContentDigest, Timestamp(794'412'245.5))
        .value();
}

// The receipt's text, its code taken again by Python's hmac over HKDF from python3-cryptography.
TEST(CloudRecords, AReceiptIsItsFixedEncodingAuthenticatedIndependently) {
    const CloudHandoffReceipt receipt = sampleReceipt();
    // This is the text that gets authenticated: compact JSON with its keys in alphabetical order
    // and an empty authentication member, since the code cannot cover itself.
    const std::string canonical =
        "{\"authentication\":\"\",\"captureID\":\"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3\","
        "\"contentSHA256\":\"" +
        kContentDigest + "\",\"envelopeSHA256\":\"" + kEnvelopeDigest +
        "\",\"keyID\":\"F1E2D3C4-B5A6-4978-8A9B-0C1D2E3F4A5B\",\"receivedAt\":794412245.5,"
        "\"schemaVersion\":1}";
    // Derives a 32-byte key with HKDF-SHA256, using the label as the salt and the lower-case
    // capture id as the info, then prints the HMAC-SHA256 of the canonical text in hex. Each
    // capture thus gets its own authentication key from the shared one.
    constexpr const char* kPython = R"py(
import hmac, hashlib, sys
from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.kdf.hkdf import HKDF
key = HKDF(hashes.SHA256(), 32, sys.argv[2].encode(), sys.argv[3].lower().encode()).derive(bytes.fromhex(sys.argv[1]))
print(hmac.new(key, sys.argv[4].encode(), hashlib.sha256).hexdigest())
)py";
    // With -c, Python sets sys.argv[0] to "-c", so the key, label, capture id and text that follow
    // are arguments 1 to 4.
    const std::string printed = test::toolOutput(
        "/usr/bin/python3", {"-c", kPython, Hex::lowerCase(cloudKey(1).key.data),
                             std::string(CloudHandoffReceipt::kReceiptLabel), kRecordCapture.text(), canonical});
    EXPECT_EQ(printed, Hex::lowerCase(receipt.authentication) + "\n");
    // The label goes into the key derivation, so changing it would invalidate the receipts already
    // written.
    EXPECT_EQ(CloudHandoffReceipt::kReceiptLabel.size(), 21u);

    std::string encoded = canonical;
    // The first pair of adjacent quotes is the empty authentication value. Replacing those two
    // characters with the quoted Base64 code gives the finished file text.
    encoded.replace(encoded.find("\"\""), 2, "\"" + Base64::encode(receipt.authentication) + "\"");
    EXPECT_EQ(receipt.encoded().value(), encoded);
    const CloudHandoffReceipt decoded = CloudHandoffReceipt::decode(encoded).value();
    EXPECT_EQ(decoded, receipt);
    EXPECT_TRUE(decoded.verify(cloudKey(1)));

    // Read from a file with other spacing, another order and an extra key, it still verifies.
    const std::string loose = "{ \"schemaVersion\": 1, \"extra\": [1], " + encoded.substr(1);
    EXPECT_TRUE(CloudHandoffReceipt::decode(loose)->verify(cloudKey(1)));
}

TEST(CloudRecords, AnyChangedFieldOrAnotherKeyFailsVerification) {
    const CloudHandoffReceipt receipt = sampleReceipt();
    // Applies one change to a copy and leaves the old code in place, so verification has to notice
    // the change itself.
    const auto changed = [&](auto change) {
        CloudHandoffReceipt copy = receipt;
        change(copy);
        return copy;
    };
    // The changes cover each member of the receipt. The upper-case digest stands for the same
    // number as the original and is still refused, and the 63 and 65 digit cases sit on either
    // side of the required 64.
    const std::vector<std::pair<const char*, CloudHandoffReceipt>> cases = {
        {"a digest character", changed([](auto& r) { r.envelopeSHA256[10] = 'f'; })},
        {"the content digest", changed([](auto& r) { r.contentSHA256[63] = '1'; })},
        {"receivedAt by a millisecond", changed([](auto& r) { r.receivedAt = Timestamp(794'412'245.501); })},
        {"the capture id", changed([](auto& r) { r.captureID = UUID::random(); })},
        {"the key id", changed([](auto& r) { r.keyID = UUID::random(); })},
        {"schema version 2", changed([](auto& r) { r.schemaVersion = 2; })},
        {"an upper-case digest", changed([](auto& r) { r.envelopeSHA256 = std::string(64, 'E'); })},
        {"63 digits", changed([](auto& r) { r.contentSHA256.pop_back(); })},
        {"65 digits", changed([](auto& r) { r.contentSHA256.push_back('0'); })},
        {"a short code", changed([](auto& r) { r.authentication.pop_back(); })},
        {"a flipped code bit", changed([](auto& r) { r.authentication[0] ^= 1; })},
    };
    for (const auto& [what, bad] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(bad.verify(cloudKey(1)).error(), HandoffError(CloudHandoffError::invalidReceipt));
    }
    // This key has the same id as the right one, so only its bytes can cause the refusal.
    EXPECT_EQ(receipt.verify(cloudKey(2)).error(), HandoffError(CloudHandoffError::invalidReceipt));
    // The same key bytes under another id are another key.
    EXPECT_EQ(receipt.verify(cloudKey(1, "00000000-0000-4000-8000-000000000001")).error(),
              HandoffError(CloudHandoffError::invalidReceipt));
    // A receipt for another capture verifies: comparing the capture is the caller's.
    const CloudHandoffReceipt other =
        CloudHandoffReceipt::make(UUID::random(), cloudKey(1), kEnvelopeDigest, kContentDigest, Timestamp(1)).value();
    EXPECT_TRUE(other.verify(cloudKey(1)));

    std::string encoded = receipt.encoded().value();
    // Keeps the text from captureID onwards, which removes the authentication member altogether. A
    // missing member already fails in decode, before there is a receipt to verify.
    const std::string withoutCode = "{" + encoded.substr(encoded.find("\"captureID\""));
    EXPECT_FALSE(CloudHandoffReceipt::decode(withoutCode));
    // Member names are matched by exact case, so captureId does not stand in for captureID.
    std::string misspelt = encoded;
    misspelt.replace(misspelt.find("captureID"), 9, "captureId");
    EXPECT_FALSE(CloudHandoffReceipt::decode(misspelt));
}

// The encoding with the value of `key` replaced by `raw` (the receipt's values hold no commas).
std::string withMember(std::string encoded, std::string_view key, std::string_view raw) {
    // Finds the value between the colon and the next comma or closing brace; the brace is needed
    // for schemaVersion, which comes last. The member has to be present and the text compact. For
    // example, key keyID and raw 1 turn the quoted id into "keyID":1.
    const std::string name = "\"" + std::string(key) + "\":";
    const std::size_t from = encoded.find(name) + name.size();
    const std::size_t to = encoded.find_first_of(",}", from);
    return encoded.replace(from, to - from, raw);
}

TEST(CloudRecords, AReceiptRefusedNamesItsFirstWrongMember) {
    const std::string encoded = sampleReceipt().encoded().value();
    struct Case {
        const char* what;
        std::string bytes;
        JSONError::Code code;
        const char* path;
        std::string_view expected;  // checked when not empty
    };
    // Null counts as a missing member and not as a wrong type, and 1.5 is a number but not a whole
    // one. In the last case both keyID and captureID are wrong. The error names captureID because
    // members are read in key order.
    const std::vector<Case> cases = {
        {"not an object", "[1]", JSONError::Code::typeMismatch, "", {}},
        {"code not Base64", withMember(encoded, "authentication", "\"#!\""), JSONError::Code::typeMismatch,
         "authentication", "Base64 text"},
        {"capture not a UUID", withMember(encoded, "captureID", "\"capture\""), JSONError::Code::typeMismatch,
         "captureID", "a UUID"},
        {"capture a number", withMember(encoded, "captureID", "7"), JSONError::Code::typeMismatch, "captureID", {}},
        {"capture null", withMember(encoded, "captureID", "null"), JSONError::Code::missing, "captureID", {}},
        {"digest a number",
         withMember(encoded, "contentSHA256", "1"),
         JSONError::Code::typeMismatch,
         "contentSHA256",
         {}},
        {"key not a UUID", withMember(encoded, "keyID", "\"key\""), JSONError::Code::typeMismatch, "keyID", "a UUID"},
        {"date a text", withMember(encoded, "receivedAt", "\"now\""), JSONError::Code::typeMismatch, "receivedAt", {}},
        {"version a fraction",
         withMember(encoded, "schemaVersion", "1.5"),
         JSONError::Code::notWholeNumber,
         "schemaVersion",
         {}},
        {"first in key order wins",
         withMember(withMember(encoded, "keyID", "1"), "captureID", "null"),
         JSONError::Code::missing,
         "captureID",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::expected<CloudHandoffReceipt, HandoffError> decoded = CloudHandoffReceipt::decode(c.bytes);
        ASSERT_FALSE(decoded);
        // The pointer refers into decoded, which lives until the end of this pass of the loop. The
        // null check has to be an ASSERT, because the lines below dereference the pointer.
        const JSONError* error = std::get_if<JSONError>(&decoded.error());
        ASSERT_NE(error, nullptr) << handoffMessage(decoded.error());
        EXPECT_EQ(error->code, c.code);
        EXPECT_EQ(error->path, c.path);
        if (!c.expected.empty()) {
            EXPECT_EQ(error->expected, c.expected);
        }
    }
    // A lower-case id is taken, as recorders may send one.
    const std::string loose = withMember(encoded, "captureID", "\"0a1b2c3d-4e5f-4a6b-8c7d-8e9fa0b1c2d3\"");
    // Equality with the sample shows that the case of the id is lost in parsing, so such a receipt
    // compares like any other.
    EXPECT_EQ(CloudHandoffReceipt::decode(loose).value(), sampleReceipt());
}

TEST(CloudRecords, AReceiptRequestHasItsFixedEncoding) {
    const CloudReceiptRequest request =
        CloudReceiptRequest::make(kRecordCapture, cloudKey(1).id, kEnvelopeDigest, Timestamp(794'412'245.25));
    const std::string expected = "{\"captureID\":\"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3\",\"envelopeSHA256\":\"" +
                                 kEnvelopeDigest +
                                 "\",\"keyID\":\"F1E2D3C4-B5A6-4978-8A9B-0C1D2E3F4A5B\",\"requestedAt\":794412245.25,"
                                 "\"schemaVersion\":1}";
    EXPECT_EQ(request.encoded().value(), expected);
    EXPECT_EQ(CloudReceiptRequest::decode(expected).value(), request);
    EXPECT_FALSE(CloudReceiptRequest::decode("{\"captureID\":\"0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3\"}"));
    // The text is the right type but only the start of a UUID. The error has to name the member
    // and what was expected, just as it does for receipts.
    const std::expected<CloudReceiptRequest, HandoffError> wrongKey =
        CloudReceiptRequest::decode(withMember(expected, "keyID", "\"F1E2\""));
    ASSERT_FALSE(wrongKey);
    EXPECT_EQ(wrongKey.error(),
              HandoffError(JSONError{.code = JSONError::Code::typeMismatch, .path = "keyID", .expected = "a UUID"}));
}

// The local folder does not exist when a test starts, so save has to create it and load has to
// cope without it.
class CloudPreferences : public ::testing::Test {
protected:
    test::TemporaryDirectory root;
    FileSystem& files = test::diskFiles();
    fs::path path = root / "local" / "recorder-cloud.json";
};

TEST_F(CloudPreferences, MissingMeansOffAndSavingWritesOnlyWhatIsSet) {
    // A file that was never written gives the defaults, with the feature off, instead of an error.
    // Saving those defaults leaves out the account and folder members rather than writing them as
    // null.
    const CloudHandoffPreferences defaults = CloudHandoffPreferences::load(files, path).value();
    EXPECT_EQ(defaults, CloudHandoffPreferences{});
    ASSERT_TRUE(defaults.save(files, path));
    EXPECT_EQ(test::readFile(path), "{\"enabled\":false,\"schemaVersion\":1}");

    CloudHandoffPreferences on;
    on.enabled = true;
    on.accountFingerprint = std::string(64, 'a');
    on.folder = "/home/léa/Sync/Nolt";
    ASSERT_TRUE(on.save(files, path));
    // Slashes are written as \/ while the accented letter stays as plain UTF-8. Keys are in
    // alphabetical order, so the file can be compared as text.
    EXPECT_EQ(test::readFile(path),
              "{\"accountFingerprint\":\"" + std::string(64, 'a') +
                  "\",\"enabled\":true,\"folder\":\"\\/home\\/léa\\/Sync\\/Nolt\",\"schemaVersion\":1}");
    EXPECT_EQ(CloudHandoffPreferences::load(files, path).value(), on);
}

TEST_F(CloudPreferences, DamagedFilesFailWithoutBeingChanged) {
    fs::create_directories(path.parent_path());
    // An unknown schema version is refused even though its members are readable. An empty file is
    // an error too, unlike a missing one, which would silently mean off.
    const std::vector<std::pair<std::string, HandoffError>> cases = {
        {"{\"enabled\":true,\"schemaVersion\":2}", CloudHandoffError::invalidReceipt},
        {"", WatchTransferError::invalidPacket},
    };
    for (const auto& [bytes, expected] : cases) {
        test::writeFile(path, bytes);
        EXPECT_EQ(CloudHandoffPreferences::load(files, path).error(), expected) << bytes;
        // Loading must not repair or overwrite a file it can't read, so the bytes stay as they
        // were found.
        EXPECT_EQ(test::readFile(path), bytes);
    }
    // The enabled member is required: without it, load reports a JSON error and does not assume
    // that the feature is off.
    test::writeFile(path, "{\"schemaVersion\":1}");
    EXPECT_TRUE(std::holds_alternative<JSONError>(CloudHandoffPreferences::load(files, path).error()));
    // The size is 64 KiB plus one byte, 65,536 + 1.
    test::writeFile(path, std::string(65'537, ' '));
    EXPECT_FALSE(CloudHandoffPreferences::load(files, path));
}

TEST_F(CloudPreferences, TheConfirmedIdentityIsTheOnlyAccountAccepted) {
    const fs::path folder = root / "Sync";
    fs::create_directories(folder);
    // The folder exists but has no identity yet. Resolve reports that as unavailable, just like an
    // absent folder, and does not create an identity on its own.
    EXPECT_EQ(CloudHandoffLocation::resolve(files, folder).error(), HandoffError(CloudHandoffError::unavailable));
    EXPECT_EQ(CloudHandoffLocation::resolve(files, root / "absent").error(),
              HandoffError(CloudHandoffError::unavailable));
    // Making an identity does not create the folder either, so a mistyped or unmounted path is not
    // turned into a new account.
    EXPECT_EQ(CloudHandoffLocation::makeIdentity(files, root / "absent").error(),
              HandoffError(CloudHandoffError::unavailable));

    ASSERT_TRUE(CloudHandoffLocation::makeIdentity(files, folder));
    const std::string identity = test::readFile(folder / ".nolt-cloud-identity");
    EXPECT_EQ(identity.size(), 65u);
    // A second call keeps the existing identity. A new one would change the fingerprint, and
    // preferences confirmed for the old one would then fail with accountChanged.
    ASSERT_TRUE(CloudHandoffLocation::makeIdentity(files, folder));
    EXPECT_EQ(test::readFile(folder / ".nolt-cloud-identity"), identity);
    EXPECT_EQ(test::namesIn(folder), std::vector<std::string>{".nolt-cloud-identity"});

    const CloudHandoffLocation location = CloudHandoffLocation::resolve(files, folder).value();
    EXPECT_EQ(location.inbox, folder / "Documents" / "Inbox");
    // The fingerprint is the digest of the file's whole content, so any changed byte in it makes
    // another account.
    EXPECT_EQ(location.accountFingerprint, SHA256::hexDigest(identity));

    CloudHandoffPreferences preferences;
    // Preferences without a confirmed fingerprint match no account, so a user who has not
    // confirmed one yet is refused rather than let through.
    EXPECT_EQ(preferences.validateAccount(location).error(), HandoffError(CloudHandoffError::accountChanged));
    preferences.accountFingerprint = location.accountFingerprint;
    EXPECT_TRUE(preferences.validateAccount(location));

    // Another device's identity synced over this one: another account until confirmed again.
    test::writeFile(folder / ".nolt-cloud-identity", "another identity\n");
    // The folder still resolves, since its path and identity file are there. The mismatch shows
    // only when the new fingerprint is compared with the confirmed one.
    EXPECT_EQ(preferences.validateAccount(CloudHandoffLocation::resolve(files, folder).value()).error(),
              HandoffError(CloudHandoffError::accountChanged));
}

}  // namespace
}  // namespace nolt
