/*
 * Checks how passages from several recordings, and the pauses between them, are placed on one
 * meeting clock and rendered as text. The first tests pin the time of single passages and the
 * order of many; later ones derive pauses from capture runs and put everything together in the
 * rendered transcript. The runs are written as JSON text and parsed, so they pass through the
 * reader for stored runs. Times are compared exactly, with values chosen to come out exact.
 */
#include "core/transcript/TranscriptTimeline.h"

#include "TranscriptTestSupport.h"
#include "core/transcript/MeetingClock.h"

#include <gtest/gtest.h>

#include <limits>

namespace nolt {
namespace {

using test::kMeetingStart;
using test::meetingWith;
using test::passage;
using test::recording;

constexpr double kNaNSeconds = std::numeric_limits<double>::quiet_NaN();
const AudioArtifact::Source kMicSource = AudioArtifact::Source::microphone;
const AudioArtifact::Source kSystemSource = AudioArtifact::Source::system;

TEST(TranscriptTimeline, PlacesPassagesOnTheMeetingClock) {
    const AudioArtifact late = recording(kMicSource, 0, 95.0);
    const AudioArtifact early = recording(kSystemSource, 0, -30.0);
    const AudioArtifact untimed = recording(kMicSource, 2, std::nullopt);
    const AudioArtifact negative = recording(kSystemSource, -1, std::nullopt);
    Meeting meeting = meetingWith({late, early, untimed, negative});
    // A recording known only from its transcription record.
    AudioArtifact recordOnly = recording(AudioArtifact::Source::imported, 1, 40.0);
    // The recording itself is not put into meeting.audio, so its start can only come from this
    // record.
    meeting.transcriptionRecords.push_back(test::recordOf(recordOnly));
    // Neither this recording nor a record of it is added to the meeting, so its start at 300 s and
    // its segment number 5 must both have no effect.
    const AudioArtifact unknown = recording(kMicSource, 5, 300.0);
    // A recording without a start of its own takes its record's.
    const AudioArtifact recordStart = recording(kSystemSource, 3, std::nullopt);
    meeting.audio.push_back(recordStart);
    meeting.transcriptionRecords.push_back(test::recordOf(recordStart));
    // recordOf copied the missing start, so it is set here on the record just added; the recording
    // in meeting.audio stays without one.
    meeting.transcriptionRecords.back().recordedAt = kMeetingStart + 20;

    struct Case {
        const char* name;
        TranscriptSegment segment;
        double seconds;
    };
    // A time is the recording's offset plus the passage's start, and neither goes below 0: 95 +
    // 12.5 gives 107.5, while a recording 30 s early counts from 0 and gives 4. Without any start
    // the segment number stands in at 600 s each, so segment 2 gives 1200 + 7.
    const std::vector<Case> cases = {
        {"recording 95 s after the start", passage(late, 12.5, 14, ""), 107.5},
        {"a negative passage start counts as 0", passage(late, -3, 1, ""), 95},
        {"a recording before the start gets offset 0", passage(early, 4, 5, ""), 4},
        {"segment 2 without a recording start", passage(untimed, 7, 8, ""), 1207},
        {"a negative segment counts as 0", passage(negative, 7, 8, ""), 7},
        {"start from the transcription record", passage(recordOnly, 1, 2, ""), 41},
        {"a recording the meeting does not know", passage(unknown, 3, 4, ""), 3},
        {"start from the record of a known recording", passage(recordStart, 1, 2, ""), 21},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TranscriptTimeline::meetingSeconds(c.segment, meeting), c.seconds) << c.name;
    }
    // NaN is unequal to itself, so this case cannot be a row of the table. An undefined start
    // stays undefined and is not turned into 0.
    EXPECT_TRUE(std::isnan(TranscriptTimeline::meetingSeconds(passage(late, kNaNSeconds, 1, ""), meeting)));

    // Without a meeting start every recording falls back to its segment number.
    meeting.startedAt.reset();
    // `late` has segment number 0, so its 95 s offset is gone and only the passage's own 12.5 s
    // remain.
    EXPECT_EQ(TranscriptTimeline::meetingSeconds(passage(late, 12.5, 14, ""), meeting), 12.5);
    EXPECT_EQ(TranscriptTimeline::meetingSeconds(passage(untimed, 7, 8, ""), meeting), 1207);
}

TEST(TranscriptTimeline, OrdersPassagesOfAllTracks) {
    const AudioArtifact mic = recording(kMicSource, 0, 0.0);
    const AudioArtifact system = recording(kSystemSource, 0, 10.0);
    Meeting meeting = meetingWith({mic, system});
    // The system track starts 10 s in, so its passage at 0 meets the microphone's at 10. The empty
    // passage at 2 s is kept in the order and shows up as "_".
    meeting.transcriptSegments = {
        passage(mic, kNaNSeconds, 1, "a"), passage(mic, 20, 21, "b"), passage(system, 0, 1, "c"),
        passage(mic, 10, 11, "d"),         passage(mic, 2, 3, ""),    passage(system, kNaNSeconds, 1, "e")};
    std::string order;
    for (const TranscriptSegment& segment : TranscriptTimeline::orderedSegments(meeting)) {
        order += segment.text.empty() ? "_" : segment.text;
    }
    // c and d both at 10 s keep their stored order; untimed passages come last, in stored order.
    EXPECT_EQ(order, "_cdbae");
}

// The counts every stored capture run carries.
constexpr const char* kRunCounts =
    R"("microphoneBuffers":0,"systemBuffers":0,"microphoneFiles":0,"systemFiles":0,"droppedBuffers":0)";

// A capture run of the meeting that started `offset` seconds after it, with these events.
CaptureRunSummary captureRun(double offset, const std::string& events, double sessionSeconds = 600) {
    // `events` is pasted between the brackets as it is, so the caller joins several events with
    // commas. The start is an absolute time, the sum of the meeting's start and `offset`, while
    // event times count from the start of the run.
    const std::string text = R"({"id":"11111111-2222-4333-8444-555555555555","startedAt":)" +
                             std::to_string(kMeetingStart.secondsSinceReferenceDate() + offset) + R"(,"endedAt":0,)" +
                             kRunCounts + R"(,"timeline":{"sessionSeconds":)" + std::to_string(sessionSeconds) +
                             R"(,"segments":[],"events":[)" + events + "]}}";
    // A text that cannot be read fails the test but still returns an empty run, so the remaining
    // checks are carried out.
    auto run = test::fromJSONText<CaptureRunSummary>(text);
    EXPECT_TRUE(run.has_value()) << text;
    return run.value_or(CaptureRunSummary{});
}

// Start and end are the same: a pause is told by two events, "paused" and "resumed", not by the
// length of one.
std::string event(const char* kind, double at) {
    return std::string(R"({"kind":")") + kind + R"(","startSeconds":)" + std::to_string(at) + R"(,"endSeconds":)" +
           std::to_string(at) + "}";
}

TEST(TranscriptTimeline, DerivesRecordingPausesFromTheCaptureRuns) {
    Meeting meeting = meetingWith({});
    // Events are taken in stored order. A second "paused" while already paused changes nothing, so
    // the one at 25 is ignored and "resumed" at 21 closes the pause from 20; the gap has no
    // effect. The second run began 50 s before the meeting and its offset is kept negative: 60 -
    // 50 gives a pause at 10. Its "resumed" without a pause is ignored.
    meeting.captureRuns = {
        captureRun(100, event("paused", 10) + "," + event("resumed", 10.9) + "," + event("paused", 20) + "," +
                            event("paused", 25) + "," + event("resumed", 21) + "," + event("gap", 22) + "," +
                            event("paused", 30)),
        captureRun(-50, event("resumed", 1) + "," + event("paused", 60) + "," + event("resumed", 61)),
        test::fromJSONText<CaptureRunSummary>(R"({"id":"11111111-2222-4333-8444-555555555555","startedAt":0,)"
                                              R"("endedAt":0,)" +
                                              std::string(kRunCounts) + "}")
            .value(),  // no timeline
    };
    // An unreadable run stays raw in the meeting and gives no pauses.
    const std::string unreadable = R"({"startedAt":0,"timeline":{"sessionSeconds":600,"segments":[],"events":[)" +
                                   std::string(R"({"kind":"sleep","startSeconds":1,"endSeconds":2})") + "]}}";
    EXPECT_FALSE(test::fromJSONText<CaptureRunSummary>(unreadable).has_value());
    meeting.unreadableRecords["captureRuns"].push_back(JSONDocument::parse(unreadable).value().root().toValue());
    const std::vector<RecordingPause> pauses = TranscriptTimeline::recordingPauses(meeting);
    // 0.9 s is too short; 1 s counts; a pause open at the end lasts to the end of the run.
    EXPECT_EQ(pauses, (std::vector<RecordingPause>{{10, 11}, {120, 121}, {130, 700}}));
    // 570 s are 9.5 minutes and read as 10.
    EXPECT_EQ(pauses[2].label(), "Paused 10 min");

    // The first argument is the upper bound and the second the lower one, both applied to a
    // pause's start: 120 is included, 130 is not.
    EXPECT_EQ(TranscriptTimeline::pauses(130, 120, meeting), (std::vector<RecordingPause>{{120, 121}}));
    // The pause from 120 to 121 is left out although it ends at the lower bound, because it
    // started before it.
    EXPECT_EQ(TranscriptTimeline::pauses(130.5, 121, meeting), (std::vector<RecordingPause>{{130, 700}}));
    // Runs carry absolute times, so without the meeting's start their pauses cannot be placed.
    meeting.startedAt.reset();
    EXPECT_TRUE(TranscriptTimeline::recordingPauses(meeting).empty());
}

TEST(TranscriptTimeline, RendersTheMergedTranscript) {
    const AudioArtifact mic = recording(kMicSource, 0, 0.0);
    AudioArtifact call = recording(kSystemSource, 0, 60.0);
    // An empty label counts as none: the head falls back to a name made from the source, here
    // "System audio". In the same way "field recorder" is shown as "Field Recorder", while a label
    // that is set, like "Voice memo", wins.
    call.label = "";
    AudioArtifact imported = recording(AudioArtifact::Source("phone memo"), 0, 7500.0);
    imported.label = "Voice memo";
    const AudioArtifact untimed = recording(AudioArtifact::Source("field recorder"), 1, std::nullopt);
    Meeting meeting = meetingWith({mic, call, imported, untimed});
    // Record 3 belongs to `untimed`, which has no passages. Its text is trimmed and placed by
    // segment number, 1 × 600 s, hence 10:00.
    meeting.transcriptionRecords[3].text = "  Whole text without times.\n";
    // The passage at 125 s holds only a line break and gives no line at all. The start at 0.9 s is
    // cut down to 00:00, not rounded up to 00:01.
    meeting.transcriptSegments = {passage(mic, 0.9, 2, " Good morning. "), passage(mic, 125, 130, "\n"),
                                  passage(call, 5, 6, "Hi all."),          passage(mic, 65, 66, "Same second."),
                                  passage(imported, 0, 3, "Memo"),         passage(mic, kNaNSeconds, 1, "Lost")};
    // A recording without a record is not rendered.
    const AudioArtifact orphan = recording(kMicSource, 0, 1.0);
    meeting.transcriptSegments.push_back(passage(orphan, 1, 2, "Orphan"));
    // The run starts at 65 s, the same time as two passages, to test the order at a tie. The pause
    // lasts 90 s, or 1.5 minutes, and is shown as 2 min.
    meeting.captureRuns = {captureRun(65, event("paused", 0) + "," + event("resumed", 90))};

    // At one time, passages of earlier records first, pauses after all passages.
    EXPECT_EQ(TranscriptTimeline::render(meeting),
              "[00:00 Mic] Good morning.\n"
              "[01:05 Mic] Same second.\n"
              "[01:05 System audio] Hi all.\n"
              "[01:05 Recording paused 2 min]\n"
              "[10:00 Field Recorder \u00B7 passage times unavailable] Whole text "
              "without times.\n"
              "[125:00 Voice memo] Memo\n"
              "[Time unavailable Mic] Lost");
    // Only the given records, and no pauses.
    EXPECT_EQ(TranscriptTimeline::render(meeting, std::span(&meeting.transcriptionRecords[1], 1)),
              "[01:05 System audio] Hi all.");
    // Passages without records and pauses: only the pause lines.
    meeting.transcriptionRecords.clear();
    EXPECT_EQ(TranscriptTimeline::render(meeting), "[01:05 Recording paused 2 min]");
    meeting.captureRuns.clear();
    // With neither records nor runs the result is an empty text, without a stray line break.
    EXPECT_EQ(TranscriptTimeline::render(meeting), "");
}

}  // namespace
}  // namespace nolt
