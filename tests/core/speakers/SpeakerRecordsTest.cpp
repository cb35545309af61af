// The stored speaker records: what each reads leniently and what makes it unreadable, the
// cleaned name written for a stored speaker, the derived identifier of an analysis stored
// without one, and how the meeting carries the records it cannot read.
#include "core/model/Meeting.h"
#include "core/model/MeetingSpeaker.h"
#include "core/model/SpeakerAnalysis.h"
#include "core/model/SpeakerAssignment.h"
#include "core/speakers/SpeakerVoice.h"
#include "core/model/ModelTestSupport.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using test::decoded;
using test::encoded;
using test::jsonValue;

const UUID kSpeaker = *UUID::parse("11111111-2222-4333-8444-555555555555");
// The constants are upper case while several inputs below spell the same identifiers in lower
// case, so comparing the written text shows that identifiers are normalised on writing.
const UUID kPassage = *UUID::parse("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");
const UUID kRecording = *UUID::parse("B1E2C3D4-0000-4000-8000-000000000001");
// Must spell the same identifier as kSpeaker: the text goes into the JSON and the UUID into the
// expected records. It has no letters, so the case used for writing cannot affect a comparison.
constexpr std::string_view kSpeakerText = "11111111-2222-4333-8444-555555555555";

// `members` is pasted right after the id, so it has to be empty or begin with a comma, as in
// `,"voices":[]`. The result serves as input and also as the exact expected output, which fixes
// the id as the first key written.
std::string speakerJSON(std::string_view members) {
    return R"({"id":")" + std::string(kSpeakerText) + "\"" + std::string(members) + "}";
}

TEST(MeetingSpeakerTest, ReadsNameAndVoicesLenientlyButNeedsItsID) {
    struct Case {
        std::string members;
        std::optional<std::string> name;
        std::vector<std::string> voices;
    };
    // A value of the wrong type counts as absent. Voices are taken whole or not at all:
    // `["you",1]` gives an empty list, not a list holding just "you". The name is read as stored,
    // outer spaces included, because cleaning happens on writing.
    const std::vector<Case> cases = {
        {R"(,"name":"Dana","voices":["you","voice:X:S1"])", "Dana", {"you", "voice:X:S1"}},
        {R"(,"name":"  Dana \n")", "  Dana \n", {}},
        {R"(,"name":null,"voices":null)", std::nullopt, {}},
        {R"(,"name":7,"voices":3)", std::nullopt, {}},
        {R"(,"voices":["you",1])", std::nullopt, {}},
        {R"(,"colour":"red","voices":[])", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const std::expected<MeetingSpeaker, JSONError> speaker = decoded<MeetingSpeaker>(speakerJSON(c.members));
        ASSERT_TRUE(speaker) << c.members;
        EXPECT_EQ(*speaker, (MeetingSpeaker{kSpeaker, c.name, c.voices})) << c.members;
    }
    // The identifier has no fallback: a missing one, a null or a text that is not a UUID makes the
    // record unreadable, however good the other members are.
    for (std::string_view bad :
         {R"({"name":"Dana","voices":[]})", R"({"id":"S1","voices":[]})", R"({"id":null})", R"(["not an object"])"}) {
        EXPECT_FALSE(decoded<MeetingSpeaker>(bad)) << bad;
    }
}

TEST(MeetingSpeakerTest, WritesTheCleanedNameOnlyWhenOneIsLeft) {
    const std::string eighty(80, 'n');
    struct Case {
        std::optional<std::string> name;
        std::string written;
    };
    // Cleaning trims the outer whitespace and then limits the name to 80 characters. If nothing
    // remains the key is left out, while an empty voices list is still written. Inner spaces stay,
    // as the two in "Dana  Lee" show. In the last case 79 letters and the accented e make 80
    // characters from 81 code points, so `xyz` is what gets cut.
    const std::vector<Case> cases = {
        {std::nullopt, speakerJSON(R"(,"voices":[])")},
        {"", speakerJSON(R"(,"voices":[])")},
        {" \n\t ", speakerJSON(R"(,"voices":[])")},
        {"  Dana  Lee\n", speakerJSON(R"(,"name":"Dana  Lee","voices":[])")},
        {eighty + "cut off", speakerJSON(R"(,"name":")" + eighty + R"(","voices":[])")},
        // A letter with a combining accent is one character: the cut keeps it whole.
        {std::string(79, 'n') + "e\u0301xyz",
         speakerJSON(R"(,"name":")" + std::string(79, 'n') + "e\u0301" + R"(","voices":[])")},
    };
    for (const Case& c : cases) {
        const MeetingSpeaker speaker{kSpeaker, c.name, {}};
        EXPECT_EQ(encoded(speaker), c.written) << c.name.value_or("(none)");
        EXPECT_EQ(speaker.name, c.name) << "writing leaves the value in memory alone";
    }
    const MeetingSpeaker withVoices{kSpeaker, "Dana", {"you", "track:desk"}};
    EXPECT_EQ(encoded(withVoices), speakerJSON(R"(,"name":"Dana","voices":["you","track:desk"])"));
}

TEST(SpeakerAssignmentTest, ReadsItsTwoIdentifiersAndAnOptionalDate) {
    const std::string ids =
        R"("segmentID":"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee","speakerID":")" + std::string(kSpeakerText) + "\"";
    const std::expected<SpeakerAssignment, JSONError> undated = decoded<SpeakerAssignment>("{" + ids + "}");
    ASSERT_TRUE(undated);
    EXPECT_EQ(*undated, (SpeakerAssignment{kPassage, kSpeaker, std::nullopt}));
    EXPECT_EQ(encoded(*undated), R"({"segmentID":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","speakerID":")" +
                                     std::string(kSpeakerText) + "\"}");

    const std::expected<SpeakerAssignment, JSONError> dated =
        decoded<SpeakerAssignment>("{" + ids + R"(,"assignedAt":794000000.5,"by":"me"})");
    ASSERT_TRUE(dated);
    EXPECT_EQ(dated->assignedAt, Timestamp(794'000'000.5));
    EXPECT_EQ(encoded(*dated), R"({"segmentID":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","speakerID":")" +
                                   std::string(kSpeakerText) + R"(","assignedAt":794000000.5})");
    // A null date equals a missing one. `undated` was asserted to hold a record, so two failed
    // reads cannot pass as equal here.
    EXPECT_EQ(decoded<SpeakerAssignment>("{" + ids + R"(,"assignedAt":null})"), undated);

    // Unlike a stored speaker's name, a date of the wrong type is not dropped but makes the whole
    // assignment unreadable. The same goes for a missing identifier and for a passage identifier
    // that is no UUID.
    for (const std::string& bad : {"{" + ids + R"(,"assignedAt":"yesterday"})",
                                   std::string(R"({"segmentID":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"})"),
                                   R"({"speakerID":")" + std::string(kSpeakerText) + "\"}",
                                   R"({"segmentID":"P1","speakerID":")" + std::string(kSpeakerText) + "\"}"}) {
        EXPECT_FALSE(decoded<SpeakerAssignment>(bad)) << bad;
    }
}

// A voice key joins the recording's upper-case identifier and the label, which is kept exactly,
// inner space included. A track key trims the outer whitespace and lower-cases the label, beyond
// ASCII too, so different spellings of one track meet in a single key. Stored speakers list their
// voices by these texts, so another format would no longer match the keys already stored.
TEST(SpeakerVoiceTest, BuildsKeysFromRecordingsAndLabels) {
    EXPECT_EQ(SpeakerVoice::voice(kRecording, "S1"), "voice:B1E2C3D4-0000-4000-8000-000000000001:S1");
    EXPECT_EQ(SpeakerVoice::voice(*UUID::parse("b1e2c3d4-0000-4000-8000-00000000000a"), "spk a"),
              "voice:B1E2C3D4-0000-4000-8000-00000000000A:spk a");
    EXPECT_EQ(SpeakerVoice::track("  Desk MIC\n"), "track:desk mic");
    EXPECT_EQ(SpeakerVoice::track("  Desk MIC\n"), SpeakerVoice::track("desk mic"));
    EXPECT_EQ(SpeakerVoice::track("ÉCOLE"), "track:école");
}

// `id` is a complete member with its trailing comma, or empty to leave the identifier out. `turns`
// and `time` are pasted as raw JSON, which lets a test pass elements that must not read.
std::string analysisJSON(std::string_view id, std::string_view turns = R"([])", std::string_view time = "12") {
    return "{" + std::string(id) +
           R"("audioArtifactID":"b1e2c3d4-0000-4000-8000-000000000001","engine":"offlineVBx",)" + R"("analyzedAt":)" +
           std::string(time) + R"(,"turns":)" + std::string(turns) + "}";
}

TEST(SpeakerAnalysisTest, StoredWithoutIdentifierGetsTheDerivedOne) {
    // The identifier is derived from a text joined by bars, with the recording in upper case and
    // the seconds with at least one decimal: 12 becomes `12.0`, 12.25 stays, and 794000000 is
    // spelled out without an exponent. Changing this text would give analyses stored without an
    // identifier a different one on their next read.
    const UUID derived = UUID::derived("speakerAnalysis|B1E2C3D4-0000-4000-8000-000000000001|offlineVBx|12.0");
    EXPECT_EQ(SpeakerAnalysis::derivedID(kRecording, "offlineVBx", Timestamp(12)), derived);
    EXPECT_EQ(SpeakerAnalysis::derivedID(kRecording, "offlineVBx", Timestamp(12.25)),
              UUID::derived("speakerAnalysis|B1E2C3D4-0000-4000-8000-000000000001|offlineVBx|12.25"));
    EXPECT_EQ(SpeakerAnalysis::derivedID(kRecording, "offlineVBx", Timestamp(794'000'000)),
              UUID::derived("speakerAnalysis|B1E2C3D4-0000-4000-8000-000000000001|offlineVBx|794000000.0"));

    for (std::string_view id : {"", R"("id":null,)"}) {
        const std::expected<SpeakerAnalysis, JSONError> first = decoded<SpeakerAnalysis>(analysisJSON(id));
        ASSERT_TRUE(first) << id;
        EXPECT_EQ(first->id, derived) << id;
        EXPECT_EQ(decoded<SpeakerAnalysis>(analysisJSON(id)), first) << "the same on every read";
        // Written, the identifier is stored and read back as it is.
        EXPECT_EQ(encoded(*first), R"({"id":")" + derived.text() +
                                       R"(","audioArtifactID":"B1E2C3D4-0000-4000-8000-000000000001",)"
                                       R"("engine":"offlineVBx","analyzedAt":12,"turns":[]})");
        EXPECT_EQ(decoded<SpeakerAnalysis>(encoded(*first)), first);
    }
    const std::expected<SpeakerAnalysis, JSONError> stored =
        decoded<SpeakerAnalysis>(analysisJSON(R"("id":"11111111-2222-4333-8444-555555555555",)"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->id, kSpeaker);
    EXPECT_NE(decoded<SpeakerAnalysis>(analysisJSON("", "[]", "12.5"))->id, derived);
}

TEST(SpeakerAnalysisTest, EveryRequiredKeyAndEveryTurnMustRead) {
    const std::string turn = R"({"speakerID":"S1","startSeconds":0,"endSeconds":2.5})";
    ASSERT_TRUE(decoded<SpeakerAnalysis>(analysisJSON("", "[" + turn + "]")));
    // The first five texts lack the engine, time, turns or recording, or hold a null engine. An
    // identifier that is present but malformed fails too; it is not replaced by a derived one. A
    // single bad turn rejects the analysis, even behind a good turn, and a quality of the wrong
    // type counts as bad although the key is optional.
    const std::vector<std::string> unreadable = {
        R"({"audioArtifactID":"B1E2C3D4-0000-4000-8000-000000000001","analyzedAt":1,"turns":[]})",
        R"({"audioArtifactID":"B1E2C3D4-0000-4000-8000-000000000001","engine":"e","turns":[]})",
        R"({"audioArtifactID":"B1E2C3D4-0000-4000-8000-000000000001","engine":"e","analyzedAt":1})",
        R"({"engine":"e","analyzedAt":1,"turns":[]})",
        R"({"audioArtifactID":"B1E2C3D4-0000-4000-8000-000000000001","engine":null,"analyzedAt":1,"turns":[]})",
        analysisJSON(R"("id":"not a uuid",)"),
        analysisJSON("", R"([{"speakerID":"S1","startSeconds":0}])"),
        analysisJSON("", "[" + turn + R"(,{"speakerID":"S2","startSeconds":"0","endSeconds":1}])"),
        analysisJSON("", R"([{"speakerID":"S1","startSeconds":0,"endSeconds":1,"quality":"high"}])"),
        analysisJSON("", R"([[0,4,"A"]])"),
    };
    for (const std::string& text : unreadable) {
        EXPECT_FALSE(decoded<SpeakerAnalysis>(text)) << text;
    }
}

TEST(SpeakerAnalysisTest, TurnsKeepTheirOrderQualityAndNothingElse) {
    // The first turn ends before it starts, and the turns are not in time order; both are kept as
    // stored. A null quality becomes no quality and is not written again, and the unknown `extra`
    // and `score` disappear.
    const std::expected<SpeakerAnalysis, JSONError> analysis = decoded<SpeakerAnalysis>(
        analysisJSON(R"("id":"11111111-2222-4333-8444-555555555555","extra":true,)",
                     R"([{"speakerID":"S2","startSeconds":3,"endSeconds":1,"quality":null,"score":4},)"
                     R"({"speakerID":"S1","startSeconds":0,"endSeconds":2.5,"quality":0.5},)"
                     R"({"speakerID":"S1","startSeconds":1,"endSeconds":2,"quality":0.9}])"));
    ASSERT_TRUE(analysis);
    EXPECT_EQ(analysis->turns,
              (std::vector<SpeakerTurn>{{"S2", 3, 1, std::nullopt}, {"S1", 0, 2.5, 0.5f}, {"S1", 1, 2, 0.9f}}));
    // Quality is held as a float but has to come out as `0.9`; printed as a widened double it
    // would read 0.8999999761581421.
    EXPECT_EQ(encoded(*analysis),
              R"({"id":"11111111-2222-4333-8444-555555555555","audioArtifactID":"B1E2C3D4-0000-4000-8000-)"
              R"(000000000001","engine":"offlineVBx","analyzedAt":12,"turns":[{"speakerID":"S2","startSeconds":3,)"
              R"("endSeconds":1},{"speakerID":"S1","startSeconds":0,"endSeconds":2.5,"quality":0.5},)"
              R"({"speakerID":"S1","startSeconds":1,"endSeconds":2,"quality":0.9}]})");

    SpeakerAnalysis reordered = *analysis;
    std::swap(reordered.turns[0], reordered.turns[1]);
    EXPECT_NE(reordered, *analysis);
    SpeakerAnalysis otherEngine = *analysis;
    otherEngine.engine = "futureEngine 2";
    EXPECT_EQ(decoded<SpeakerAnalysis>(encoded(otherEngine)), otherEngine);
}

TEST(SpeakerAnalysisTest, NewAnalysesGetRandomIdentifiers) {
    // Both leave `id` to its default, which is drawn at random for each object. The same
    // recording, engine and time therefore do not make equal analyses; deriving the identifier is
    // for reading stored ones.
    const SpeakerAnalysis a{.audioArtifactID = kRecording, .engine = "nemotron3", .analyzedAt = Timestamp(5)};
    const SpeakerAnalysis b{.audioArtifactID = kRecording, .engine = "nemotron3", .analyzedAt = Timestamp(5)};
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a.id.version(), 4);
}

// The meeting keeps what its speaker lists cannot read and writes it back after the rest.
TEST(SpeakerRecordsInMeetingTest, UnreadableElementsSurviveAndDerivedIdentifiersAreStored) {
    // Each of the three lists holds one unreadable element: an analysis without engine and time, a
    // speaker without an id, and an assignment whose date is a text. The unreadable speaker stands
    // first, so the output below can show that it moved.
    const std::string stored =
        R"({"id":"6F9619FF-8B86-4D01-B42D-00CF4FC964FF","speakerAnalyses":[)" + analysisJSON("") +
        R"(,{"audioArtifactID":"B1E2C3D4-0000-4000-8000-000000000001","turns":[]}],"speakers":[{"name":"no id"},)" +
        speakerJSON(R"(,"name":"Dana","voices":["others"],"colour":1)") +
        R"(],"speakerAssignments":[{"segmentID":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","speakerID":")" +
        std::string(kSpeakerText) + R"(","assignedAt":"now"}]})";
    const std::expected<Meeting, JSONError> meeting = decoded<Meeting>(stored);
    ASSERT_TRUE(meeting) << meeting.error().message();
    ASSERT_EQ(meeting->speakerAnalyses.size(), 1u);
    EXPECT_EQ(meeting->speakers, (std::vector<MeetingSpeaker>{{kSpeaker, "Dana", {"others"}}}));
    EXPECT_TRUE(meeting->speakerAssignments.empty());

    const JSONValue written = jsonValue(encoded(*meeting));
    const JSONValue::Object& object = *written.object();
    const JSONValue::Array& analyses = *object.at("speakerAnalyses").array();
    ASSERT_EQ(analyses.size(), 2u);
    EXPECT_EQ(analyses[0].object()->at("id"),
              JSONValue(SpeakerAnalysis::derivedID(kRecording, "offlineVBx", Timestamp(12)).text()));
    EXPECT_EQ(analyses[1], jsonValue(R"({"audioArtifactID":"B1E2C3D4-0000-4000-8000-000000000001","turns":[]})"));
    // The readable speaker now comes first and has lost `colour`, since an unknown member of a
    // readable element is dropped. The unreadable one follows with its content intact.
    EXPECT_EQ(object.at("speakers"),
              jsonValue("[" + speakerJSON(R"(,"name":"Dana","voices":["others"])") + R"(,{"name":"no id"}])"));
    EXPECT_EQ(object.at("speakerAssignments").array()->size(), 1u);
}

}  // namespace
}  // namespace nolt
