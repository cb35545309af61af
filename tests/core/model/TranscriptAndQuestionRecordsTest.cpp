/*
 * Checks the JSON forms of transcript passages, benchmark results, and meeting questions with
 * their sources, plus the defaults of records built in code. Literal records are decoded, and the
 * result is compared with an expected value, error or re-encoded text. Unlike lenient settings,
 * these records fail as a whole when a required key is missing or a present key has the wrong
 * type, and one bad source fails its question. Unknown keys are dropped on writing, whereas
 * unknown source names and kinds survive as raw text.
 */
#include "core/model/BenchmarkResult.h"
#include "core/model/MeetingAnswerSource.h"
#include "core/model/MeetingQuestion.h"
#include "core/model/TranscriptSegment.h"
#include "core/model/TranscriptionResult.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace nolt {
namespace {

using namespace test;

// Written exactly as the encoder writes it, with the same key order, no spaces and 4 rather than
// 4.0, because the first test compares the encoded text with it directly.
constexpr std::string_view kSegment =
    R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","audioArtifactID":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924",)"
    R"("source":"system","startSeconds":1.5,"endSeconds":4,"text":"Hello there."})";

TEST(TranscriptSegmentTest, AllSixKeysAreRequired) {
    EXPECT_EQ(encoded(*decoded<TranscriptSegment>(kSegment)), kSegment);
    const JSONValue full = jsonValue(kSegment);
    for (const auto& [key, value] : *full.object()) {
        // Each round starts from a fresh copy, so one key is absent at a time and the object being
        // iterated is left alone. The same key is then put back as null, which must fail just as
        // absence does.
        JSONValue::Object members = *full.object();
        members.erase(key);
        EXPECT_FALSE(decoded<TranscriptSegment>(test::textOf(JSONValue(members)))) << "without " << key;
        members[key] = JSONValue();
        EXPECT_FALSE(decoded<TranscriptSegment>(test::textOf(JSONValue(members)))) << key << " null";
    }
}

// Written in any order, with members repeated, unknown, missing or of the wrong kind, a passage
// reads as the same passage or fails with the same error, whichever of its readers reads it.
TEST(TranscriptSegmentTest, ReadsAPassageOfAnyShapeAlike) {
    const std::string id = R"("id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223")";
    const std::string track = R"("audioArtifactID":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","source":"system")";
    const std::string times = R"("startSeconds":1.5,"endSeconds":4)";
    const std::string text = R"("text":"Hello there.")";
    const TranscriptSegment expected = *decoded<TranscriptSegment>(kSegment);
    // The error carries the path and the expected kind as well as the code, so the comparison
    // below also fails when the right code names the wrong member. For a missing member the
    // expected kind stays empty.
    const auto error = [](JSONError::Code code, std::string path, std::string_view expected = {}) {
        return JSONError{.code = code, .path = std::move(path), .expected = expected};
    };
    struct Case {
        std::string members;
        std::optional<JSONError> error;  // nothing: the passage reads as `expected`
    };
    // The first four shapes read as the same passage: usual order, reversed groups, an extra
    // member, and a repeated text where the first value wins over "Again.". The next two lack text
    // yet hold six and seven members, so a reader that merely counted members would wrongly accept
    // them. Null is reported as missing, while a quoted number is a type mismatch.
    const std::vector<Case> cases = {
        {id + "," + track + "," + times + "," + text, std::nullopt},
        {text + "," + times + "," + track + "," + id, std::nullopt},
        {id + "," + track + "," + times + "," + text + R"(,"speaker":"A")", std::nullopt},
        {id + "," + track + "," + times + "," + text + R"(,"text":"Again.")", std::nullopt},
        {id + "," + track + "," + times + R"(,"speaker":"A")", error(JSONError::Code::missing, "text")},
        {id + "," + track + "," + times + "," + times, error(JSONError::Code::missing, "text")},
        {id + "," + track + R"(,"startSeconds":null,"endSeconds":4,)" + text,
         error(JSONError::Code::missing, "startSeconds")},
        {id + "," + track + R"(,"startSeconds":"1.5","endSeconds":4,)" + text,
         error(JSONError::Code::typeMismatch, "startSeconds", "a number")},
    };
    for (const Case& c : cases) {
        const std::expected<TranscriptSegment, JSONError> segment = decoded<TranscriptSegment>("{" + c.members + "}");
        if (!c.error) {
            // Comparing the whole result with a plain passage is false when it holds an error, so
            // no separate success check is needed.
            EXPECT_EQ(segment, expected) << c.members;
        } else {
            EXPECT_EQ(segment, std::unexpected(*c.error)) << c.members;
        }
    }
}

TEST(TranscriptSegmentTest, KeepsAnySourceAndDropsUnknownKeys) {
    std::string stored(kSegment);
    // The 8 is the length of "system" with its quotes. The replacement changes the source and
    // slips in an extra member in one step.
    stored.replace(stored.find("\"system\""), 8, R"("phone","speaker":"A")");
    std::expected<TranscriptSegment, JSONError> segment = decoded<TranscriptSegment>(stored);
    ASSERT_TRUE(segment);
    EXPECT_EQ(segment->source.rawValue, "phone");
    EXPECT_EQ(encoded(*segment).find("speaker"), std::string::npos);
    // Just the id differs, which shows that equality takes it into account and not merely the
    // spoken content.
    TranscriptSegment other = *segment;
    other.id = UUID::random();
    EXPECT_NE(other, *segment);
}

TEST(TranscriptionResultTest, DefaultsToNoTimedSpans) {
    const TranscriptionResult result{.text = "Hello"};
    EXPECT_TRUE(result.timedSpans.empty());
    EXPECT_FALSE(result.boostedTerms);
    EXPECT_FALSE(result.language);
}

TEST(BenchmarkResultTest, OptionalKeysAreWrittenOnlyWhenPresent) {
    // The input mixes a present optional, one stored as null and an unknown key. The null is
    // accepted but, like the unknown key, is missing from the text written back.
    std::expected<BenchmarkResult, JSONError> result = decoded<BenchmarkResult>(
        R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","createdAt":794000000,)"
        R"("choice":{"provider":"Anthropic","model":"claude-opus-5"},"notes":"## Notes","inputTokens":1200,)"
        R"("estimatedCost":null,"qualityRating":7,"extra":1})");
    ASSERT_TRUE(result);
    // A stored rating is not clamped.
    EXPECT_EQ(result->qualityRating, 7);
    EXPECT_EQ(encoded(*result),
              R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","createdAt":794000000,)"
              R"("choice":{"provider":"Anthropic","model":"claude-opus-5"},"notes":"## Notes","inputTokens":1200,)"
              R"("qualityRating":7})");
}

TEST(BenchmarkResultTest, UnreadableResults) {
    // Everything required except the rating, which each line below adds or leaves out. Zero is a
    // valid rating, but no rating at all is an error, and 2.5 is rejected rather than rounded.
    const std::string base = R"("id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","createdAt":1,)"
                             R"("choice":{"provider":"Groq","model":"m"},"notes":"n")";
    EXPECT_TRUE(decoded<BenchmarkResult>("{" + base + R"(,"qualityRating":0})"));
    EXPECT_FALSE(decoded<BenchmarkResult>("{" + base + "}"));
    EXPECT_FALSE(decoded<BenchmarkResult>("{" + base + R"(,"qualityRating":2.5})"));
    // Being optional excuses absence, not a wrong type: a quoted duration and a fractional token
    // count both fail the record.
    EXPECT_FALSE(decoded<BenchmarkResult>("{" + base + R"(,"qualityRating":1,"elapsedSeconds":"3"})"));
    EXPECT_FALSE(decoded<BenchmarkResult>("{" + base + R"(,"qualityRating":1,"inputTokens":1.5})"));
}

TEST(BenchmarkResultTest, NewResultIsUnratedAndDatedNow) {
    // The clock is read before the record is built, so the creation time cannot be earlier, and
    // greater-or-equal allows both readings to be the same.
    const double before = SystemClock().now().secondsSinceReferenceDate();
    const BenchmarkResult result;
    EXPECT_EQ(result.qualityRating, 0);
    EXPECT_GE(result.createdAt.secondsSinceReferenceDate(), before);
    // Two default-built results must have different ids, so the id is made anew for each one.
    EXPECT_NE(result.id, BenchmarkResult().id);
}

constexpr std::string_view kSource =
    R"({"id":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","kind":"transcript","title":"Passage 1","excerpt":"We ship.",)"
    R"("contentSHA256":"abc","segmentID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","meetingSeconds":12.5})";

TEST(MeetingQuestionTest, RoundTripsWithItsSourcesInOrder) {
    // The second source has a kind that is not among the known ones and leaves out the hash and
    // segment keys. Exact text equality then covers keeping the unknown kind and not writing
    // absent optionals, in both the nested and the outer record.
    const std::string stored = std::string(R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","askedAt":794000000,)") +
                               R"("question":"What did we decide?","answer":"To ship [1].","sources":[)" +
                               std::string(kSource) +
                               R"(,{"id":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","kind":"whiteboard","title":"t",)"
                               R"("excerpt":"e","meetingSeconds":3}],"model":{"provider":"OpenAI","model":"gpt-4.1"}})";
    std::expected<MeetingQuestion, JSONError> question = decoded<MeetingQuestion>(stored);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->sources.at(1).kind.rawValue, "whiteboard");
    EXPECT_EQ(encoded(*question), stored);
    MeetingQuestion reordered = *question;
    // The same two sources in the other order make a different question, so their order has to be
    // preserved.
    std::swap(reordered.sources[0], reordered.sources[1]);
    EXPECT_NE(reordered, *question);
}

TEST(MeetingQuestionTest, OneUnreadableSourceMakesTheQuestionUnreadable) {
    const std::string stored =
        R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","askedAt":1,"question":"q","answer":"a",)"
        R"("sources":[)" +
        std::string(kSource) +
        R"(,{"id":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","kind":"transcript","title":"t"}],)"
        R"("model":{"provider":"OpenAI","model":"m"}})";
    std::expected<MeetingQuestion, JSONError> question = decoded<MeetingQuestion>(stored);
    ASSERT_FALSE(question);
    // The path counts from zero and names the failing member, so it points to the second source,
    // whose excerpt is absent. The valid first source does not save the question.
    EXPECT_EQ(question.error().path, "sources[1].excerpt");
}

TEST(MeetingAnswerSourceTest, DropsUnknownKeysAndChecksOptionalTypes) {
    // Parsed values are compared here, so this check is about which members survive and not about
    // the layout of the text.
    EXPECT_EQ(
        roundTripped<MeetingAnswerSource>(
            R"({"id":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","kind":"roughNote","title":"t","excerpt":"e","x":1})"),
        jsonValue(R"({"id":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","kind":"roughNote","title":"t","excerpt":"e"})"));
    // An attachment id may be left out, but one that is present must be a readable identifier, and
    // "x" is not.
    EXPECT_FALSE(decoded<MeetingAnswerSource>(
        R"({"id":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","kind":"material","title":"t","excerpt":"e","attachmentID":"x"})"));
}

}  // namespace
}  // namespace nolt
