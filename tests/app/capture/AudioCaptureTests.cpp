// A running capture: buffers into health, timeline and writers; pause and resume; stop and
// what it returns; late buffers.
#include "CaptureFixture.h"

namespace nolt::test {
namespace {

using Mic = CapturePlan::Microphone;
// Microphone and system audio come from two sources, which is what lets the tests feed "mic" and
// "screen" one at a time and look at each writer by itself.
const CapturePlan separateTracks{ResolvedSystemAudioEngine::outputMonitor, Mic::audioEngine(false), true};

class AudioCaptureRun : public CaptureFixture {
protected:
    // Each test body begins with a capture that is already running.
    void SetUp() override { restart(); }
    // Ends the running capture, if any, and starts a new one with the writers' current script.
    void restart() {
        // There is no capture yet when SetUp calls this. Later calls stop the old one first, so
        // two never run side by side.
        if (capture) capture->stop();
        capture = make(separateTracks);
        ASSERT_TRUE(capture->start());
    }
    // Shared, because the sink references in the tests are set from it, and one test gives it up
    // early to see what such a reference does then.
    std::shared_ptr<AudioCapture> capture;
};

TEST(AudioCaptureLevel, isTheRootMeanSquareOfEvery16thSample) {
    // With 64 frames the samples that count are 0, 16, 32 and 48 of each channel.
    PCMBuffer buffer(48000, 2, 64);
    for (std::size_t i = 0; i < 64; ++i) {
        buffer.buffer(0)[i] = i % 16 == 0 ? 0.5f : 0.9f;  // only every 16th sample counts
        buffer.buffer(1)[i] = i % 16 == 0 ? 0.25f : 0.9f;
    }
    // The channels come to 0.5 and 0.25, and the louder one is the level. Taking both together
    // would give about 0.40, and using every sample of the first channel about 0.88.
    EXPECT_DOUBLE_EQ(*AudioCapture::level(buffer), 0.5);
    // Two of the four samples become NaN, which must not make the level NaN. The remaining 4.0 and
    // 0.5 give about 2.02 if the NaNs count as zero and about 2.85 if they are left out, so the
    // cap at 1 decides either way.
    buffer.buffer(0)[0] = std::numeric_limits<float>::quiet_NaN();
    buffer.buffer(0)[16] = std::numeric_limits<float>::quiet_NaN();
    buffer.buffer(0)[32] = 4.0f;
    EXPECT_DOUBLE_EQ(*AudioCapture::level(buffer), 1.0);  // capped
    // No samples means no level, which is different from a level of 0.
    EXPECT_EQ(AudioCapture::level(PCMBuffer(48000, 1, 0)), std::nullopt);
}

TEST_F(AudioCaptureRun, countsLevelsInTheHealth) {
    struct Case {
        float value;
        bool audible;
    };
    // The limit for audible sound lies between these two values.
    for (const Case c : {Case{0.002f, true}, Case{0.0019f, false}}) {
        feed("mic", Source::microphone, loop.clock().monotonicSeconds(), 0.1, c.value);
        const CaptureHealth health = capture->snapshot();
        EXPECT_NEAR(*health.microphoneLevel, c.value, 1e-7);
        // The quieter buffer leaves the time of the louder one in place. That only differs from
        // the current time because feeding moves the clock on.
        EXPECT_EQ(health.lastMicrophoneAudibleAt == loop.clock().now(), c.audible) << c.value;
    }
    feed("screen", Source::system, 10, 0.1, 0.3f);
    // Taken between the two system buffers: the silent one must not move lastSystemNonZeroAt past
    // this time.
    const Timestamp nonZero = loop.clock().now();
    feed("screen", Source::system, 10.1, 0.1, 0.0f);  // exact digital silence
    CaptureHealth health = capture->snapshot();
    EXPECT_EQ(health.systemBuffers, 2);
    EXPECT_EQ(health.microphoneBuffers, 2);
    EXPECT_EQ(health.lastSystemNonZeroAt, nonZero);
    // This is 0.3f widened to double. The maximum outlasts the silent buffer, while the current
    // level drops to 0.
    EXPECT_DOUBLE_EQ(*health.maxSystemLevel, 0.30000001192092896);
    EXPECT_EQ(health.systemLevel, 0.0);

    // A buffer without samples is counted but neither written nor placed.
    sources.made.at("screen")->deliver(Source::system, 11, 0, 0.5f);
    loop.runUntilIdle();
    EXPECT_EQ(capture->snapshot().systemBuffers, 3);
    EXPECT_EQ(writers.bySource.at("system")->written.size(), 2u);
}

TEST_F(AudioCaptureRun, pauseDropsBuffersAndResumeContinuesWithTheNextSegment) {
    // Audio is fed in buffers of 0.1 s, so one second makes ten.
    feed("mic", Source::microphone, 0, 1);
    capture->pause();
    capture->pause();  // a second pause changes nothing
    // These ten buffers are dropped, but feeding them moves the clock by one second. That second
    // is the pause length expected further down.
    feed("mic", Source::microphone, 1, 1);
    CaptureHealth health = capture->snapshot();
    EXPECT_EQ(health.microphoneBuffers, 10);
    ASSERT_TRUE(health.pausedAt);
    capture->resume();
    capture->resume();
    feed("mic", Source::microphone, 2, 1);
    health = capture->snapshot();
    EXPECT_FALSE(health.pausedAt);
    EXPECT_NEAR(health.completedPauseSeconds, 1.0, 1e-9);
    const auto& written = writers.bySource.at("microphone")->written;
    ASSERT_EQ(written.size(), 20u);
    // Index 10 is the first buffer after the pause, since none of the dropped ones reached the
    // writer.
    EXPECT_TRUE(written[10].startNewSegment);
    EXPECT_EQ(written[10].segment, 1);  // segment 000 is never opened again
    EXPECT_EQ(writers.bySource.at("microphone")->overwriteAttempts, 0);
    const auto artifacts = capture->stop();
    // One artifact for the audio before the pause and one for the audio after it.
    ASSERT_EQ(artifacts.size(), 2u);
    EXPECT_EQ(artifacts[1].segment, 1);
    EXPECT_EQ(eventsNamed("recording.paused").size(), 1u);
    ASSERT_EQ(eventsNamed("recording.resumed").size(), 1u);
    // The comma belongs to the search: it ends the number, so 10 or 1.5 would not match.
    EXPECT_NE(eventsNamed("recording.resumed")[0].find("\"durationSeconds\":1,"), std::string::npos);
}

TEST_F(AudioCaptureRun, backwardJumpsAndHolesReachTheTimelineAndTheWriter) {
    struct Case {
        const char* name;
        double nextPTS;  // after 1 s of audio from 100 s
        bool newSegment;
        std::int64_t clockRestarts;
        bool gap;
    };
    // The first second ends at 101.0, and each case is measured against that. Being 0.01 s behind
    // is tolerated, while 0.03 s behind counts as a restarted clock and opens a new segment. A
    // hole of 5 s is noted as a gap in the timeline but stays in the same segment.
    const Case cases[] = {
        {"straight on", 101.0, false, 0, false},
        {"a little behind", 100.99, false, 0, false},
        {"backward jump", 100.97, true, 1, false},
        {"hole", 106.0, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so that restarts, timeline events and written buffers
        // count from zero.
        restart();
        feed("mic", Source::microphone, 100, 1);
        feed("mic", Source::microphone, c.nextPTS, 0.1);
        const auto& written = writers.bySource.at("microphone")->written;
        ASSERT_EQ(written.size(), 11u);
        EXPECT_EQ(written.back().startNewSegment, c.newSegment);
        const CaptureHealth health = capture->snapshot();
        EXPECT_EQ(health.clockRestarts, c.clockRestarts);
        EXPECT_EQ(std::ranges::any_of(health.timeline.events,
                                      [](const auto& e) { return e.kind == CaptureTimeline::Event::Kind::gap; }),
                  c.gap);
    }
}

TEST_F(AudioCaptureRun, aBufferAfterStopNeverReopensAWriter) {
    feed("mic", Source::microphone, 0, 0.5);
    feed("screen", Source::system, 0, 0.5);
    // A callback the sound server queued before the source stopped, delivered afterwards.
    CaptureSinkReference late;
    late.set(capture);
    const auto artifacts = capture->stop();
    // Listed after the stop, so that any difference later can only come from the late buffer.
    const std::vector<std::string> files = segmentFiles();
    late.deliver({PCMBuffer(48000, 1, 4800), 0.6}, Source::microphone);
    loop.runUntilIdle();
    // One writer for each track; a third would mean that the late buffer had opened one.
    EXPECT_EQ(writers.made, 2);
    EXPECT_EQ(segmentFiles(), files);
    // Half a second is five buffers, and the late one is not counted either.
    EXPECT_EQ(capture->snapshot().microphoneBuffers, 5);
    ASSERT_EQ(artifacts.size(), 2u);
    // Equal segment numbers: the microphone first, then the system track.
    EXPECT_EQ(artifacts[0].source, Source::microphone);
    EXPECT_EQ(artifacts[1].source, Source::system);
}

TEST_F(AudioCaptureRun, aReleasedCaptureDropsWhatItsSourcesStillDeliver) {
    CaptureSinkReference reference;
    // The reference must not keep the capture alive: once the test gives up its own pointer,
    // current() has to be null.
    reference.set(capture);
    feed("mic", Source::microphone, 0, 0.1);
    reference.deliver({PCMBuffer(48000, 1, 480), 0.5}, Source::microphone);  // queued, not yet run
    capture->stop();
    capture.reset();
    // Runs the delivery queued before the stop, so that it has been dealt with before the
    // reference is looked at.
    loop.runUntilIdle();
    EXPECT_EQ(reference.current(), nullptr);
    reference.deliver({PCMBuffer(48000, 1, 480), 0.6}, Source::microphone);
    loop.runUntilIdle();
    // Only the buffer that was fed got written. The queued one ran after the stop, and the last
    // one found no capture.
    EXPECT_EQ(writers.bySource.at("microphone")->written.size(), 1u);
}

TEST_F(AudioCaptureRun, aFailingWriterCountsDroppedBuffersAndReportsItsSentence) {
    writers.script.failAppends = true;
    // The capture started by SetUp was made with the old script; only a new one gets writers that
    // fail.
    restart();
    feed("mic", Source::microphone, 0, 0.3);
    const CaptureHealth health = capture->snapshot();
    // 0.3 s is three buffers, and each failed append counts as one dropped buffer.
    EXPECT_EQ(health.droppedBuffers, 3);
    EXPECT_EQ(health.streamError, "Could not save microphone audio: the disk is full.");
    capture->stop();
    const auto events = ofKind(journal(), CaptureJournalEntry::Kind::event);
    EXPECT_TRUE(std::ranges::any_of(
        events, [](const auto& e) { return e.event->kind == CaptureTimeline::Event::Kind::writeFailure; }));
}

TEST_F(AudioCaptureRun, aWriterThatFailsWhileFinishingGivesTheStreamError) {
    writers.script.failFinishing = true;
    restart();
    feed("mic", Source::microphone, 0, 0.3);
    // Appending works in this script, so nothing is wrong until stop() finishes the file.
    EXPECT_EQ(capture->snapshot().streamError, std::nullopt);
    // The segment is still returned although finishing it failed; the error is reported beside it,
    // in the health.
    EXPECT_EQ(capture->stop().size(), 1u);
    EXPECT_EQ(capture->snapshot().streamError, "Could not save microphone audio: the file was cut short.");
}

TEST_F(AudioCaptureRun, aSourceFailureIsKeptAndTheOthersGoOn) {
    capture->sourceFailed("Audio stream stopped: the device went away.");
    capture->systemAudioIssue("no sound");
    // Both reports take effect when the loop runs, so it has to run before the snapshot.
    loop.runUntilIdle();
    feed("mic", Source::microphone, 0, 0.2);
    CaptureHealth health = capture->snapshot();
    EXPECT_EQ(health.streamError, "Audio stream stopped: the device went away.");
    EXPECT_EQ(health.systemAudioIssue, "no sound");
    EXPECT_EQ(health.microphoneBuffers, 2);
    // An empty issue takes the earlier one back.
    capture->systemAudioIssue(std::nullopt);
    loop.runUntilIdle();
    EXPECT_EQ(capture->snapshot().systemAudioIssue, std::nullopt);
}

TEST_F(AudioCaptureRun, theLiveTapSeesEveryPlacedBuffer) {
    std::vector<std::pair<double, double>> seen;
    capture->setLiveAudioTap([&](const CaptureBuffer&, const Source&, double start, double duration) {
        seen.emplace_back(start, duration);
    });
    feed("mic", Source::microphone, 0, 0.2);
    ASSERT_EQ(seen.size(), 2u);
    // Only the distance between the buffers is compared: the start is a place on the capture's
    // timeline, not the time stamp that was fed.
    EXPECT_NEAR(seen[1].first, seen[0].first + 0.1, 1e-9);
    EXPECT_DOUBLE_EQ(seen[1].second, 0.1);
}

TEST_F(AudioCaptureRun, stopWithoutAudioReturnsNothingAndStillEndsTheJournal) {
    EXPECT_TRUE(capture->stop().empty());
    const auto lines = journal();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front().kind, CaptureJournalEntry::Kind::sessionStart);
    EXPECT_EQ(lines.back().kind, CaptureJournalEntry::Kind::sessionStop);
    // The sources stop in the order they started, the system source first.
    EXPECT_EQ(*sources.calls, (CallLog{"start screen", "start mic", "stop screen", "stop mic"}));
}

}  // namespace
}  // namespace nolt::test
