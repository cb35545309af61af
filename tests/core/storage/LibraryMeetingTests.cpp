/*
 * Checks how LibraryMeeting is read from JSON text and what it then derives: the effective
 * transcript, the place of passages on the meeting clock, and the speaker roster. Most tests hand
 * a fragment of members to decoded(), which wraps it with a fixed id through document() and
 * decodes it, so a case states just what it is about. Damage is meant to cost little: a bad
 * top-level value takes its default and an unreadable list element is dropped, while an unusable
 * id or a root that is no object refuses the document. The tests share constants but no changing
 * state.
 */
#include "core/storage/LibraryMeeting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nolt {
namespace {

constexpr const char* kMeetingID = "6F0E8C7A-1B2C-4D3E-8F90-A1B2C3D4E5F6";
// These are simply well-formed identifiers that are easy to tell apart. Tests reuse them for other
// records too: kAudioA as a folder id, kAudioB as a speaker id and kPassage1 as an attachment or
// question id.
constexpr const char* kAudioA = "AAAAAAAA-0000-4000-8000-000000000001";
constexpr const char* kAudioB = "BBBBBBBB-0000-4000-8000-000000000002";
constexpr const char* kPassage1 = "11111111-0000-4000-8000-000000000001";
constexpr const char* kPassage2 = "22222222-0000-4000-8000-000000000002";

// The parse result is dereferenced unchecked, so the text must be a valid identifier.
UUID uuid(const char* text) { return *UUID::parse(text); }

// A meeting document with the given members after its "id".
std::string document(const std::string& members) {
    // The members are raw JSON without a leading comma. The comma is added just when there are
    // members, since a trailing one would make the document invalid.
    std::string text = std::string("{\"id\":\"") + kMeetingID + "\"";
    if (!members.empty()) {
        text += "," + members;
    }
    return text + "}";
}

// Uses EXPECT because the ASSERT macros cannot return from a function with a result. On failure
// the test goes on with a default meeting, and the message shows the members that were refused.
LibraryMeeting decoded(const std::string& members) {
    auto meeting = LibraryMeeting::decode(document(members));
    EXPECT_TRUE(meeting.has_value()) << members;
    return meeting.value_or(LibraryMeeting{});
}

// The end is set 2 s after the start, and the source says microphone whatever recording is named.
// Tests that place such a passage on a system recording rely on that difference.
std::string passageJSON(const char* id, const char* audio, double start, const std::string& extra = "") {
    return std::string("{\"id\":\"") + id + "\",\"audioArtifactID\":\"" + audio +
           "\",\"source\":\"microphone\",\"startSeconds\":" + std::to_string(start) +
           ",\"endSeconds\":" + std::to_string(start + 2) + ",\"text\":\"said\"" + extra + "}";
}

// An absent member must give the same defined value each time, because other tests compare whole
// meetings against this one.
TEST(LibraryMeetingTest, ADocumentWithOnlyAnIdTakesEveryDefault) {
    const LibraryMeeting meeting = decoded("");
    EXPECT_EQ(meeting.id, uuid(kMeetingID));
    EXPECT_EQ(meeting.title, "Untitled meeting");
    EXPECT_EQ(meeting.createdAt, Timestamp(0));
    EXPECT_EQ(meeting.captureMode, "macCall");
    EXPECT_EQ(meeting.transcript, "");
    EXPECT_FALSE(meeting.transcriptEdited);
    EXPECT_FALSE(meeting.templateName || meeting.startedAt || meeting.endedAt || meeting.modifiedAt ||
                 meeting.folderID);
    EXPECT_TRUE(meeting.passages.empty() && meeting.audio.empty() && meeting.tags.empty() && meeting.questions.empty());
    // With no start time, date() falls back to createdAt, which is itself the zero time here.
    EXPECT_EQ(meeting.date(), Timestamp(0));
}

// Both ways of decoding, from copied and from taken text, have to agree on what they refuse and on
// what they read.
TEST(LibraryMeetingTest, OnlyAMissingOrUnreadableIdOrANonObjectRefusesTheDocument) {
    // Covers an id that is absent, null, a number or malformed, then a root that is an array or a
    // string, and text that breaks off. An array holding a valid meeting is refused as well: the
    // reader does not look inside it.
    for (const char* text : {"{}", "{\"id\":null}", "{\"id\":7}", "{\"id\":\"not-a-uuid\"}", "[]",
                             "[{\"id\":\"6F0E8C7A-1B2C-4D3E-8F90-A1B2C3D4E5F6\"}]", "{\"id\":", "\"text\""}) {
        EXPECT_FALSE(LibraryMeeting::decode(text).has_value()) << text;
        EXPECT_FALSE(LibraryMeeting::decodeTaking(text).has_value()) << text;
    }
    // A lower-case id reads as the same identifier, whether the text is copied or taken.
    auto lower = LibraryMeeting::decode("{\"id\":\"6f0e8c7a-1b2c-4d3e-8f90-a1b2c3d4e5f6\"}");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->id, uuid(kMeetingID));
    const auto taken = LibraryMeeting::decodeTaking("{\"id\":\"6f0e8c7a-1b2c-4d3e-8f90-a1b2c3d4e5f6\"}");
    ASSERT_TRUE(taken);
    EXPECT_TRUE(*taken == *lower);
}

TEST(LibraryMeetingTest, DamagedScalarFieldsTakeTheirDefaults) {
    // Each member has the wrong type or an unreadable value. The text "2024" is not taken as a
    // time, and the single string under tags is not taken as a list of one.
    const LibraryMeeting wrong = decoded(
        "\"title\":5,\"template\":3,\"createdAt\":\"2024\",\"startedAt\":\"x\",\"endedAt\":[],\"modifiedAt\":{},"
        "\"roughNotes\":1,\"enhancedNotes\":false,\"captureMode\":2,\"folderID\":\"nope\",\"tags\":\"a\"");
    EXPECT_EQ(wrong.title, "Untitled meeting");
    EXPECT_EQ(wrong.createdAt, Timestamp(0));
    EXPECT_FALSE(wrong.templateName || wrong.startedAt || wrong.endedAt || wrong.modifiedAt || wrong.folderID);
    EXPECT_EQ(wrong.roughNotes, "");
    EXPECT_EQ(wrong.enhancedNotes, "");
    EXPECT_EQ(wrong.captureMode, "macCall");
    EXPECT_TRUE(wrong.tags.empty());

    // These values are unusual but readable, so they are kept: an empty title is not replaced by
    // the placeholder, and unknown template and capture mode names stay as text. The odd
    // schemaVersion and the unknown member do no harm.
    const LibraryMeeting good = decoded(
        "\"title\":\"\",\"template\":\"someFuturePreset\",\"createdAt\":10,\"startedAt\":20.5,\"endedAt\":30,"
        "\"modifiedAt\":40,\"captureMode\":\"OtherDevice\",\"folderID\":\"aaaaaaaa-0000-4000-8000-000000000001\","
        "\"schemaVersion\":\"whatever\",\"unknown\":{\"deep\":[1,2]}");
    EXPECT_EQ(good.title, "");
    EXPECT_EQ(good.templateName, "someFuturePreset");
    EXPECT_EQ(good.createdAt, Timestamp(10));
    // The start time of 20.5 takes precedence over the creation time of 10.
    EXPECT_EQ(good.date(), Timestamp(20.5));
    EXPECT_EQ(good.endedAt, Timestamp(30));
    EXPECT_EQ(good.modifiedAt, Timestamp(40));
    EXPECT_EQ(good.captureMode, "OtherDevice");
    // The folder id was given in lower case and still equals the upper-case constant.
    EXPECT_EQ(good.folderID, uuid(kAudioA));
}

// The first of the three members that holds a string wins, even an empty string. Null or a number
// counts as absent and lets the next one through.
TEST(LibraryMeetingTest, TheEffectiveTranscriptPrefersEditsThenGeneratedThenLegacy) {
    struct Case {
        std::string members;
        std::string transcript;
        bool edited;
    };
    // Empty edits hide "gen" and still count as edited, and an empty generated text hides
    // "legacy". The old transcriptUserEdited flag has no say: the text counts as edited when it
    // comes from transcriptEdits.
    const std::vector<Case> cases = {
        {"\"transcriptEdits\":\"\",\"generatedTranscript\":\"gen\"", "", true},
        {"\"transcriptEdits\":null,\"generatedTranscript\":\"gen\"", "gen", false},
        {"\"transcriptEdits\":4,\"generatedTranscript\":\"gen\"", "gen", false},
        {"\"generatedTranscript\":\"\",\"transcript\":\"legacy\"", "", false},
        {"\"transcript\":\"legacy\",\"transcriptUserEdited\":true", "legacy", false},
        {"\"generatedTranscript\":7,\"transcript\":\"legacy\"", "legacy", false},
        {"\"transcriptEdits\":\"mine\",\"generatedTranscript\":\"gen\",\"transcript\":\"legacy\"", "mine", true},
    };
    for (const Case& testCase : cases) {
        const LibraryMeeting meeting = decoded(testCase.members);
        EXPECT_EQ(meeting.transcript, testCase.transcript) << testCase.members;
        EXPECT_EQ(meeting.transcriptEdited, testCase.edited) << testCase.members;
    }
}

TEST(LibraryMeetingTest, ListsKeepTheirReadableElementsInOrder) {
    // Five elements: a full passage, a number, an object without text, another full passage and a
    // null. The incomplete object has the same id as the fourth element but names the other
    // recording, so checking the recording shows which of the two survived.
    const LibraryMeeting meeting = decoded("\"transcriptSegments\":[" + passageJSON(kPassage1, kAudioA, 1) + ",3," +
                                           "{\"id\":\"" + kPassage2 + "\",\"audioArtifactID\":\"" + kAudioA +
                                           "\",\"source\":\"system\",\"startSeconds\":1,\"endSeconds\":2}," +
                                           passageJSON(kPassage2, kAudioB, 2) + ",null]");
    ASSERT_EQ(meeting.passages.size(), 2u);
    EXPECT_EQ(meeting.passages[0].id, uuid(kPassage1));
    EXPECT_EQ(meeting.passages[1].audioArtifactID, uuid(kAudioB));

    // A list key holding something else than a list reads as empty; so do the nested lists.
    for (const char* key : {"transcriptSegments", "audio", "transcriptionRecords", "evidenceLinks", "attachments",
                            "questions", "speakerAnalyses", "speakers", "speakerAssignments"}) {
        // The object would hold a valid id if it were an element, yet it must not be read as a
        // list of one. The result has to equal both a null and an absent member.
        const LibraryMeeting object = decoded(std::string("\"") + key + "\":{\"id\":\"" + kPassage1 + "\"}");
        const LibraryMeeting null = decoded(std::string("\"") + key + "\":null");
        EXPECT_EQ(object, null) << key;
        EXPECT_EQ(object, decoded("")) << key;
    }
}

// The two kinds of record treat a damaged recordedAt differently: a recording stays and loses the
// time, while a transcription record is dropped.
TEST(LibraryMeetingTest, RecordingsAndTranscriptionRecordsFollowTheirOwnDropRules) {
    const std::string a = kAudioA;
    // Of the six recordings, the first and fifth remain. The others have a numeric source, a list
    // as path, a fractional segment or no id. Of the four transcription records, the second and
    // fourth remain; a segment of 3.0 reads as 3, but the text "1" does not.
    const LibraryMeeting meeting = decoded(
        "\"audio\":[{\"id\":\"" + a + "\"},{\"id\":\"" + a + "\",\"source\":3},{\"id\":\"" + a +
        "\",\"relativePath\":[]},{\"id\":\"" + a + "\",\"segment\":1.5},{\"id\":\"" + a +
        "\",\"source\":\"system\",\"relativePath\":\"a.m4a\",\"segment\":2,\"recordedAt\":\"x\",\"removedAt\":9,"
        "\"label\":4,\"codec\":\"aac\"},{\"source\":\"system\"}],"
        "\"transcriptionRecords\":[{\"audioArtifactID\":\"" +
        a + "\",\"recordedAt\":\"x\"},{\"audioArtifactID\":\"" + a + "\"},{\"audioArtifactID\":\"" + a +
        "\",\"segment\":\"1\"},{\"audioArtifactID\":\"" + a + "\",\"segment\":3.0,\"recordedAt\":12}]");
    ASSERT_EQ(meeting.audio.size(), 2u);
    // An id is enough for a recording: the source becomes "imported", the path empty and the
    // segment 0.
    EXPECT_EQ(meeting.audio[0], (LibraryMeeting::Audio{uuid(kAudioA), "imported", "", 0, {}, {}, {}}));
    EXPECT_EQ(meeting.audio[1],
              (LibraryMeeting::Audio{uuid(kAudioA), "system", "a.m4a", 2, std::nullopt, Timestamp(9), std::nullopt}));
    ASSERT_EQ(meeting.transcriptionRecords.size(), 2u);
    EXPECT_EQ(meeting.transcriptionRecords[0], (LibraryMeeting::TranscriptionRecord{uuid(kAudioA), {}, {}}));
    EXPECT_EQ(meeting.transcriptionRecords[1], (LibraryMeeting::TranscriptionRecord{uuid(kAudioA), 3, Timestamp(12)}));
}

TEST(LibraryMeetingTest, TagsAreNormalisedAndKeepTheFirstSpellingOfEachKey) {
    const std::string seventy(70, 'x');
    // The first three entries share one key despite hash, case and accent, so "Design" stands for
    // them. The number and the entries with nothing left after normalising disappear, runs of
    // spaces shrink to one, and 70 characters are cut to 60.
    const LibraryMeeting meeting =
        decoded("\"tags\":[\"#Design\",\"design\",\"D\\u00e9sign\",\"\",3,\"Roadmap   Q3\",\"# #\",\" \\n \",\"" +
                seventy + "\"]");
    EXPECT_EQ(meeting.tags, (std::vector<std::string>{"Design", "Roadmap Q3", std::string(60, 'x')}));
}

TEST(LibraryMeetingTest, EvidenceLinksAttachmentsQuestionsAndAnalysesFollowTheirDropRules) {
    // One id serves all the records here, which also shows that repeated ids within a list are not
    // merged.
    const std::string s = kPassage1;
    const LibraryMeeting meeting = decoded(
        "\"evidenceLinks\":[{\"claimKey\":\"k1\",\"segmentID\":\"" + s +
        "\",\"claimText\":\"x\"},"
        "{\"claimKey\":\"k2\",\"segmentID\":\"" +
        s +
        "\",\"confirmedAt\":\"yesterday\"},"
        "{\"claimKey\":\"k3\",\"segmentID\":\"not-a-uuid\"},"
        "{\"claimKey\":\"k4\",\"segmentID\":\"" +
        s +
        "\",\"confirmedAt\":5,\"orphanedAt\":6}],"
        "\"attachments\":[{\"id\":\"" +
        s + "\"},{\"id\":\"" + s +
        "\",\"displayName\":\"a\",\"caption\":1},"
        "{\"id\":\"" +
        s +
        "\",\"displayName\":\"Slides.pdf\",\"caption\":null,\"extractedText\":\"text\",\"relativePath\":\"p\"}],"
        "\"questions\":[{\"id\":\"" +
        s + "\"},{\"id\":\"" + s +
        "\",\"answer\":2},"
        "{\"id\":\"" +
        s +
        "\",\"askedAt\":\"soon\",\"question\":\"q\",\"answer\":\"a\",\"sources\":\"none\",\"model\":\"m\"},"
        "{\"id\":\"" +
        s + "\",\"sources\":[{},{\"meetingSeconds\":\"12\"},{\"kind\":\"transcript\",\"segmentID\":\"" + s +
        "\",\"meetingSeconds\":12},7]}],"
        "\"speakerAnalyses\":[{\"audioArtifactID\":\"" +
        s +
        "\",\"engine\":\"e\"},"
        "{\"audioArtifactID\":\"" +
        s +
        "\",\"turns\":[{\"speakerID\":\"S1\",\"startSeconds\":\"0\",\"endSeconds\":1},"
        "{\"speakerID\":\"S2\",\"startSeconds\":1,\"endSeconds\":2.5,\"quality\":0.9}]},{\"turns\":[]}]");

    // The first link has no confirmedAt and is kept without one. The second has an unreadable one
    // and is dropped, as is the third for its malformed segmentID.
    ASSERT_EQ(meeting.evidenceLinks.size(), 2u);
    EXPECT_EQ(meeting.evidenceLinks[0], (LibraryMeeting::EvidenceLink{"k1", uuid(kPassage1), {}, {}}));
    EXPECT_EQ(meeting.evidenceLinks[1],
              (LibraryMeeting::EvidenceLink{"k4", uuid(kPassage1), Timestamp(5), Timestamp(6)}));

    // An attachment needs a displayName. A null caption reads as none, but a numeric one costs the
    // whole attachment.
    ASSERT_EQ(meeting.attachments.size(), 1u);
    EXPECT_EQ(meeting.attachments[0], (LibraryMeeting::Attachment{uuid(kPassage1), "Slides.pdf", {}, "text"}));

    // A numeric answer drops its question. An unreadable askedAt or a sources member that is no
    // list does not: the question stays without them.
    ASSERT_EQ(meeting.questions.size(), 3u);
    EXPECT_EQ(meeting.questions[0], (LibraryMeeting::Question{uuid(kPassage1), {}, "", "", {}}));
    EXPECT_EQ(meeting.questions[1], (LibraryMeeting::Question{uuid(kPassage1), {}, "q", "a", {}}));
    using Source = LibraryMeeting::Question::Source;
    // An empty source object is kept with its defaults, while one with its seconds stored as text
    // is dropped, and so is the bare number.
    EXPECT_EQ(meeting.questions[2].sources,
              (std::vector<Source>{Source{}, Source{"transcript", {}, {}, uuid(kPassage1), 12.0}}));

    // An analysis without turns is kept, and one without a recording id is dropped. A damaged turn
    // goes alone, so S2 remains in the second analysis.
    ASSERT_EQ(meeting.speakerAnalyses.size(), 2u);
    EXPECT_TRUE(meeting.speakerAnalyses[0].turns.empty());
    EXPECT_EQ(meeting.speakerAnalyses[1].turns, (std::vector<LibraryMeeting::SpeakerAnalysis::Turn>{{"S2", 1, 2.5}}));
}

// Speakers are more forgiving than assignments: a damaged name or voice list is emptied, but an
// assignment with an unreadable time is dropped whole.
TEST(LibraryMeetingTest, SpeakersAndAssignmentsAreReadByTheirOwnRules) {
    const std::string p = kPassage1;
    const std::string q = kPassage2;
    const LibraryMeeting meeting =
        decoded("\"speakers\":[{\"id\":\"" + p +
                "\",\"name\":\"Ana\",\"voices\":[\"you\",\"track:desk\"]},"
                "{\"id\":\"" +
                q + "\",\"name\":5,\"voices\":[\"you\",3]},{\"name\":\"no id\"},{\"id\":\"" + p +
                "\",\"voices\":\"you\"}],"
                "\"speakerAssignments\":[{\"segmentID\":\"" +
                p + "\",\"speakerID\":\"" + q +
                "\"},"
                "{\"segmentID\":\"" +
                p + "\",\"speakerID\":\"" + q +
                "\",\"assignedAt\":\"now\"},"
                "{\"segmentID\":\"" +
                p + "\"},{\"segmentID\":\"" + p + "\",\"speakerID\":\"" + q + "\",\"assignedAt\":3}]");
    using Speaker = LibraryMeeting::Speaker;
    // One voice that is not a string empties the entire list, so "you" is lost for the second
    // speaker. Two speakers with the same id both stay, in stored order.
    EXPECT_EQ(meeting.speakers, (std::vector<Speaker>{{uuid(kPassage1), "Ana", {"you", "track:desk"}},
                                                      {uuid(kPassage2), std::nullopt, {}},
                                                      {uuid(kPassage1), std::nullopt, {}}}));
    using Assignment = LibraryMeeting::SpeakerAssignment;
    // The second assignment has an unreadable time and the third no speaker. The two that remain
    // name the same passage and are not merged.
    EXPECT_EQ(meeting.speakerAssignments, (std::vector<Assignment>{{uuid(kPassage1), uuid(kPassage2), std::nullopt},
                                                                   {uuid(kPassage1), uuid(kPassage2), Timestamp(3)}}));
}

// A passage's place is the offset of its recording plus its own start. The offset is the
// recording's time less the meeting's start, or 600 s per segment when there is no usable pair of
// times.
TEST(LibraryMeetingTest, PassagesArePlacedOnTheMeetingClock) {
    const std::string a = kAudioA;
    const std::string b = kAudioB;
    const std::string missing = "CCCCCCCC-0000-4000-8000-000000000003";
    // The start is the passage's own time within its recording, and expected is where it falls on
    // the meeting clock.
    struct Case {
        std::string name;
        std::string members;
        std::string audioID;
        double start;
        double expected;
    };
    // Worked values: 1125 - 1000 + 10 = 135, while 900 - 1000 is below zero and counts as 0,
    // giving 10. Without a start, segment 2 gives 2 * 600 + 10 = 1210. A record's time helps when
    // the recording has none, 1050 - 1000 + 1 = 51, but its segment does not override the
    // recording's: 4 * 600 + 1 = 2401. In the last case the creation time is not used as a start,
    // or the result would be 301.
    const std::vector<Case> cases = {
        {"recording 125 s after the start", "\"startedAt\":1000,\"audio\":[{\"id\":\"" + a + "\",\"recordedAt\":1125}]",
         a, 10, 135},
        {"recording before the start", "\"startedAt\":1000,\"audio\":[{\"id\":\"" + a + "\",\"recordedAt\":900}]", a,
         10, 10},
        {"no start: the segment counts, not the time",
         "\"audio\":[{\"id\":\"" + a + "\",\"segment\":2,\"recordedAt\":5000}]", a, 10, 1210},
        {"the record's time when the recording has none",
         "\"startedAt\":1000,\"audio\":[{\"id\":\"" + a +
             "\",\"segment\":4}],"
             "\"transcriptionRecords\":[{\"audioArtifactID\":\"" +
             a + "\",\"recordedAt\":1050}]",
         a, 1, 51},
        {"the recording's segment when no time is usable",
         "\"startedAt\":1000,\"audio\":[{\"id\":\"" + a +
             "\",\"segment\":4}],"
             "\"transcriptionRecords\":[{\"audioArtifactID\":\"" +
             a + "\",\"segment\":1}]",
         a, 1, 2401},
        {"a record alone, with segment 3 and no time",
         "\"startedAt\":1000,\"transcriptionRecords\":[{\"audioArtifactID\":\"" + missing + "\",\"segment\":3}]",
         missing, 5, 1805},
        {"neither recording nor record", "\"startedAt\":1000", b, 7.5, 7.5},
        {"a negative start counts as 0", "", b, -4, 0},
        {"a negative segment counts as 0", "\"audio\":[{\"id\":\"" + a + "\",\"segment\":-2}]", a, 3, 3},
        {"createdAt never enters the clock", "\"createdAt\":500,\"audio\":[{\"id\":\"" + a + "\",\"recordedAt\":800}]",
         a, 1, 1},
    };
    for (const Case& testCase : cases) {
        const LibraryMeeting meeting = decoded(testCase.members);
        // The passage is built here and is not in the meeting's own list; its recording is found
        // through the audio id it carries.
        const LibraryMeeting::Passage passage{
            uuid(kPassage1), *UUID::parse(testCase.audioID), "microphone", testCase.start, testCase.start + 1, "x"};
        EXPECT_DOUBLE_EQ(meeting.meetingSeconds(passage), testCase.expected) << testCase.name;
    }
}

// Sorting by a passage's own start would put the first passage in front, at 5 s. On the meeting
// clock it falls at 600 + 5 = 605 s, behind the two at 300 s.
TEST(LibraryMeetingTest, OrderedPassagesSortByMeetingSecondsAndKeepStoredOrderOnTies) {
    const std::string third = "33333333-0000-4000-8000-000000000003";
    const LibraryMeeting meeting =
        decoded("\"startedAt\":0,\"audio\":[{\"id\":\"" + std::string(kAudioA) + "\",\"recordedAt\":600},{\"id\":\"" +
                kAudioB + "\",\"recordedAt\":0}],\"transcriptSegments\":[" + passageJSON(kPassage1, kAudioA, 5) + "," +
                passageJSON(kPassage2, kAudioB, 300) + "," + passageJSON(third.c_str(), kAudioB, 300) + "]");
    // The two passages at 300 s must come out as they were stored, so the sort has to be stable or
    // break ties by position.
    const std::vector<LibraryMeeting::Passage> ordered = meeting.orderedPassages();
    ASSERT_EQ(ordered.size(), 3u);
    EXPECT_EQ(ordered[0].id, uuid(kPassage2));
    EXPECT_EQ(ordered[1].id, *UUID::parse(third));
    EXPECT_EQ(ordered[2].id, uuid(kPassage1));
}

// Both passages with the same id are kept when reading. The recording tells them apart, and the
// lookup must give the one stored first; an unknown id gives a null pointer.
TEST(LibraryMeetingTest, PassageLookupGivesTheFirstStoredMatch) {
    const LibraryMeeting meeting = decoded("\"transcriptSegments\":[" + passageJSON(kPassage1, kAudioA, 1) + "," +
                                           passageJSON(kPassage1, kAudioB, 2) + "]");
    const LibraryMeeting::Passage* found = meeting.passage(uuid(kPassage1));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->audioArtifactID, uuid(kAudioA));
    EXPECT_EQ(meeting.passage(uuid(kPassage2)), nullptr);
}

TEST(LibraryMeetingTest, TheRosterInputCarriesEveryTrackAnalysisAndPassageInMeetingOrder) {
    // The first recording is in segment 1 and the meeting has no start time, so its passage falls
    // at 600 + 1 = 601 s, after the one at 2 s. The recording is also marked as removed, which
    // must not keep it out of the roster input.
    const std::string members = "\"audio\":[{\"id\":\"" + std::string(kAudioA) +
                                "\",\"source\":\"microphone\",\"label\":\"Desk\",\"removedAt\":4,"
                                "\"segment\":1},{\"id\":\"" +
                                kAudioB +
                                "\",\"source\":\"system\"}],"
                                "\"speakerAnalyses\":[{\"audioArtifactID\":\"" +
                                kAudioA +
                                "\",\"turns\":[{\"speakerID\":\"S1\","
                                "\"startSeconds\":0,\"endSeconds\":3}]},{\"audioArtifactID\":\"" +
                                kAudioA +
                                "\",\"turns\":[]}],"
                                "\"transcriptSegments\":[" +
                                passageJSON(kPassage1, kAudioA, 1) + "," + passageJSON(kPassage2, kAudioB, 2) + "]";
    // The capture mode is a fragment with its own leading comma, because it is appended to members
    // that are already joined.
    struct Case {
        std::string captureMode;
        bool mixed;
    };
    // The comparison is exact: "OtherDevice" is preserved as text when read but does not count as
    // a mixed microphone.
    for (const Case& testCase : std::vector<Case>{{",\"captureMode\":\"otherDevice\"", true},
                                                  {",\"captureMode\":\"OtherDevice\"", false},
                                                  {",\"captureMode\":\"macCall\"", false},
                                                  {"", false}}) {
        const LibraryMeeting meeting = decoded(members + testCase.captureMode);
        const SpeakerRosterInput input = meeting.speakerRosterInput("Ana");
        EXPECT_EQ(input.microphoneIsMixed, testCase.mixed) << testCase.captureMode;
        EXPECT_EQ(input.yourName, "Ana");
        ASSERT_EQ(input.passages.size(), 2u);
        // The passage of the recording in segment 1 sorts after the one at 2 s of segment 0.
        EXPECT_EQ(input.passages[0], (SpeakerRosterInput::Passage{uuid(kPassage2), uuid(kAudioB), "microphone", 2, 4}));
        // Tracks keep the stored order of the recordings, unlike the passages, and carry the label
        // where there is one.
        EXPECT_EQ(input.tracks, (std::vector<SpeakerRosterInput::Track>{{uuid(kAudioA), "microphone", "Desk"},
                                                                        {uuid(kAudioB), "system", std::nullopt}}));
        // Two analyses of the same recording are both passed on, even the one without turns.
        ASSERT_EQ(input.analyses.size(), 2u);
        EXPECT_EQ(input.analyses[0].turns, (std::vector<SpeakerRosterInput::Turn>{{"S1", 0, 3}}));
    }
    // An empty meeting gives empty lists, and an absent user name stays absent.
    const SpeakerRosterInput empty = decoded("").speakerRosterInput(std::nullopt);
    EXPECT_TRUE(empty.passages.empty() && empty.tracks.empty() && empty.analyses.empty() && !empty.yourName);
}

TEST(LibraryMeetingTest, TheRosterNamesPassagesByManualChoiceThenTheUsersOwnMicrophone) {
    const std::string person = kAudioB;
    // Both passages come from the same microphone recording, and just the second is assigned to
    // Bo. Any difference between their names therefore comes from the manual choice.
    const LibraryMeeting meeting =
        decoded("\"audio\":[{\"id\":\"" + std::string(kAudioA) +
                "\",\"source\":\"microphone\"}],"
                "\"speakers\":[{\"id\":\"" +
                person +
                "\",\"name\":\"Bo\"}],"
                "\"speakerAssignments\":[{\"segmentID\":\"" +
                std::string(kPassage2) + "\",\"speakerID\":\"" + person +
                "\",\"assignedAt\":3}],"
                "\"transcriptSegments\":[" +
                passageJSON(kPassage1, kAudioA, 1) + "," + passageJSON(kPassage2, kAudioA, 2) + "]");
    const SpeakerRoster roster = meeting.speakerRoster("Ana");
    // Nobody was chosen for this passage, so it takes the name given for the user, whose
    // microphone recorded it.
    EXPECT_EQ(roster.name(uuid(kPassage1)), "Ana");
    EXPECT_EQ(roster.name(uuid(kPassage2)), "Bo");
    // The attribution is checked before it is dereferenced on the next line, which would be
    // undefined for an empty result.
    ASSERT_TRUE(roster.attribution(uuid(kPassage2)));
    EXPECT_TRUE(roster.attribution(uuid(kPassage2))->isManual());
    // Without the user's name their microphone is the generic "you" track.
    EXPECT_EQ(meeting.speakerRoster(std::nullopt).distinctName(uuid(kPassage1)), std::nullopt);
}

}  // namespace
}  // namespace nolt
