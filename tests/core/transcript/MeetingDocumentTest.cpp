// The transcript records inside a meeting document: they survive a write and a read, an
// unreadable element stays in the file, and reading an old document as the library does renders
// its transcript.
#include "TranscriptTestSupport.h"
#include "core/storage/MeetingReading.h"
#include "core/transcript/MeetingMoments.h"
#include "core/transcript/MeetingTermContext.h"
#include "core/transcript/TranscriptTimeline.h"

#include <gtest/gtest.h>

namespace nolt {
namespace {

using test::passage;
using test::recording;

// Goes from text to JSON tree to meeting, printing the text if a step fails. A tree that cannot be
// read as a meeting yields a default Meeting after the failure is recorded.
Meeting readMeeting(const std::string& text) {
    auto document = JSONDocument::parse(text);
    EXPECT_TRUE(document.has_value()) << text;
    auto meeting = MeetingReading::fromJSON(document->root());
    EXPECT_TRUE(meeting.has_value()) << text;
    return meeting.value_or(Meeting{});
}

TEST(MeetingDocument, CarriesTheTranscriptRecordsThroughAWriteAndARead) {
    const AudioArtifact mic = recording(AudioArtifact::Source::microphone);
    Meeting meeting = test::meetingWith({mic});
    meeting.transcriptSegments = {passage(mic, 1, 2, "we use acme")};
    // The revision, issue and term correction below refer to the passage by this id.
    const UUID id = meeting.transcriptSegments[0].id;
    // The timestamps from 5 to 9 differ from record to record, so a date read into the wrong list
    // would show up in the comparisons.
    meeting.passageRevisions = {PassageRevision{
        .segmentID = id, .previousText = "a", .acceptedText = "b", .engine = "manual", .changedAt = Timestamp(5)}};
    meeting.passageIssues = {
        PassageIssue{.segmentID = id, .kind = PassageProblem::wrongSpeaker, .markedAt = Timestamp(6)}};
    meeting.termCorrections = {MeetingTermCorrection{.sourceSegmentID = id,
                                                     .sourceAcceptedText = "b",
                                                     .heardAs = "acme",
                                                     .canonical = "ACME",
                                                     .effectiveAfterSeconds = 2,
                                                     .createdAt = Timestamp(7)}};
    // ASSERT matters here and on the next line: if nothing were added, the list would be empty
    // before and after the round trip, and the comparison would pass without testing anything.
    ASSERT_TRUE(MeetingTermContext::recordNote("nolt", "Nolt", 0, meeting, Timestamp(8)));
    ASSERT_TRUE(MeetingMoments::addMomentMarker(meeting, test::kMeetingStart + 1, mic.source, Timestamp(9)));
    // Goes through JSON text rather than a tree in memory, so number and string formatting are
    // part of the round trip.
    const Meeting read = readMeeting(test::toJSONText(meeting));
    EXPECT_EQ(read.transcriptionRecords, meeting.transcriptionRecords);
    EXPECT_EQ(read.passageRevisions, meeting.passageRevisions);
    EXPECT_EQ(read.passageIssues, meeting.passageIssues);
    EXPECT_EQ(read.termCorrections, meeting.termCorrections);
    EXPECT_EQ(read.termNotes, meeting.termNotes);
    EXPECT_EQ(read.momentMarkers, meeting.momentMarkers);
}

TEST(MeetingDocument, KeepsAnUnreadableMarkerAndReadsTheOthers) {
    const std::string marker = R"({"id":"11111111-2222-4333-8444-555555555555","createdAt":1,"meetingSeconds":2})";
    // Differs from the good marker in lacking meetingSeconds, which is what makes it unreadable.
    const std::string broken = R"({"id":"21111111-2222-4333-8444-555555555555","createdAt":1})";
    // The broken marker comes first, so a reader that gave up at the first bad element would lose
    // the good one as well.
    const std::string text = R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","schemaVersion":2,"momentMarkers":[)" +
                             broken + "," + marker + "]}";
    const Meeting meeting = readMeeting(text);
    // ASSERT, because the next line indexes the list.
    ASSERT_EQ(meeting.momentMarkers.size(), 1u);
    EXPECT_EQ(meeting.momentMarkers[0].meetingSeconds, 2);
    const std::string written = test::toJSONText(meeting);
    // The kept element follows the readable ones, its keys in byte order.
    const std::string kept = R"({"createdAt":1,"id":"21111111-2222-4333-8444-555555555555"})";
    // The searched text runs from the key to the closing bracket, so the list must hold these two
    // elements and nothing else. A bad element that was dropped, repeated or moved to the front
    // would fail here.
    EXPECT_NE(written.find(R"("momentMarkers":[)" + marker + "," + kept + "]"), std::string::npos) << written;
}

TEST(MeetingDocument, ReadingAVersionOneDocumentRendersItsTranscript) {
    // This document has no schemaVersion. Its passage is tied to the recording through
    // audioArtifactID, and the recording began 65 seconds after the meeting.
    const std::string text =
        R"({"id":"BA7816BF-8F01-5FEA-8141-40DE5DAE2223","startedAt":794000000,"transcript":"Edited.",)"
        R"("transcriptUserEdited":true,"audio":[{"id":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","source":"system",)"
        R"("relativePath":"system.m4a","segment":0,"recordedAt":794000065}],)"
        R"("transcriptionRecords":[{"audioArtifactID":"E3B0C442-98FC-5C14-9AFB-F4C8996FB924","source":"system",)"
        R"("segment":0,"text":"Hello.","choice":{"provider":"OpenAI","model":"whisper-1"},"processedAt":5}],)"
        R"("transcriptSegments":[{"id":"11111111-2222-4333-8444-555555555555","audioArtifactID":)"
        R"("E3B0C442-98FC-5C14-9AFB-F4C8996FB924","source":"system","startSeconds":2,"endSeconds":3,)"
        R"("text":" Hello. "}]})";
    const Meeting meeting = readMeeting(text);
    // The stored transcript is marked as edited by the user, so it is kept as edits, apart from
    // the generated text.
    EXPECT_EQ(meeting.transcriptEdits, "Edited.");
    // The passage starts 2 seconds into a recording that began at 65, so it is stamped 67 seconds,
    // or 01:07. The blanks around " Hello. " are gone, and the source "system" is shown as "System
    // audio".
    EXPECT_EQ(meeting.generatedTranscript, "[01:07 System audio] Hello.");
}

}  // namespace
}  // namespace nolt
