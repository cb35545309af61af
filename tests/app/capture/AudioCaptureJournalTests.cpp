// What a run writes into its capture journal, and when.
#include "CaptureFixture.h"

namespace nolt::test {
namespace {

using Kind = CaptureJournalEntry::Kind;
using Mic = CapturePlan::Microphone;
// The plan still names an engine for system audio, and the session's first line lists both
// sources, though these tests feed only the microphone.
const CapturePlan microphoneOnly{ResolvedSystemAudioEngine::outputMonitor, Mic::audioEngine(false), false};

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class AudioCaptureJournal : public CaptureFixture {};

TEST_F(AudioCaptureJournal, twelveMinutesOfMicrophoneRollOverAt600Seconds) {
    auto capture = make(microphoneOnly);
    ASSERT_TRUE(capture->start());
    // Feeds 720 s of sound in buffers of 1 s, which crosses the 600 s limit once and so makes two
    // segments. The same 720 comes back below as the buffer count in the last line.
    feed("mic", Source::microphone, 100, 720, 0.1f, 1.0);
    const auto artifacts = capture->stop();
    ASSERT_EQ(artifacts.size(), 2u);

    const auto lines = journal();
    const CaptureJournalEntry& first = lines.front();
    EXPECT_EQ(first.kind, Kind::sessionStart);
    EXPECT_EQ(first.meetingID, meetingID.text());
    EXPECT_EQ(first.deviceID, "DEVICE");
    EXPECT_EQ(first.sources, (std::vector<std::string>{"microphone", "system"}));
    EXPECT_EQ(first.format, "AAC-LC 48 kHz (64 kbps mono, 96 kbps stereo), fragmented M4A");
    EXPECT_EQ(first.fragmentSeconds, 0.5);
    EXPECT_EQ(first.session, capture->sessionID());
    EXPECT_EQ(lines.back().kind, Kind::sessionStop);
    EXPECT_EQ(lines.back().buffers->at("microphone"), 720);

    const auto opens = ofKind(lines, Kind::segmentOpen);
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0].position, 0);
    EXPECT_EQ(opens[1].position, 1);
    EXPECT_EQ(opens[1].path, artifacts[1].relativePath);
    EXPECT_TRUE(opens[1].recordedAt && opens[1].hostUptimeSeconds);

    const auto heartbeats = ofKind(lines, Kind::heartbeat);
    // One heartbeat for each 5 s: 720 / 5 = 144.
    EXPECT_EQ(heartbeats.size(), 144u);
    double lastEnd = 0;
    bool closedFirst = false;
    // Walks the journal in written order. Progress of segment 0 must grow with each heartbeat that
    // mentions it, and must no longer appear once its close line has been written.
    for (const CaptureJournalEntry& line : lines) {
        if (line.kind == Kind::segmentClose && line.position == 0) closedFirst = true;
        if (line.kind != Kind::heartbeat || !line.progress) continue;
        for (const auto& progress : *line.progress) {
            EXPECT_FALSE(closedFirst && progress.position == 0) << "a closed segment has no progress";
            if (progress.position == 0) {
                EXPECT_GT(progress.endSeconds, lastEnd);
                lastEnd = progress.endSeconds;
            }
        }
    }
    EXPECT_TRUE(closedFirst);
    const auto closes = ofKind(lines, Kind::segmentClose);
    ASSERT_GE(closes.size(), 2u);
    EXPECT_EQ(closes[0].path, artifacts[0].relativePath);
    EXPECT_EQ(closes[0].saved, true);
    // The second segment's close is looked up by path, so its place among the later close lines
    // does not matter.
    EXPECT_TRUE(std::ranges::any_of(closes, [&](const auto& c) { return c.path == artifacts[1].relativePath; }));
}

TEST_F(AudioCaptureJournal, heartbeatsAreDueAFiveSecondStepLessOneMillisecond) {
    struct Case {
        double step;
        std::size_t heartbeats;
    };
    // A heartbeat is due 4.999 s after the last. With 4.9995 the buffer at 4.9995 s writes one,
    // the timer at 5 s finds it too recent, and the buffer at 9.999 s writes the second. With
    // 4.998 the first buffer is too early, the timer writes at 5 s, and the buffer at 9.996 s
    // comes only 4.996 s later, so one remains.
    for (const Case c : {Case{4.9995, 2}, Case{4.998, 1}}) {
        auto capture = make(microphoneOnly);
        ASSERT_TRUE(capture->start());
        // Buffers arrive at `step` and 2 × `step`; the timer's check at 5 s writes a line only
        // when the first buffer did not.
        loop.advance(c.step - 0.1);
        // Feeding 0.1 s of sound takes the clock the rest of the way, so the buffer arrives at
        // `step` exactly.
        feed("mic", Source::microphone, 0, 0.1);
        loop.advance(c.step - 0.1);
        feed("mic", Source::microphone, 0.1, 0.1);
        capture->stop();
        std::size_t beats = 0;
        // Counts only lines of this pass's session, so heartbeats of the other pass cannot add to
        // the number.
        for (const auto& line : ofKind(journal(), Kind::heartbeat)) beats += line.session == capture->sessionID();
        EXPECT_EQ(beats, c.heartbeats) << c.step;
    }
}

TEST_F(AudioCaptureJournal, pauseAndResumeEachWriteAHeartbeatAndThePauseKeepsBeating) {
    auto capture = make(microphoneOnly);
    ASSERT_TRUE(capture->start());
    feed("mic", Source::microphone, 0, 1);
    capture->pause();  // at 1 s
    loop.advance(15);  // the timer looks at 5, 10 and 15 s
    capture->resume();
    capture->stop();
    std::vector<double> beats;
    CaptureJournalEntry lastWhilePaused;
    for (const auto& line : ofKind(journal(), Kind::heartbeat)) {
        beats.push_back(std::round(line.t * 1000) / 1000);
        // Keeps the last heartbeat before 15.5 s, the one at 15 s, and leaves out the one that the
        // resume writes at 16 s.
        if (line.t < 15.5) lastWhilePaused = line;
    }
    // The pause writes at 1 s. At 5 s only 4 s have passed, so the timer skips; at 10 s and 15 s a
    // heartbeat is due. The resume at 16 s writes one at once, although the last is just 1 s old.
    EXPECT_EQ(beats, (std::vector<double>{1, 10, 15, 16}));
    EXPECT_FALSE(lastWhilePaused.progress);  // every open segment was closed at the pause
    // The 1 s fed before the pause came in buffers of 0.1 s, and the count stays at 10 while
    // paused.
    EXPECT_EQ(lastWhilePaused.buffers->at("microphone"), 10);
    const auto events = ofKind(journal(), Kind::event);
    EXPECT_TRUE(std::ranges::any_of(
        events, [](const auto& e) { return e.event->kind == CaptureTimeline::Event::Kind::paused; }));
    EXPECT_TRUE(std::ranges::any_of(
        events, [](const auto& e) { return e.event->kind == CaptureTimeline::Event::Kind::resumed; }));
}

TEST_F(AudioCaptureJournal, salvagedAndLostSegmentsAreJournaledAndOnlySavedOnesAreTold) {
    // The scripted writers recover 12.3 s of segment 0 and nothing of segment 1. With a rollover
    // at 20 s, the 40 s fed below fill exactly these two.
    writers.script.salvaged = {{0, 12.3}, {1, 0}};
    writers.script.rolloverSeconds = 20;
    auto capture = make(microphoneOnly);
    std::vector<std::string> told;
    capture->setSegmentSavedHandler([&](const AudioArtifact& artifact) { told.push_back(artifact.relativePath); });
    ASSERT_TRUE(capture->start());
    feed("mic", Source::microphone, 0, 40, 0.1f, 1.0);
    const auto artifacts = capture->stop();
    // The lost segment yields no artifact and no call to the handler, so whoever listens there
    // learns only of files that exist.
    ASSERT_EQ(artifacts.size(), 1u);
    EXPECT_EQ(artifacts[0].durationSeconds, 12.3);
    EXPECT_EQ(told, std::vector<std::string>{artifacts[0].relativePath});

    const auto closes = ofKind(journal(), Kind::segmentClose);
    ASSERT_GE(closes.size(), 2u);
    EXPECT_EQ(closes[0].saved, true);
    EXPECT_EQ(closes[0].salvagedSeconds, 12.3);
    ASSERT_TRUE(closes[0].segment);
    // The journaled segment is cut to the recovered length instead of the 20 s that were fed. The
    // tolerance covers rounding in the subtraction.
    EXPECT_NEAR(closes[0].segment->endSeconds - closes[0].segment->startSeconds, 12.3, 1e-9);
    EXPECT_EQ(closes[1].saved, false);
    EXPECT_EQ(closes[1].salvagedSeconds, 0);
    const auto& segments = capture->snapshot().timeline.segments;
    // The timeline, unlike the artifacts, keeps the lost segment and marks it unsaved, so the gap
    // in the recording stays visible.
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_NEAR(segments[0].endSeconds - segments[0].startSeconds, 12.3, 1e-9);
    EXPECT_EQ(segments[1].saved, false);
}

}  // namespace
}  // namespace nolt::test
