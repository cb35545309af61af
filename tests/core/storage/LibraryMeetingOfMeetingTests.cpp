// The projection of a meeting the store holds against the projection of the document the meeting
// is written as: what a reader of the file would have made of it.
#include "core/storage/LibraryMeeting.h"

#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "core/model/Meeting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

std::string documentWritten(const Meeting& meeting) {
    JSONWriter writer;
    meeting.toJSON(writer);
    return std::move(writer).finish().value();
}

Meeting readByStore(const std::string& bytes) {
    const JSONDocument document = JSONDocument::parse(bytes).value();
    return Meeting::fromJSON(document.root()).value();
}

// The version-two fixture with every record the projection reads added: questions with their
// sources, speakers, manual choices, an edited transcript and a statement an assistant confirmed.
Meeting everyRecord() {
    Meeting meeting = readByStore(test::readFile(test::fixturesDirectory() / "model" / "meeting-v2.written.json"));
    MeetingQuestion question;
    question.question = "What was decided?";
    question.answer = "To ship [1].";
    MeetingAnswerSource source;
    source.kind = MeetingAnswerSource::Kind::transcript;
    source.title = "Transcript";
    source.excerpt = "we ship";
    source.segmentID = meeting.transcriptSegments.front().id;
    source.meetingSeconds = 12.5;
    question.sources = {source, MeetingAnswerSource{}};
    meeting.questions = {question, MeetingQuestion{}};
    meeting.speakers = {
        MeetingSpeaker{.id = *UUID::parse("5A000000-0000-4000-8000-000000000001"), .name = "Ada", .voices = {"v1"}},
        MeetingSpeaker{.id = *UUID::parse("5A000000-0000-4000-8000-000000000002")}};
    meeting.speakerAssignments = {
        SpeakerAssignment{.segmentID = meeting.transcriptSegments.back().id, .speakerID = meeting.speakers[0].id}};
    meeting.setTranscript("Edited by hand.");
    meeting.evidenceLinks.push_back(EvidenceLink::make("note:1", meeting.transcriptSegments.front().id, Timestamp(50)));
    meeting.evidenceLinks.back().confirmedByAssistant = "an assistant";
    meeting.captureMode = MeetingCaptureMode::otherDevice;
    SpeakerAnalysis analysis;
    analysis.audioArtifactID = meeting.audio.front().id;
    analysis.engine = "offlineVBx";
    analysis.turns = {SpeakerTurn{.speakerID = "S1", .startSeconds = 1, .endSeconds = 4}};
    meeting.speakerAnalyses.push_back(analysis);
    meeting.folderID = *UUID::parse("F0000000-0000-4000-8000-000000000001");
    // What this version could not read of the fixture stays out: the app writes what it reads.
    meeting.unreadableRecords.clear();
    return meeting;
}

TEST(LibraryMeetingOfMeetingTest, AMeetingProjectsAsTheDocumentItIsWrittenAs) {
    const Meeting rich = everyRecord();
    ASSERT_FALSE(rich.questions.empty());
    ASSERT_FALSE(rich.transcriptSegments.empty());
    ASSERT_FALSE(rich.speakerAnalyses.empty());
    ASSERT_TRUE(rich.folderID);
    Meeting plain;
    plain.title = "Nothing else";
    for (const Meeting& meeting : {rich, plain}) {
        // As the store holds it: read back from the bytes the app wrote.
        const std::string bytes = documentWritten(meeting);
        const std::optional<LibraryMeeting> projected = LibraryMeeting::of(readByStore(bytes));
        ASSERT_TRUE(projected) << meeting.title;
        EXPECT_EQ(*projected, LibraryMeeting::decode(bytes).value()) << meeting.title;
    }
}

TEST(LibraryMeetingOfMeetingTest, TheOutlineHoldsTheLinkedPassagesAndThePiecesMakeUpTheWhole) {
    Meeting meeting = everyRecord();
    // Passages no link names between the first, which one names, and the last.
    for (const char* text : {"second", "third", "last"}) {
        TranscriptSegment segment = meeting.transcriptSegments.front();
        segment.id = UUID::random();
        segment.text = text;
        meeting.transcriptSegments.push_back(std::move(segment));
    }
    meeting.evidenceLinks.push_back(EvidenceLink::make("note:2", meeting.transcriptSegments.back().id, Timestamp(60)));
    meeting = readByStore(documentWritten(meeting));
    const LibraryMeeting whole = LibraryMeeting::of(meeting).value();
    const LibraryMeeting outline = LibraryMeeting::outlineOf(meeting).value();

    // Everything but the passages as the whole projection has it; of the passages, the linked ones.
    LibraryMeeting rest = outline;
    rest.passages = whole.passages;
    EXPECT_EQ(rest, whole);
    std::vector<LibraryMeeting::Passage> linked;
    for (const LibraryMeeting::Passage& passage : whole.passages) {
        if (passage.id == meeting.transcriptSegments.front().id || passage.id == meeting.transcriptSegments.back().id)
            linked.push_back(passage);
    }
    ASSERT_EQ(linked.size(), 2U);
    EXPECT_EQ(outline.passages, linked);

    // Pieces of every size, and pieces asked for past the end, make up the whole.
    const std::size_t count = whole.passages.size();
    for (const std::size_t size : {std::size_t{1}, std::size_t{2}, count, count + 5}) {
        std::vector<LibraryMeeting::Passage> joined;
        for (std::size_t first = 0; first < count; first += size) {
            const std::vector<LibraryMeeting::Passage> piece = LibraryMeeting::passagesOf(meeting, first, size);
            EXPECT_EQ(piece.size(), std::min(size, count - first)) << size;
            joined.insert(joined.end(), piece.begin(), piece.end());
        }
        EXPECT_EQ(joined, whole.passages) << size;
    }
    EXPECT_TRUE(LibraryMeeting::passagesOf(meeting, count, 3).empty());
    EXPECT_TRUE(LibraryMeeting::passagesOf(meeting, count + 10, 3).empty());
}

TEST(LibraryMeetingOfMeetingTest, AMeetingWhoseDocumentSaysMoreHasNoProjection) {
    const std::string fixtures = (test::fixturesDirectory() / "model").string();
    // Read through the legacy transcript keys.
    EXPECT_FALSE(LibraryMeeting::of(readByStore(test::readFile(fixtures + "/meeting-v1.json"))));
    // A passage the store cannot read (a time as text) that the projection would skip or keep.
    const std::string bytes = R"({"id":"6F0E8C7A-1B2C-4D3E-8F90-A1B2C3D4E5F6","schemaVersion":2,)"
                              R"("transcriptSegments":[{"id":"11111111-0000-4000-8000-000000000001"}]})";
    EXPECT_FALSE(LibraryMeeting::of(readByStore(bytes)));
    EXPECT_FALSE(LibraryMeeting::outlineOf(readByStore(bytes)));
}

}  // namespace
}  // namespace nolt
