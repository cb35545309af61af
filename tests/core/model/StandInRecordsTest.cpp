// The records of other subsystems that the meeting carries before those subsystems exist:
// they must bring every member of their objects through a read and a write unchanged, and
// expose the fields the meeting's rules read.
#include "core/model/EvidenceLink.h"
#include "core/model/AttachmentAudioMoment.h"
#include "core/model/AudioRetentionOverride.h"
#include "core/model/AudioRetentionPolicy.h"
#include "core/model/PassageRevision.h"
#include "core/model/TranscriptionRecord.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using test::decoded;
using test::encoded;
using test::jsonValue;
using test::roundTripped;

TEST(StandInRecordsTest, RecordsWithReadFieldsKeepTheirOtherMembers) {
    // The members include some, such as processedAt and vocabulary, that have no field checked in
    // these tests. They must come back all the same, or saving a meeting would lose them.
    const std::string_view transcriptionRecord =
        R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","audioArtifactID":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924",)"
        R"("source":"system","segment":2,"text":"Hello.","choice":{"provider":"OpenAI","model":"whisper-1"},)"
        R"("processedAt":794000000.5,"noSpeech":true,"vocabulary":["Nolt"],"language":"de-CH"})";
    // Compares parsed values instead of text, so the test does not depend on how the JSON is laid
    // out.
    EXPECT_EQ(roundTripped<TranscriptionRecord>(transcriptionRecord), jsonValue(transcriptionRecord));
    const std::string_view revision =
        R"({"id":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","segmentID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223",)"
        R"("previousText":"a","acceptedText":"b","engine":"manual","changedAt":794000001})";
    EXPECT_EQ(roundTripped<PassageRevision>(revision), jsonValue(revision));
}

// The members a transcription record cannot be read without, around those the meeting reads.
std::string transcriptionRecord(std::string_view members) {
    // The fixed part ends in a comma, so members must hold at least one member, without braces or
    // a comma at the end. There is no id here, which shows that a record can be read without one.
    return R"({"audioArtifactID":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","segment":0,)"
           R"("choice":{"provider":"OpenAI","model":"whisper-1"},)" +
           std::string(members) + "}";
}

TEST(StandInRecordsTest, TranscriptionRecordExposesWhatTheMeetingReads) {
    std::expected<TranscriptionRecord, JSONError> record = decoded<TranscriptionRecord>(
        transcriptionRecord(R"("source":"imported","text":"x","noSpeech":true,"language":" fr ")"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->source, AudioArtifact::Source::imported);
    EXPECT_EQ(record->text, "x");
    EXPECT_TRUE(record->foundNoSpeech());
    // The language is trimmed on reading, so " fr " becomes "fr".
    EXPECT_EQ(record->language->storageValue(), "fr");

    // A language of the wrong type reads as no language and does not fail the record. The empty
    // text does not imply silence either: foundNoSpeech() stays false because the flag is absent.
    std::expected<TranscriptionRecord, JSONError> unreadableLanguage =
        decoded<TranscriptionRecord>(transcriptionRecord(R"("source":"system","text":"","language":[])"));
    ASSERT_TRUE(unreadableLanguage);
    EXPECT_FALSE(unreadableLanguage->language);
    EXPECT_FALSE(unreadableLanguage->foundNoSpeech());

    // The first two lack the text and the source, which are both required. The third shows that
    // noSpeech is strict where language is lenient: it may be absent, but not a text.
    for (std::string_view bad :
         {R"("source":"system")", R"("text":"x")", R"("source":"system","text":"x","noSpeech":"yes")"}) {
        EXPECT_FALSE(decoded<TranscriptionRecord>(transcriptionRecord(bad))) << bad;
    }
}

TEST(StandInRecordsTest, EvidenceLinkWritesItsChangedFields) {
    // The segment identifier is in lower case here and in upper case in the expected result, since
    // identifiers are written in one form.
    std::expected<EvidenceLink, JSONError> link =
        decoded<EvidenceLink>(R"({"id":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","claimKey":"k","segmentID":)"
                              R"("ba7816bf-8f01-5fea-8141-40de5dae2223","confirmedAt":5,"orphanedAt":9})");
    ASSERT_TRUE(link);
    // Two fields absent from the stored text are set and one present is cleared. The new ones must
    // be added, and the cleared one must vanish instead of being written as null or restored from
    // the stored text.
    link->claimText = "Text";
    link->claimKind = "action";
    link->orphanedAt.reset();
    EXPECT_EQ(jsonValue(encoded(*link)),
              jsonValue(R"({"id":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","claimKey":"k","segmentID":)"
                        R"("BA7816BF-8F01-5FEA-8141-40DE5DAE2223","confirmedAt":5,"claimText":"Text",)"
                        R"("claimKind":"action"})"));
}

TEST(StandInRecordsTest, AudioRetentionPolicyReadsLeniently) {
    struct Case {
        const char* stored;
        AudioRetentionPolicy policy;
    };
    // A missing or mistyped mode reads as keepForever, so damaged data does not lead to audio
    // being deleted. An unknown mode keeps its text. Days must be a whole number: 2.5 and "x" both
    // read as no value, while 7 is kept even though the mode is missing.
    const std::vector<Case> cases = {
        {R"({"mode":"deleteAfterDays","days":14})", {AudioRetentionPolicy::Mode::deleteAfterDays, 14}},
        {R"({"mode":"deleteAfterDays"})", {AudioRetentionPolicy::Mode::deleteAfterDays, std::nullopt}},
        {R"({"days":7})", {AudioRetentionPolicy::Mode::keepForever, 7}},
        {R"({"mode":5,"days":"x","extra":1})", AudioRetentionPolicy::keepForever()},
        {R"({"mode":"archiveToCloud","days":2.5})", {AudioRetentionPolicy::Mode("archiveToCloud"), std::nullopt}},
    };
    for (const Case& c : cases) {
        std::expected<AudioRetentionPolicy, JSONError> policy = decoded<AudioRetentionPolicy>(c.stored);
        ASSERT_TRUE(policy) << c.stored;
        EXPECT_EQ(*policy, c.policy) << c.stored;
    }
    // Leniency covers the members, not the outer shape: a bare text in place of the object fails.
    EXPECT_FALSE(decoded<AudioRetentionPolicy>(R"("keepForever")"));
    // Days are written only when present, so the policy below has a mode and no days key.
    EXPECT_EQ(encoded(AudioRetentionPolicy{AudioRetentionPolicy::Mode::deleteAfterDays, 30}),
              R"({"mode":"deleteAfterDays","days":30})");
    EXPECT_EQ(encoded(AudioRetentionPolicy::deleteAfterProcessing()), R"({"mode":"deleteAfterProcessing"})");
}

TEST(StandInRecordsTest, AttachmentAudioMomentKeepsUnknownKeys) {
    const std::string_view stored =
        R"({"audioArtifactID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","seconds":85.5,"color":"red"})";
    std::expected<AttachmentAudioMoment, JSONError> moment = decoded<AttachmentAudioMoment>(stored);
    ASSERT_TRUE(moment);
    EXPECT_EQ(moment->seconds, 85.5);
    // The unknown key was last in the stored text and is written first, so the comparison fixes
    // this order and not that of the input.
    EXPECT_EQ(encoded(*moment),
              R"({"color":"red","audioArtifactID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","seconds":85.5})");
    // Equality includes the unknown keys, so two moments with the same artifact and seconds still
    // differ if one has lost its "color".
    AttachmentAudioMoment other = *moment;
    other.unknownFields.clear();
    EXPECT_NE(other, *moment);
    // Neither member has a fallback: missing seconds or an identifier that is not a UUID fails the
    // read.
    EXPECT_FALSE(decoded<AttachmentAudioMoment>(R"({"audioArtifactID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223"})"));
    EXPECT_FALSE(decoded<AttachmentAudioMoment>(R"({"audioArtifactID":"x","seconds":1})"));
}

TEST(StandInRecordsTest, AudioRetentionOverrideIsABareText) {
    // The override is stored as a plain JSON string, not as an object with a mode like the policy.
    EXPECT_EQ(encoded(AudioRetentionOverride::keepForever), R"("keepForever")");
    // A text without a known meaning is kept in rawValue, so it is not lost on reading. A value
    // that is not text, such as true, is refused.
    EXPECT_EQ(decoded<AudioRetentionOverride>(R"("keepLonger")")->rawValue, "keepLonger");
    EXPECT_FALSE(decoded<AudioRetentionOverride>("true"));
}

}  // namespace
}  // namespace nolt
