/*
 * Checks how a transcription record turns into JSON and back: the order of keys, optional keys
 * left out, values refused, and the identifier derived for a record stored without one. The
 * reading tests build on recordText, whose plain result holds just the required keys, so a test
 * adds or damages only the part it is about. Times of reading come from a ManualClock, which makes
 * the fallback for a missing processedAt predictable.
 */
#include "core/model/TranscriptionRecord.h"

#include "TranscriptTestSupport.h"
#include "core/base/ManualClock.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using test::fromJSONText;
using test::toJSONText;

constexpr std::string_view kArtifact = "6F3C2A4E-1B7D-4C8E-9A0F-2D5E8B1C4A7F";
const std::string kRecordChoice = R"({"provider":"OpenAI","model":"whisper-1"})";

// Builds a record object from the five required keys and puts `members`, raw JSON pairs without a
// leading comma, at its end. Empty `members` also drops the comma, since a trailing one would make
// the JSON invalid.
std::string recordText(std::string_view members) {
    return std::string(R"({"audioArtifactID":")") + std::string(kArtifact) + R"(","source":"microphone","segment":2,)" +
           R"("text":"Hello","choice":)" + kRecordChoice + std::string(members.empty() ? "" : ",") +
           std::string(members) + "}";
}

TEST(TranscriptionRecord, WritesItsKeysInOrderAndOnlyThosePresent) {
    TranscriptionRecord record;
    record.id = *UUID::parse("A1B2C3D4-E5F6-4789-8ABC-DEF012345678");
    record.audioArtifactID = *UUID::parse(kArtifact);
    record.source = AudioArtifact::Source::system;
    record.segment = 3;
    record.text = "Hi";
    record.choice = ModelChoice(AIProvider::openAI, "whisper-1");
    record.processedAt = Timestamp(794'000'000.5);
    EXPECT_EQ(toJSONText(record), R"({"id":"A1B2C3D4-E5F6-4789-8ABC-DEF012345678","audioArtifactID":")" +
                                      std::string(kArtifact) + R"(","source":"system","segment":3,"text":"Hi",)" +
                                      R"("choice":)" + kRecordChoice + R"(,"processedAt":794000000.5})");

    // Keys keep a fixed place whatever the order of assignment: recordedAt is written between
    // segment and text. The empty boostedTerms appears as [], because an empty list is not the
    // same as an absent one.
    record.recordedAt = Timestamp(793'999'000);
    record.noSpeech = true;
    record.vocabulary = std::vector<std::string>{"Nolt"};
    record.boostedTerms = std::vector<std::string>{};
    record.language = TranscriptionLanguage::code("de-CH");
    const std::string full = toJSONText(record);
    EXPECT_EQ(full, R"({"id":"A1B2C3D4-E5F6-4789-8ABC-DEF012345678","audioArtifactID":")" + std::string(kArtifact) +
                        R"(","source":"system","segment":3,"recordedAt":793999000,"text":"Hi","choice":)" +
                        kRecordChoice +
                        R"(,"processedAt":794000000.5,"noSpeech":true,"vocabulary":["Nolt"],"boostedTerms":[],)"
                        R"("language":"de-CH"})");
    EXPECT_EQ(fromJSONText<TranscriptionRecord>(full), record);
}

TEST(TranscriptionRecord, RefusesRecordsWithoutTheRequiredKeysOrWithWrongValues) {
    for (const char* required : {"audioArtifactID", "source", "segment", "text", "choice"}) {
        std::string text = recordText("");
        const std::string key = std::string("\"") + required + "\":";
        const std::size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos);
        // Overwriting only the first letter, as in "Xegment", leaves the JSON valid, so the
        // refusal comes from the missing key and not from a parse error.
        text[at + 1] = 'X';  // renames the key
        EXPECT_FALSE(fromJSONText<TranscriptionRecord>(text).has_value()) << required;
    }
    std::string fractionalSegment = recordText("");
    fractionalSegment.replace(fractionalSegment.find("\"segment\":2"), 11, "\"segment\":2.5");
    EXPECT_FALSE(fromJSONText<TranscriptionRecord>(fractionalSegment).has_value());
    // These keys may be missing, but a present one with a wrong value refuses the whole record.
    // One bad element, the 2 in vocabulary, is enough.
    for (const char* wrong : {R"("id":"not an id")", R"("recordedAt":"yesterday")", R"("noSpeech":1)",
                              R"("vocabulary":["a",2])", R"("boostedTerms":"a")", R"("processedAt":true)"}) {
        EXPECT_FALSE(fromJSONText<TranscriptionRecord>(recordText(wrong)).has_value()) << wrong;
    }
}

TEST(TranscriptionRecord, ReadsAbsentAndNullKeysAsAbsentAndDropsABadLanguage) {
    const ManualClock clock(Timestamp(800'000'000));
    auto document = JSONDocument::parse(recordText(
        R"("id":null,"recordedAt":null,"noSpeech":null,"vocabulary":null,"language":42,"processedAt":700000000,"x":1)"));
    ASSERT_TRUE(document.has_value());
    const auto record = TranscriptionRecord::fromJSON(document->root(), clock);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->recordedAt, std::nullopt);
    EXPECT_EQ(record->noSpeech, std::nullopt);
    EXPECT_EQ(record->vocabulary, std::nullopt);
    EXPECT_EQ(record->language, std::nullopt);
    EXPECT_EQ(record->processedAt, Timestamp(700'000'000));
    EXPECT_EQ(toJSONText(*record).find("\"x\""), std::string::npos);  // unknown keys are not kept
}

TEST(TranscriptionRecord, DerivesTheSameIdentifierAtEveryReadOfARecordWithoutOne) {
    ManualClock clock(Timestamp(800'000'000));
    const auto read = [&](std::string_view members) {
        auto document = JSONDocument::parse(recordText(members));
        EXPECT_TRUE(document.has_value());
        auto record = TranscriptionRecord::fromJSON(document->root(), clock);
        EXPECT_TRUE(record.has_value());
        // Moving on after each read makes any value taken from the clock differ between two reads.
        clock.advance(1);
        return record.value_or(TranscriptionRecord{});
    };
    // The derived text holds the stored time in plain decimals, a whole number with ".0".
    const UUID expected = UUID::derived("transcriptionRecord|" + std::string(kArtifact) + "|700000000.0|false");
    EXPECT_EQ(read(R"("processedAt":700000000)").id, expected);
    // An absent noSpeech counts as false in the derived text, so this read and the one before
    // share an identifier.
    EXPECT_EQ(read(R"("processedAt":700000000,"noSpeech":false)").id, expected);
    EXPECT_EQ(read(R"("processedAt":794000000.25,"noSpeech":true)").id,
              UUID::derived("transcriptionRecord|" + std::string(kArtifact) + "|794000000.25|true"));
    // A tiny time must not switch to exponent form such as 1e-07, or the derived text and the
    // identifier would change.
    EXPECT_EQ(read(R"("processedAt":0.0000001)").id,
              UUID::derived("transcriptionRecord|" + std::string(kArtifact) + "|0.0000001|false"));

    // Without a stored time the record reads with the time of reading, yet keeps one identity.
    const TranscriptionRecord first = read("");
    const TranscriptionRecord second = read("");
    // Four reads came before, each adding 1 to 800,000,000. Another read above this point would
    // shift both expected times.
    EXPECT_EQ(first.processedAt, Timestamp(800'000'004));
    EXPECT_EQ(second.processedAt, Timestamp(800'000'005));
    // The time of reading must stay out of the derived text, or the identifier would change with
    // every read.
    EXPECT_EQ(first.id, second.id);
    EXPECT_NE(first.id, expected);
    EXPECT_EQ(first.id, TranscriptionRecord::derivedID(*UUID::parse(kArtifact), std::nullopt, false));

    // A stored identifier is kept.
    EXPECT_EQ(read(R"("id":"a1b2c3d4-e5f6-4789-8abc-def012345678")").id,
              *UUID::parse("A1B2C3D4-E5F6-4789-8ABC-DEF012345678"));
}

}  // namespace
}  // namespace nolt
