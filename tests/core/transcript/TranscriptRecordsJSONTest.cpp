// The stored forms of the small transcript records: keys in field order, optional keys only
// when present, every required key checked, unknown keys dropped.
#include "core/model/MeetingTermCorrection.h"
#include "core/model/MeetingTermNote.h"
#include "core/model/MomentMarker.h"
#include "core/model/PassageIssue.h"
#include "core/model/PassageRevision.h"

#include "TranscriptTestSupport.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using test::fromJSONText;
using test::toJSONText;

// Both texts are valid UUIDs, so the dereference always finds a value.
const UUID kID = *UUID::parse("11111111-2222-4333-8444-555555555555");
// The letters are upper case and the goldens expect them back in upper case, which pins how
// identifiers are written.
const UUID kSegment = *UUID::parse("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");

// `golden` reads back to `record`; dropping any one required key, or giving it a value of the
// wrong kind, makes it unreadable.
template <class Record>
void expectStrictRoundTrip(const Record& record, const std::string& golden, std::initializer_list<const char*> keys) {
    // Comparing the text, not the parsed values, is what pins key order, number format and the
    // absence of spaces.
    EXPECT_EQ(toJSONText(record), golden);
    EXPECT_EQ(fromJSONText<Record>(golden), record);
    auto document = JSONDocument::parse(golden);
    ASSERT_TRUE(document.has_value());
    // An owned value that can be edited, unlike the golden text; it stays unchanged and serves as
    // the pattern for every damaged copy below.
    const JSONValue value = document->root().toValue();
    for (const char* key : keys) {
        // The null is only a signal to erase the key, not a value that gets written. The empty
        // array is the wrong kind, so a key passed in `keys` must not itself accept an array. Six
        // keys thus give twelve damaged documents.
        for (const JSONValue& replacement : {JSONValue(nullptr), JSONValue(JSONValue::Array{})}) {
            // A fresh copy for each change, so that exactly one key is damaged at a time and a
            // failure to reject it can be blamed on that key.
            JSONValue changed = value;
            if (replacement.isNull()) {
                changed.object()->erase(key);
            } else {
                (*changed.object())[key] = replacement;
            }
            // The damaged value goes through text again because fromJSONText takes text; the text
            // is also what a failure prints.
            const auto text = JSONWriter::write(changed, JSONStyle::compact);
            ASSERT_TRUE(text.has_value());
            EXPECT_FALSE(fromJSONText<Record>(*text).has_value()) << *text;
        }
    }
    // Keys the record does not know are not kept.
    std::string extended = golden;
    // Position 1 is just behind the opening brace. The inserted text ends in a comma, so `golden`
    // must be an object with at least one key to stay valid JSON.
    extended.insert(1, R"("future":1,)");
    EXPECT_EQ(fromJSONText<Record>(extended), record);
}

TEST(TranscriptRecordsJSON, PassageRevision) {
    // The spaces around "manual" must survive, so the engine is stored untrimmed. The quarter
    // second has an exact binary form and is therefore written as .25 without rounding digits.
    const PassageRevision revision{.id = kID,
                                   .segmentID = kSegment,
                                   .previousText = "we use acme",
                                   .acceptedText = "we use ACME",
                                   .engine = " manual ",
                                   .changedAt = Timestamp(794'000'000.25)};
    expectStrictRoundTrip(
        revision,
        R"({"id":"11111111-2222-4333-8444-555555555555","segmentID":"AAAAAAAA-BBBB-4CCC-8DDD-)"
        R"(EEEEEEEEEEEE","previousText":"we use acme","acceptedText":"we use ACME","engine":" manual )"
        R"(","changedAt":794000000.25})",
        {"id", "segmentID", "previousText", "acceptedText", "engine", "changedAt"});
}

TEST(TranscriptRecordsJSON, PassageIssueWithItsFourKinds) {
    const PassageIssue issue{
        .id = kID, .segmentID = kSegment, .kind = PassageProblem::incorrectNote, .markedAt = Timestamp(5)};
    const std::string golden = R"({"id":"11111111-2222-4333-8444-555555555555","segmentID":"AAAAAAAA-BBBB-4CCC-)"
                               R"(8DDD-EEEEEEEEEEEE","kind":"incorrectNote","markedAt":5})";
    expectStrictRoundTrip(issue, golden, {"id", "segmentID", "kind", "markedAt"});
    // A kind must match letter for letter: a different case, as in "wrongwords", is refused just
    // like an unknown word, and the whole issue becomes unreadable.
    for (const char* kind : {"IncorrectNote", "wrongwords", "other"}) {
        std::string text = golden;
        // 13 is the length of "incorrectNote", so only the word between the quotes is replaced and
        // the text remains valid JSON.
        text.replace(text.find("incorrectNote"), 13, kind);
        EXPECT_FALSE(fromJSONText<PassageIssue>(text).has_value()) << kind;
    }
    // Collected into a list first, so the comparison below fixes the number and order of the kinds
    // as well as their stored words and titles. A new kind must be added there.
    std::vector<std::pair<std::string_view, std::string_view>> cases;
    for (const PassageProblem problem : PassageProblem::allCases()) {
        cases.emplace_back(problem.rawValue(), problem.title());
        EXPECT_EQ(PassageProblem::fromRawValue(problem.rawValue()), problem);
    }
    EXPECT_EQ(cases,
              (std::vector<std::pair<std::string_view, std::string_view>>{{"wrongWords", "Wrong words"},
                                                                          {"wrongSpeaker", "Wrong speaker"},
                                                                          {"missingAudio", "Missing audio"},
                                                                          {"incorrectNote", "Note misstates this"}}));
}

TEST(TranscriptRecordsJSON, TermCorrectionAndNote) {
    // The accepted text of the source passage is stored beside its id, and the fractional 12.5
    // shows that the time is not cut to whole seconds.
    const MeetingTermCorrection correction{.id = kID,
                                           .sourceSegmentID = kSegment,
                                           .sourceAcceptedText = "we use ACME daily",
                                           .heardAs = "acme",
                                           .canonical = "ACME",
                                           .effectiveAfterSeconds = 12.5,
                                           .createdAt = Timestamp(7)};
    expectStrictRoundTrip(
        correction,
        R"({"id":"11111111-2222-4333-8444-555555555555","sourceSegmentID":"AAAAAAAA-BBBB-4CCC-8DDD-)"
        R"(EEEEEEEEEEEE","sourceAcceptedText":"we use ACME daily","heardAs":"acme","canonical":"ACME",)"
        R"("effectiveAfterSeconds":12.5,"createdAt":7})",
        {"id", "sourceSegmentID", "sourceAcceptedText", "heardAs", "canonical", "effectiveAfterSeconds", "createdAt"});
    // Unlike a correction, a note names no source passage. Its time of 0 must still be written, as
    // "0", and the key stays required: zero is a value, not an absent one.
    const MeetingTermNote note{
        .id = kID, .heardAs = "nolt", .canonical = "Nolt", .effectiveAfterSeconds = 0, .createdAt = Timestamp(7)};
    expectStrictRoundTrip(note,
                          R"({"id":"11111111-2222-4333-8444-555555555555","heardAs":"nolt","canonical":"Nolt",)"
                          R"("effectiveAfterSeconds":0,"createdAt":7})",
                          {"id", "heardAs", "canonical", "effectiveAfterSeconds", "createdAt"});
}

TEST(TranscriptRecordsJSON, MomentMarkerWithOptionalKeys) {
    // The golden text has just three keys: unset optional fields are left out, not written as
    // null.
    const MomentMarker bare{.id = kID, .createdAt = Timestamp(9), .meetingSeconds = 61.5};
    expectStrictRoundTrip(bare, R"({"id":"11111111-2222-4333-8444-555555555555","createdAt":9,"meetingSeconds":61.5})",
                          {"id", "createdAt", "meetingSeconds"});
    const MomentMarker full{.id = kID,
                            .createdAt = Timestamp(9),
                            .meetingSeconds = 61.5,
                            .source = AudioArtifact::Source("phone"),
                            .segmentID = kSegment,
                            .label = "Decision"};
    // The list of required keys is the same as for the bare marker, because removing "source",
    // "segmentID" or "label" leaves a readable record and would fail the strict check.
    expectStrictRoundTrip(full,
                          R"({"id":"11111111-2222-4333-8444-555555555555","createdAt":9,"meetingSeconds":61.5,)"
                          R"("source":"phone","segmentID":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","label":"Decision"})",
                          {"id", "createdAt", "meetingSeconds"});
    // A null is read like a missing key, so this text gives the bare marker although writing that
    // marker never produces nulls.
    EXPECT_EQ(fromJSONText<MomentMarker>(R"({"id":"11111111-2222-4333-8444-555555555555","createdAt":9,)"
                                         R"("meetingSeconds":61.5,"source":null,"segmentID":null,"label":null})"),
              bare);
    // Optional does not mean unchecked: a label that is present but is a number makes the whole
    // marker unreadable instead of being dropped.
    EXPECT_FALSE(fromJSONText<MomentMarker>(R"({"id":"11111111-2222-4333-8444-555555555555","createdAt":9,)"
                                            R"("meetingSeconds":61.5,"label":7})")
                     .has_value());
}

}  // namespace
}  // namespace nolt
