/*
 * Checks the smaller records kept with a meeting: import provenance, tombstones, the sync base of
 * the notes, AI usage and the capture mode. The four record types share one strict policy, which
 * expectStrict runs for each from a StrictCase. Further checks cover what that helper cannot show,
 * such as optional keys, texts of a newer version that are kept as they are, and zero against
 * absent. In contrast to the lenient records, a value of the wrong type here makes the whole
 * record unreadable.
 */
#include "core/model/AIUsageRecord.h"
#include "core/model/ImportProvenance.h"
#include "core/model/MeetingCaptureMode.h"
#include "core/model/NoteSyncBase.h"
#include "core/model/RecordTombstone.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using namespace test;

// Each strict record: a stored form with only its required keys comes back with exactly those
// keys, an extra key is dropped, and each listed variant cannot be read.
struct StrictCase {
    // Must be one object with at least one member, its keys in the order the record writes them
    // and without spaces, because it is compared with the written text.
    std::string minimal;
    // One member without a comma or braces, such as "reason":"x"; expectStrict adds the comma.
    std::string extraKey;
    std::vector<std::string> unreadable;
};

template <class Record>
void expectStrict(const StrictCase& c) {
    EXPECT_EQ(encoded(*decoded<Record>(c.minimal)), c.minimal);
    std::string withExtra = c.minimal;
    // size() - 1 is the place of the closing brace, so the extra member becomes the last one in
    // the object.
    withExtra.insert(withExtra.size() - 1, "," + c.extraKey);
    // Compared as parsed values, so this check is about which keys remain and not about their
    // order.
    EXPECT_EQ(roundTripped<Record>(withExtra), jsonValue(c.minimal));
    for (const std::string& bad : c.unreadable) {
        EXPECT_FALSE(decoded<Record>(bad)) << bad;
    }
}

TEST(HistoryRecordsTest, ImportProvenance) {
    // The unreadable variants lack the format version, have a meetingID that is not a UUID, and
    // give the version as 2.5 where a whole number is needed.
    expectStrict<ImportProvenance>({
        R"({"meetingID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","exportedAt":1,"importedAt":2,"bundleFormatVersion":2})",
        R"("signature":"x")",
        {R"({"meetingID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","exportedAt":1,"importedAt":2})",
         R"({"meetingID":"not an id","exportedAt":1,"importedAt":2,"bundleFormatVersion":2})",
         R"({"meetingID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","exportedAt":1,"importedAt":2,"bundleFormatVersion":2.5})"},
    });
    // The two device identifiers are optional. When present, each is written right after the date
    // it belongs to, and this text fixes that order.
    const std::string full =
        R"({"meetingID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","exportedAt":1,"exportedByDeviceID":"A",)"
        R"("importedAt":2,"importedByDeviceID":"B","bundleFormatVersion":1})";
    EXPECT_EQ(encoded(*decoded<ImportProvenance>(full)), full);
}

TEST(HistoryRecordsTest, RecordTombstone) {
    // deletedAt is required. kind may be a text this version does not know, but it must be text,
    // so 3 fails.
    expectStrict<RecordTombstone>({
        R"({"kind":"attachment","id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","deletedAt":5})",
        R"("reason":"x")",
        {R"({"kind":"attachment","id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223"})",
         R"({"kind":3,"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","deletedAt":5})"},
    });
    // A kind this version does not use is kept as it is.
    const std::string other =
        R"({"kind":"sketch","id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","deletedAt":5,"deletedBy":"D"})";
    EXPECT_EQ(encoded(*decoded<RecordTombstone>(other)), other);
    RecordTombstone later = *decoded<RecordTombstone>(other);
    later.deletedAt = Timestamp(6);
    // Equality must take in deletedAt, so two tombstones for the same record with different dates
    // differ.
    EXPECT_NE(later, *decoded<RecordTombstone>(other));
}

TEST(HistoryRecordsTest, NoteSyncBase) {
    expectStrict<NoteSyncBase>({
        R"({"revision":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","syncedAt":5,"title":"T","roughNotes":"r",)"
        R"("enhancedNotes":"e"})",
        R"("extra":[1])",
        {R"({"revision":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","syncedAt":5,"roughNotes":"r","enhancedNotes":"e"})"},
    });
}

TEST(HistoryRecordsTest, AIUsageRecord) {
    // model is required. audioSeconds may be absent, but "12" as text fails the whole record
    // instead of being ignored.
    expectStrict<AIUsageRecord>({
        R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","at":5,"kind":"summarizing","provider":"Mistral","model":"m"})",
        R"("tokensPerSecond":40)",
        {R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","at":5,"kind":"writing","provider":"OpenAI"})",
         R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","at":5,"kind":"writing","provider":"OpenAI","model":"m",)"
         R"("audioSeconds":"12"})"},
    });
    std::expected<AIUsageRecord, JSONError> record = decoded<AIUsageRecord>(
        R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","at":5,"kind":"summarizing","provider":"Mistral","model":"m"})");
    EXPECT_EQ(record->kind.rawValue, "summarizing");
    // The provider is held as plain text, so "Mistral" is kept although it matches no provider
    // known here, and only knownProvider comes back empty.
    EXPECT_FALSE(record->knownProvider());
}

TEST(HistoryRecordsTest, AIUsageRecordFromAChoiceStoresItsProviderText) {
    const ModelChoice unknown = *decoded<ModelChoice>(R"({"provider":"Mistral","model":"large"})");
    // The nullopt is the audio length and the 0.0 is the estimated cost; the checks below tell the
    // two apart in the written text.
    const AIUsageRecord record =
        AIUsageRecord::make(Timestamp(5), AIUsageRecord::Kind::writing, unknown, std::nullopt, 100, 20, 0.0, "DEVICE");
    EXPECT_EQ(record.provider, "Mistral");
    EXPECT_EQ(record.model, "large");
    const std::string text = encoded(record);
    // An estimate of 0 is written; an absent audio length is not.
    EXPECT_NE(text.find(R"("estimatedCostUSD":0)"), std::string::npos);
    EXPECT_EQ(text.find("audioSeconds"), std::string::npos);
    // The other direction: a choice of a known provider is stored as text and must be recognised
    // again from it.
    EXPECT_EQ(AIUsageRecord::make(Timestamp(5), AIUsageRecord::Kind::question, ModelChoice(AIProvider::groq, "m"))
                  .knownProvider(),
              AIProvider(AIProvider::groq));
}

TEST(HistoryRecordsTest, CaptureModeTexts) {
    EXPECT_EQ(MeetingCaptureMode::fromText("otherDevice"), MeetingCaptureMode(MeetingCaptureMode::otherDevice));
    // The match is case-sensitive, so "OtherDevice" is no mode, neither as a text nor in JSON.
    EXPECT_FALSE(MeetingCaptureMode::fromText("OtherDevice"));
    EXPECT_FALSE(decoded<MeetingCaptureMode>(R"("OtherDevice")"));
    // The stored text differs from the enumerator's name. Documents contain "macCall", so renaming
    // the enumerator must not change what is written.
    EXPECT_EQ(encoded(MeetingCaptureMode(MeetingCaptureMode::thisComputer)), R"("macCall")");
    ASSERT_EQ(MeetingCaptureMode::all().size(), 2u);
    EXPECT_EQ(MeetingCaptureMode::all()[0], MeetingCaptureMode::thisComputer);
}

}  // namespace
}  // namespace nolt
