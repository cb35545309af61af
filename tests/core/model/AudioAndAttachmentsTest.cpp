/*
 * Checks that audio artifacts and meeting attachments survive being read from JSON and written
 * again, and tests the small questions they answer about themselves. Stored text goes through
 * decoded and encoded, and the exact output is compared, so key order matters. The two records
 * treat unknown keys differently: an artifact drops them, an attachment keeps them and counts them
 * in equality. The remaining tests build records directly with a few named fields, leaving the
 * others at their defaults.
 */
#include "core/model/AudioArtifact.h"
#include "core/model/MeetingAttachment.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using namespace test;

constexpr std::string_view kArtifactID = "BA7816BF-8F01-5FEA-8141-40DE5DAE2223";

TEST(AudioArtifactTest, FullRecordRoundTripsInKeyOrder) {
    // The keys stand in the order in which the record writes them, since the same text is expected
    // back. The byte count is 2^53 + 1, which a double would round to 9007199254740992.
    const std::string stored =
        R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","source":"microphone","relativePath":"audio/mic-001.m4a",)"
        R"("segment":3,"recordedAt":794000000.25,"sha256":"ab","byteCount":9007199254740993,"durationSeconds":61.5,)"
        R"("capturedByDeviceID":"DEV","clockAnchor":{"wallClock":794000000.25,"hostUptimeSeconds":1234.5},)"
        R"("removedAt":794100000,"label":"Mic"})";
    std::expected<AudioArtifact, JSONError> artifact = decoded<AudioArtifact>(stored);
    ASSERT_TRUE(artifact);
    // 64-bit counts stay exact, beyond 2^53 too.
    EXPECT_EQ(artifact->byteCount, 9007199254740993);
    // The stored path has a plain slash, while the written text is expected with slashes escaped.
    EXPECT_EQ(encoded(*artifact), test::withEscapedSlashes(stored));
}

TEST(AudioArtifactTest, ReadsStrictly) {
    // Holds the required keys except "segment", which the cases add themselves.
    const std::string base = R"("id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","source":"system","relativePath":"a.m4a")";
    struct Case {
        std::string stored;
        bool readable;
    };
    // Optional members may be absent or null, but a present one of the wrong type fails the whole
    // record. That also holds inside clockAnchor, which cannot be read without its wallClock. 1e30
    // is whole but does not fit a 64-bit count.
    const std::vector<Case> cases = {
        {"{" + base + R"(,"segment":0})", true},
        {"{" + base + "}", false},  // no segment, and no default on reading
        {"{" + base + R"(,"segment":1.5})", false},
        {"{" + base + R"(,"segment":"1"})", false},
        {"{" + base + R"(,"segment":1,"byteCount":1e30})", false},
        {"{" + base + R"(,"segment":1,"sha256":7})", false},
        {"{" + base + R"(,"segment":1,"clockAnchor":{"hostUptimeSeconds":1}})", false},
        {"{" + base + R"(,"segment":1,"sha256":null,"label":null})", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decoded<AudioArtifact>(c.stored).has_value(), c.readable) << c.stored;
    }
}

TEST(AudioArtifactTest, DropsUnknownKeysAndKeepsUnknownSources) {
    // The id comes back in upper case, the null "sha256" and the unknown "newer" are not written,
    // and a clockAnchor with just its wallClock is enough.
    EXPECT_EQ(roundTripped<AudioArtifact>(
                  R"({"id":"ba7816bf-8f01-5fea-8141-40de5dae2223","source":"watch","relativePath":"a","segment":0,)"
                  R"("sha256":null,"newer":true,"clockAnchor":{"wallClock":5}})"),
              jsonValue(R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","source":"watch","relativePath":"a",)"
                        R"("segment":0,"clockAnchor":{"wallClock":5}})"));
    // A source is an open set: an unfamiliar text is kept as it is and equals none of the known
    // ones, so it is not turned into a default.
    const AudioArtifact::Source watch("watch");
    EXPECT_NE(watch, AudioArtifact::Source::microphone);
    EXPECT_NE(watch, AudioArtifact::Source::system);
    EXPECT_NE(watch, AudioArtifact::Source::imported);
}

TEST(AudioArtifactTest, FingerprintIsNeededUntilBothPartsAreKnownUnlessRemoved) {
    struct Case {
        std::optional<std::string> sha256;
        std::optional<std::int64_t> byteCount;
        std::optional<Timestamp> removedAt;
        bool needsFingerprint;
    };
    // One part alone is not enough: a hash without a byte count, or the reverse, still needs the
    // fingerprint. The last case has neither part, but its removal time settles the answer.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, std::nullopt, true},
        {"ab", std::nullopt, std::nullopt, true},
        {std::nullopt, 5, std::nullopt, true},
        {"ab", 5, std::nullopt, false},
        {std::nullopt, std::nullopt, Timestamp(1), false},
    };
    for (const Case& c : cases) {
        const AudioArtifact artifact{.sha256 = c.sha256, .byteCount = c.byteCount, .removedAt = c.removedAt};
        EXPECT_EQ(artifact.needsFingerprint(), c.needsFingerprint);
        EXPECT_EQ(artifact.isRemoved(), c.removedAt.has_value());
    }
}

TEST(MeetingAttachmentTest, KeepsUnknownKeysAndWritesCaptureMomentBeforeAudioMoment) {
    // "pinned" stands last here and audioMoment comes before captureMomentSeconds; both orders
    // change on writing.
    const std::string stored =
        R"({"id":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","displayName":"Slides.pdf","relativePath":"attachments/x.pdf",)"
        R"("addedAt":794000000,"byteCount":1200,"audioMoment":{"audioArtifactID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223",)"
        R"("seconds":12},"captureMomentSeconds":3.5,"pinned":true})";
    std::expected<MeetingAttachment, JSONError> attachment = decoded<MeetingAttachment>(stored);
    ASSERT_TRUE(attachment);
    EXPECT_EQ(attachment->audioMoment->audioArtifactID.text(), kArtifactID);
    // Unknown keys are written first, then the record's own keys in fixed order, whatever the
    // order in the stored text.
    EXPECT_EQ(
        encoded(*attachment),
        test::withEscapedSlashes(
            R"({"pinned":true,"id":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","displayName":"Slides.pdf",)"
            R"("relativePath":"attachments/x.pdf","addedAt":794000000,"byteCount":1200,"captureMomentSeconds":3.5,)"
            R"("audioMoment":{"audioArtifactID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","seconds":12}})"));
    // Equality includes the unknown fields, so two attachments that differ just in a kept key are
    // not equal.
    MeetingAttachment withoutKey = *attachment;
    withoutKey.unknownFields.clear();
    EXPECT_NE(withoutKey, *attachment);
}

TEST(MeetingAttachmentTest, ReadsRequiredKeysStrictly) {
    // "byteCount" is the one required key left out, so adding it makes the record readable and
    // leaving it out does not.
    const std::string base =
        R"("id":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","displayName":"a","relativePath":"attachments/a.png","addedAt":1)";
    EXPECT_TRUE(decoded<MeetingAttachment>("{" + base + R"(,"byteCount":1})"));
    EXPECT_FALSE(decoded<MeetingAttachment>("{" + base + "}"));
    EXPECT_FALSE(decoded<MeetingAttachment>("{" + base + R"(,"byteCount":1,"caption":3})"));
    // An audioMoment without its audioArtifactID fails the whole attachment, although audioMoment
    // itself is optional.
    EXPECT_FALSE(decoded<MeetingAttachment>("{" + base + R"(,"byteCount":1,"audioMoment":{"seconds":1}})"));
}

TEST(MeetingAttachmentTest, ImagesByExtension) {
    // Letter case does not matter, and the last extension decides: "a.JPG.zip" counts as zip. A
    // bare "png" has no dot, so it is a file name and not an extension.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"attachments/a.HEIC", true}, {"attachments/a.jpeg", true},     {"a.png", true}, {"attachments/a.pdf", false},
        {"attachments/a", false},     {"attachments/a.JPG.zip", false}, {"png", false},
    };
    for (const auto& [path, image] : cases) {
        EXPECT_EQ(MeetingAttachment{.relativePath = path}.isImage(), image) << path;
    }
}

TEST(MeetingAttachmentTest, ContextTextJoinsCaptionLinesAndExtractedText) {
    struct Case {
        std::optional<std::string> caption;
        std::optional<std::string> extractedText;
        std::string expected;
    };
    // Caption lines are trimmed, blank ones are dropped, and each remaining line gets its own
    // label. In the first case the tab and the trailing U+2028 go, leaving two labelled lines.
    // Extracted text is passed on untouched, with its spaces and final newline. Line breaks stand
    // just between parts, so "Whiteboard" alone ends without one, and a blank caption adds nothing
    // before the text.
    const std::vector<Case> cases = {
        {"  Budget slide \n\n\tQ3 numbers\u2028", "Revenue 4.2M\n",
         "Caption (person-written): Budget slide\nCaption (person-written): Q3 numbers\nRevenue 4.2M\n"},
        {"Whiteboard", std::nullopt, "Caption (person-written): Whiteboard"},
        {std::nullopt, "  text  ", "  text  "},
        {"   ", "   ", "   "},
        {std::nullopt, std::nullopt, ""},
        {" \n ", "", ""},
    };
    for (const Case& c : cases) {
        const MeetingAttachment attachment{.extractedText = c.extractedText, .caption = c.caption};
        EXPECT_EQ(attachment.contextText(), c.expected);
    }
}

}  // namespace
}  // namespace nolt
