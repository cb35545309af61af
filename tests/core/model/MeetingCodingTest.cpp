// Reading and writing the meeting document: versions, defaults, kept unknowns and invariants.
#include "core/model/Meeting.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using namespace test;

// Must stay the same identifier as the one spelled out in document(), and in upper case, since
// text() is compared with it.
constexpr std::string_view kID = "BA7816BF-8F01-5FEA-8141-40DE5DAE2223";
// Passed to every read as the current time. A document without createdAt takes it, which makes
// that default checkable.
const Timestamp kReadingTime(800'000'000);

// Builds a meeting document from the identifier and the given members. These are written without
// braces or a leading comma, for example "title":"T"; with none given the document holds the
// identifier alone.
std::string document(std::string_view members = "") {
    std::string text = R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223")";
    if (!members.empty()) {
        text += ",";
        text += members;
    }
    return text + "}";
}

std::expected<Meeting, JSONError> read(std::string_view text, MeetingLegacyServices legacy = {}) {
    // A named local, so the parsed document is still there while fromJSON works on its root.
    const JSONDocument parsed = test::parsedDocument(text);
    return Meeting::fromJSON(parsed.root(), MeetingDecoding{.readingTime = kReadingTime, .legacy = std::move(legacy)});
}

// Reads a document that is expected to be valid. If it is not, the failure is recorded and a new
// meeting is returned, so the checks of the caller still run on a real object.
Meeting readable(std::string_view text, MeetingLegacyServices legacy = {}) {
    std::expected<Meeting, JSONError> meeting = read(text, std::move(legacy));
    // error() may be asked for only when there is no value, hence the choice inside the message.
    EXPECT_TRUE(meeting) << text << ": " << (meeting ? "" : meeting.error().message());
    return meeting.value_or(Meeting(kReadingTime));
}

// The written document as a parsed object.
JSONValue::Object written(const Meeting& meeting) { return *jsonValue(encoded(meeting)).object(); }

TEST(MeetingCodingTest, ADocumentWithOnlyAnIdentifier) {
    const Meeting meeting = readable(document());
    EXPECT_EQ(meeting.id.text(), kID);
    // A document without a version number counts as version 1, and reading leaves that number as
    // it is.
    EXPECT_EQ(meeting.schemaVersion, 1);
    EXPECT_EQ(meeting.title, "Untitled meeting");
    EXPECT_EQ(meeting.createdAt, kReadingTime);
    EXPECT_EQ(meeting.generatedTranscript, "");
    EXPECT_FALSE(meeting.transcriptUserEdited());
    EXPECT_EQ(meeting.state, Meeting::State::draft);

    const JSONValue::Object out = written(meeting);
    // Writing raises the number to 2, because the document is now in the form of version 2.
    EXPECT_EQ(out.at("schemaVersion"), JSONValue(2));
    // The combined transcript and its flag are written too, although the meeting holds the
    // generated text and the edits separately.
    EXPECT_EQ(out.at("transcript"), JSONValue(""));
    EXPECT_EQ(out.at("transcriptUserEdited"), JSONValue(false));
    // A draft without an error writes neither key; reading gives the same defaults back.
    EXPECT_FALSE(out.contains("state"));
    EXPECT_FALSE(out.contains("error"));
    // Lists written always, even when empty, and those left out when empty.
    for (const char* always :
         {"transcriptSegments", "speakerAnalyses", "transcriptionRecords", "evidenceLinks", "audio", "attachments",
          "captureRuns", "benchmarks", "questions", "tombstones", "pinnedSegmentIDs", "transcribedArtifactIDs"}) {
        EXPECT_EQ(out.at(always), JSONValue(JSONValue::Array())) << always;
    }
    for (const char* omitted : {"passageRevisions", "termCorrections", "termNotes", "passageIssues",
                                "completedFollowUpKeys", "followUpDetails", "storyChapters", "aiUsage", "momentMarkers",
                                "speakers", "speakerAssignments", "attendees", "tags"}) {
        EXPECT_FALSE(out.contains(omitted)) << omitted;
    }
    // The map of field dates is written even when empty, as an object and not as a list.
    EXPECT_EQ(out.at("fieldModifiedAt"), JSONValue(JSONValue::Object()));
}

TEST(MeetingCodingTest, StrictFieldsFailTheWholeRead) {
    // The identifier has no default: missing, malformed or null, it fails the read, as does a root
    // that is not an object.
    for (std::string_view bad :
         {R"({"title":"no id"})", R"({"id":"nope"})", R"({"id":null})", R"(["not an object"])"}) {
        EXPECT_FALSE(read(bad)) << bad;
    }
    // None of these may be defaulted silently. Whole-number fields refuse fractions and 1e20,
    // which is beyond 64 bits. One bad date or pinned identifier fails everything, and so does a
    // list key that holds no list. The last two cases name version 2, because version 1 does not
    // read those transcript keys.
    for (std::string_view members :
         {R"("title":5)", R"("schemaVersion":"2")", R"("schemaVersion":2.5)", R"("inputTokens":3.5)",
          R"("outputTokens":1e20)", R"("template":7)", R"("createdAt":"today")", R"("pinnedSegmentIDs":["x"])",
          R"("fieldModifiedAt":{"title":"x"})", R"("lastModel":{"provider":"OpenAI"})", R"("audio":{})",
          R"("transcriptSegments":"none")", R"("tombstones":5)", R"("transcript":5)", R"("transcriptUserEdited":"yes")",
          R"("schemaVersion":2,"generatedTranscript":5)", R"("schemaVersion":2,"transcriptEdits":[])"}) {
        EXPECT_FALSE(read(document(members))) << members;
    }
}

TEST(MeetingCodingTest, TitleDefaults) {
    // Null counts as absent and gives the default title, while an empty text is a title of its own
    // and stays.
    EXPECT_EQ(readable(document(R"("title":null)")).title, "Untitled meeting");
    EXPECT_EQ(readable(document(R"("title":"")")).title, "");
}

TEST(MeetingCodingTest, UnknownPresetTextIsKeptUntilAPresetIsAssigned) {
    Meeting meeting = readable(document(R"("template":"retrospective")"));
    // The meeting works with the general preset while the stored text is remembered beside it, so
    // saving does not replace a newer version's choice with "general".
    EXPECT_EQ(meeting.meetingTemplate(), MeetingTemplate::general);
    EXPECT_EQ(meeting.unknownTemplate(), "retrospective");
    EXPECT_EQ(written(meeting).at("template"), JSONValue("retrospective"));
    // Assigning a preset has to clear the remembered text; otherwise the old one would be written
    // in place of the new.
    meeting.setMeetingTemplate(MeetingTemplate::lecture);
    EXPECT_FALSE(meeting.unknownTemplate());
    EXPECT_EQ(written(meeting).at("template"), JSONValue("lecture"));
}

TEST(MeetingCodingTest, UnreadableNoteTemplateIsKeptVerbatimUntilAssigned) {
    // A stored null also counts as unreadable here and is written back as null, unlike a null
    // title, which is treated as absent.
    for (std::string_view stored : {R"({"title":"no identifier","extra":[1,2]})", "null", R"("text")"}) {
        Meeting meeting = readable(document(std::string(R"("noteTemplate":)") + std::string(stored)));
        EXPECT_FALSE(meeting.noteTemplate());
        EXPECT_EQ(meeting.unreadableNoteTemplate(), jsonValue(stored));
        EXPECT_EQ(written(meeting).at("noteTemplate"), jsonValue(stored));
        // Assigning no template is still an assignment: it discards the raw value, so the key
        // disappears from the document.
        meeting.setNoteTemplate(std::nullopt);
        EXPECT_FALSE(meeting.unreadableNoteTemplate());
        EXPECT_FALSE(written(meeting).contains("noteTemplate"));
    }
}

TEST(MeetingCodingTest, CaptureModeAndStateFallBack) {
    const Meeting meeting = readable(document(R"("captureMode":"OtherDevice","state":"recording","error":"boom")"));
    EXPECT_EQ(meeting.captureMode, MeetingCaptureMode::thisComputer);
    EXPECT_EQ(meeting.state, Meeting::State::recording);
    EXPECT_EQ(meeting.error, "boom");
    // The capture mode has no remembered text. "OtherDevice" falls back because of its capital
    // letter, and writing replaces it with "macCall".
    EXPECT_EQ(written(meeting).at("captureMode"), JSONValue("macCall"));
    EXPECT_EQ(readable(document(R"("state":"paused")")).state, Meeting::State::draft);
    // Neither the number as state nor the number as error fails the read; both fields are lenient,
    // unlike the title.
    EXPECT_EQ(readable(document(R"("state":3,"error":4)")).error, std::nullopt);
    EXPECT_EQ(readable(document(R"("captureMode":"otherDevice")")).captureMode, MeetingCaptureMode::otherDevice);
}

TEST(MeetingCodingTest, VersionOneTranscriptMigration) {
    // One complete transcription record. It is appended to the members of a case, so the text
    // before it has to end with a comma.
    const std::string record =
        R"("transcriptionRecords":[{"audioArtifactID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","source":"microphone",)"
        R"("segment":0,"text":"Rendered.","choice":{"provider":"OpenAI","model":"whisper-1"},"processedAt":5}])";
    struct Case {
        const char* name;
        std::string members;
        std::string generated;
        std::optional<std::string> edits;
    };
    // Version 1 has a single transcript, which must be sorted into generated text and edits.
    // Marked as not edited, "Kept." becomes the generated text and the records are not rendered.
    // Marked as edited, "Edit." becomes the edits and the generated text is rendered again from
    // the records, or stays empty without any. An empty transcript gives neither.
    const std::vector<Case> cases = {
        {"text, no flag, no records", R"("transcript":"Typed.")", "", "Typed."},
        {"text, not edited, records", R"("transcript":"Kept.","transcriptUserEdited":false,)" + record, "Kept.",
         std::nullopt},
        {"edited with records", R"("transcript":"Edit.","transcriptUserEdited":true,)" + record,
         "render of 1 record(s)", "Edit."},
        {"edited without records", R"("transcript":"Edit.","transcriptUserEdited":true)", "", "Edit."},
        {"empty text", R"("transcript":"")", "", std::nullopt},
        {"generatedTranscript of a later version is not read", R"("generatedTranscript":"G","transcriptEdits":"E")", "",
         std::nullopt},
    };
    MeetingLegacyServices legacy;
    legacy.renderTranscript = [](const Meeting&, const std::vector<TranscriptionRecord>& records) {
        return "render of " + std::to_string(records.size()) + " record(s)";
    };
    for (const Case& c : cases) {
        const Meeting meeting = readable(document(c.members), legacy);
        EXPECT_EQ(meeting.generatedTranscript, c.generated) << c.name;
        EXPECT_EQ(meeting.transcriptEdits, c.edits) << c.name;
        // The migration changes the fields in memory only; the number stays 1 until the meeting is
        // written.
        EXPECT_EQ(meeting.schemaVersion, 1) << c.name;
    }
}

TEST(MeetingCodingTest, VersionTwoReadsItsOwnTranscriptKeysOnly) {
    // The old keys are ignored in version 2 even when the flag says edited. Reading them would
    // turn a derived copy into a user's edit.
    const Meeting meeting =
        readable(document(R"("schemaVersion":2,"transcript":"Legacy","transcriptUserEdited":true)"));
    EXPECT_EQ(meeting.generatedTranscript, "");
    EXPECT_FALSE(meeting.transcriptEdits);
    // An empty edit is still an edit: transcript() returns "" and not "G", because presence
    // decides and not length. Treating empty as absent would bring back text the user had deleted.
    const Meeting edited =
        readable(document(R"("schemaVersion":2,"generatedTranscript":"G","transcriptEdits":"","transcript":"x")"));
    EXPECT_EQ(edited.generatedTranscript, "G");
    EXPECT_EQ(edited.transcript(), "");
    EXPECT_TRUE(edited.transcriptUserEdited());
}

TEST(MeetingCodingTest, AHigherVersionKeepsItsNumber) {
    // A higher version is read by the rules of version 2.
    const Meeting meeting = readable(document(R"("schemaVersion":3,"generatedTranscript":"G")"));
    EXPECT_EQ(meeting.generatedTranscript, "G");
    // Writing never lowers the number: 1 becomes 2, but 3 stays 3.
    EXPECT_EQ(written(meeting).at("schemaVersion"), JSONValue(3));
}

TEST(MeetingCodingTest, VersionOneSnapshotsStatementsOfEvidenceLinks) {
    // Three links: k1 has no statement, k2 brings its own, and "gone" has a key that no claim in
    // the notes matches.
    const std::string links =
        R"("enhancedNotes":"notes","evidenceLinks":[)"
        R"({"claimKey":"k1","segmentID":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","confirmedAt":1},)"
        R"({"claimKey":"k2","segmentID":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","confirmedAt":1,"claimText":"Own"},)"
        R"({"claimKey":"gone","segmentID":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","confirmedAt":1}])";
    // Counts how often the notes are parsed. The lambda captures it by reference, so copies of
    // legacy passed to the reads below share one counter.
    int parses = 0;
    MeetingLegacyServices legacy;
    legacy.evidenceClaims = [&](std::string_view notes) {
        ++parses;
        EXPECT_EQ(notes, "notes");
        return std::vector<EvidenceClaim>{{"k1", EvidenceClaim::Kind::decision, "Ship it."},
                                          {"k2", EvidenceClaim::Kind::action, "Other"}};
    };
    const Meeting v1 = readable(document(links), legacy);
    // The missing text and kind are copied from the claim with the same key, so the link keeps its
    // statement even if the notes change later.
    EXPECT_EQ(v1.evidenceLinks[0].claimText, "Ship it.");
    EXPECT_EQ(v1.evidenceLinks[0].claimKind, "decision");
    EXPECT_EQ(v1.evidenceLinks[1].claimText, "Own");
    // A link with its own text is left alone entirely. Its kind is not filled in either, although
    // the parsed claim for k2 has one.
    EXPECT_FALSE(v1.evidenceLinks[1].claimKind);
    EXPECT_FALSE(v1.evidenceLinks[2].claimText);
    // One parse serves all three links.
    EXPECT_EQ(parses, 1);

    const Meeting v2 = readable(document(R"("schemaVersion":2,)" + links), legacy);
    // Version 2 does no such filling in, so an absent text stays absent and the notes are not
    // parsed again.
    EXPECT_FALSE(v2.evidenceLinks[0].claimText);
    EXPECT_EQ(parses, 1);
}

TEST(MeetingCodingTest, TagsAreNormalisedAndNonTextsDropped) {
    const Meeting meeting = readable(document(R"("tags":[" #Roadmap ","roadmap","Café","cafe",5,null,"Q3"])"));
    // Spaces and the leading # are removed, and duplicates are found ignoring case and accents, so
    // "roadmap" and "cafe" give way to the earlier "Roadmap" and "Café".
    EXPECT_EQ(meeting.tags(), (std::vector<std::string>{"Roadmap", "Café", "Q3"}));
    // 5 and null are dropped for good and not kept as raw elements, in contrast to the record
    // lists.
    EXPECT_TRUE(meeting.unreadableRecords.empty());
    EXPECT_EQ(written(meeting).at("tags"), jsonValue(R"(["Roadmap","Café","Q3"])"));
    // Tags that are no list at all read as empty instead of failing the document.
    EXPECT_TRUE(readable(document(R"("tags":"Roadmap")")).tags().empty());
    Meeting assigned = meeting;
    assigned.setTags({"  a  b ", "A B", ""});
    // Setting tags follows the same rules: runs of spaces inside a tag shrink to one, "A B" is a
    // duplicate of "a b", and an empty tag is dropped.
    EXPECT_EQ(assigned.tags(), std::vector<std::string>{"a b"});
}

TEST(MeetingCodingTest, UnknownKeysAreKeptAndWrittenFirstWhileOwnKeysWin) {
    Meeting meeting = readable(document(R"("theme":{"color":["red",1,true,null]},"Title":"case differs","title":"T")"));
    // Keys are matched by exact case, so "Title" is unknown and is kept beside the real title.
    EXPECT_EQ(meeting.unknownFields, (UnknownFields{{"Title", JSONValue("case differs")},
                                                    {"theme", jsonValue(R"({"color":["red",1,true,null]})")}}));
    // Puts an unknown field under a key the meeting owns. The meeting's value must win and the key
    // must be written only once.
    meeting.unknownFields["title"] = JSONValue("stale");
    const std::string text = encoded(meeting);
    // The unknown keys come out sorted and not in the order they were read: "Title" precedes
    // "theme" because capitals sort first.
    EXPECT_EQ(text.rfind(R"({"Title":"case differs","theme":{"color":["red",1,true,null]},"id":)", 0), 0u) << text;
    EXPECT_EQ(written(meeting).at("title"), JSONValue("T"));
    EXPECT_EQ(text.find("stale"), std::string::npos);

    Meeting without = meeting;
    without.unknownFields.erase("theme");
    // Equality takes in the unknown fields, so a change to them alone makes two meetings differ.
    EXPECT_NE(without, meeting);
}

TEST(MeetingCodingTest, UnreadableListElementsFollowTheReadableOnes) {
    // The second audio element lacks its segment. It must neither fail the document nor be lost,
    // so it is held apart from the two readable ones.
    const Meeting meeting = readable(document(
        R"("audio":[{"id":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","source":"system","relativePath":"a","segment":0},)"
        R"({"id":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","source":"system","relativePath":"no segment"},)"
        R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","source":"microphone","relativePath":"b","segment":1}],)"
        R"("passageRevisions":[7])"));
    ASSERT_EQ(meeting.audio.size(), 2u);
    EXPECT_EQ(meeting.audio[1].relativePath, "b");
    const JSONValue::Object out = written(meeting);
    const JSONValue::Array& audio = *out.at("audio").array();
    ASSERT_EQ(audio.size(), 3u);
    // The raw element stood second in the document and is now last. Its position is not
    // remembered, only its content.
    EXPECT_EQ(audio[2], jsonValue(R"({"id":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","source":"system",)"
                                  R"("relativePath":"no segment"})"));
    // A list that is left out when empty is written when it kept raw elements.
    EXPECT_EQ(out.at("passageRevisions"), jsonValue("[7]"));

    // Raw elements kept under a key that is no lossy list of the meeting are not written.
    Meeting stray = meeting;
    stray.unreadableRecords["pinnedSegmentIDs"] = {JSONValue(1)};
    stray.unreadableRecords["newerList"] = {JSONValue(2)};
    const JSONValue::Object strayOut = written(stray);
    EXPECT_EQ(strayOut.at("pinnedSegmentIDs"), JSONValue(JSONValue::Array()));
    EXPECT_FALSE(strayOut.contains("newerList"));
}

TEST(MeetingCodingTest, UnreadableSubRecordsAreKeptUntilAssigned) {
    struct Case {
        const char* key;
        const char* stored;
    };
    // Values a newer version might write: each is kept and written back, not dropped.
    const std::vector<Case> cases = {
        {"consent", R"(["granted"])"},
        {"folderID", R"("Inbox")"},
        {"calendarEvent", R"({"provider":"google"})"},
        {"recorderCapture", R"({"captureID":"x"})"},
        {"importedFrom", R"({"meetingID":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223"})"},
        {"syncBase", R"({"revision":1})"},
        {"externalImportKey", "42"},
        {"externalImportSource", "true"},
        {"audioRetentionOverride", R"({"mode":"keepForever"})"},
        {"transcriptionLanguage", R"({"code":"fr"})"},
    };
    for (const Case& c : cases) {
        const Meeting meeting = readable(document(std::string("\"") + c.key + "\":" + c.stored));
        EXPECT_EQ(written(meeting).at(c.key), jsonValue(c.stored)) << c.key;
        EXPECT_NE(meeting, Meeting(meeting.createdAt)) << c.key;
    }
    // Both values have the wrong shape. The fields read as empty while the raw values wait to be
    // written back.
    Meeting meeting = readable(document(R"("consent":["granted"],"folderID":"Inbox")"));
    EXPECT_FALSE(meeting.consent);
    // The field already looks empty, yet this is not without effect: an assignment discards the
    // raw value, so the key is no longer written.
    meeting.consent = std::nullopt;
    const UUID folder = UUID::random();
    // A real value replaces the raw "Inbox" in the same way.
    meeting.folderID = folder;
    const JSONValue::Object out = written(meeting);
    EXPECT_FALSE(out.contains("consent"));
    EXPECT_EQ(out.at("folderID"), JSONValue(folder.text()));
}

TEST(MeetingCodingTest, ReadableSubRecordsRoundTrip) {
    // The folder identifier is given in lower case and the language with spaces around it, to show
    // that both are normalised on reading.
    const std::string members =
        R"("syncBase":{"revision":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","syncedAt":5,"title":"T","roughNotes":"r",)"
        R"("enhancedNotes":"e"},"consent":{"status":"granted","markers":[]},)"
        R"("folderID":"e3b0c442-98fc-5c14-9afb-f4c8996fb924","transcriptionLanguage":" fr ",)"
        R"("audioRetentionOverride":"keepForever","externalImportKey":"granola:1")";
    const Meeting meeting = readable(document(members));
    EXPECT_EQ(meeting.syncBase->title, "T");
    EXPECT_EQ(meeting.folderID->text(), "E3B0C442-98FC-5C14-9AFB-F4C8996FB924");
    EXPECT_EQ(meeting.transcriptionLanguage->storageValue(), "fr");
    const Meeting again = readable(encoded(meeting));
    EXPECT_EQ(again.syncBase, meeting.syncBase);
    EXPECT_EQ(again.consent, meeting.consent);
    // The trimmed form is what gets written, so the spaces are gone after the first save.
    EXPECT_EQ(written(again).at("transcriptionLanguage"), JSONValue("fr"));
}

TEST(MeetingCodingTest, TranscriptInvariants) {
    Meeting meeting(kReadingTime);
    meeting.generatedTranscript = "Generated.";
    EXPECT_EQ(meeting.transcript(), "Generated.");
    // Turning the flag on copies the generated text into the edits, so the visible transcript does
    // not change at that moment.
    meeting.setTranscriptUserEdited(true);
    EXPECT_EQ(meeting.transcriptEdits, "Generated.");
    meeting.setTranscript("Edited.");
    // Turning it on again must not copy once more, which would overwrite "Edited." with the
    // generated text.
    meeting.setTranscriptUserEdited(true);
    EXPECT_EQ(meeting.transcript(), "Edited.");
    // Turning the flag off discards the edits, and the generated text shows again, unchanged by
    // them.
    meeting.setTranscriptUserEdited(false);
    EXPECT_FALSE(meeting.transcriptEdits);
    EXPECT_EQ(meeting.transcript(), "Generated.");
}

TEST(MeetingCodingTest, NewMeetingDefaults) {
    const Meeting meeting(kReadingTime);
    // A new meeting starts at version 2, while a document without a number is read as version 1.
    EXPECT_EQ(meeting.schemaVersion, 2);
    EXPECT_EQ(meeting.title, "Untitled meeting");
    EXPECT_EQ(meeting.meetingTemplate(), MeetingTemplate::general);
    EXPECT_EQ(meeting.state, Meeting::State::draft);
    EXPECT_EQ(meeting.captureMode, MeetingCaptureMode::thisComputer);
    EXPECT_EQ(meeting.createdAt, kReadingTime);
    // Each new meeting gets an identifier of its own.
    EXPECT_NE(Meeting().id, Meeting().id);
    EXPECT_EQ(Meeting::stateFromText("processing"), Meeting::State::processing);
    EXPECT_EQ(Meeting::stateText(Meeting::State::failed), "failed");
    // State texts are case-sensitive, so "Draft" is not recognised.
    EXPECT_FALSE(Meeting::stateFromText("Draft"));
}

TEST(MeetingCodingTest, AWrittenMeetingReadsBackEqual) {
    Meeting meeting(kReadingTime);
    meeting.title = "Planning";
    // The fraction .125, like 0.5 and 2.25 below, is exact in binary, so the comparison at the end
    // does not hang on rounding.
    meeting.startedAt = Timestamp(800'000'100.125);
    meeting.fieldModifiedAt["title"] = Timestamp(800'000'200);
    meeting.roughNotes = "rough";
    meeting.generatedTranscript = "Hello.";
    meeting.transcriptSegments.push_back(TranscriptSegment{.audioArtifactID = UUID::random(),
                                                           .source = AudioArtifact::Source::microphone,
                                                           .startSeconds = 0.5,
                                                           .endSeconds = 2.25,
                                                           .text = "Hello."});
    meeting.lastModel = ModelChoice(AIProvider::openAI, "gpt-4.1-mini");
    meeting.inputTokens = 1200;
    meeting.setTags({"Roadmap"});
    meeting.useTemplate(NoteTemplate::copying(MeetingTemplate::projectSync));
    // The comparison covers unknown keys and raw elements too, so one of each is added. The raw
    // text sits under "speakers", a list that keeps unreadable elements; under another key it
    // would not be written and the meetings would differ.
    meeting.unknownFields["future"] = JSONValue(1);
    meeting.unreadableRecords["speakers"] = {JSONValue("raw")};
    EXPECT_EQ(readable(encoded(meeting)), meeting);
}

}  // namespace
}  // namespace nolt
