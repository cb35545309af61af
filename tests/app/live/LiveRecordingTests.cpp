// The live side of a recording: what the live controllers begin with at a recording's start,
// the audio tap between the capture and both routers, the stop keyed by session, pinned
// moments, and the live panel's capture mode changes and model download.
#include "app/pipeline/AppModelFixture.h"

namespace nolt::test {
namespace {

using LiveTest = AppModelFixture;

// Takes the first source made, so a recording must have started before: with none made, begin()
// must not be dereferenced. Which one it is doesn't matter here, as each deliver call names the
// audio source itself.
FakeSource& anySource(FakeSources& sources) { return *sources.made.begin()->second; }

TEST_F(LiveTest, WithoutALiveEngineARecordingStartsNothingLive) {
    // Must be set before the recording starts, because the start is what asks for an engine.
    live.hasEngine = false;
    const UUID id = newMeeting();
    startRecording(id);
    anySource(sources).deliver(Source::microphone, 0.0, 4800, 0.1f);
    // Lets the queued work finish first, so that the empty lists below mean nothing was started,
    // and not merely that nothing has run yet. The locale is still asked for once, as auto for a
    // meeting without a set language.
    loop.runUntilIdle();
    EXPECT_EQ(live.askedLocales, std::vector<std::string>{"auto"});
    EXPECT_TRUE(live.sessions.empty());
    EXPECT_TRUE(liveSpeakers.begun.empty());
    EXPECT_TRUE(live.routerObject->sources().empty());
    EXPECT_TRUE(liveSpeakers.routerObject->sources().empty());
}

TEST_F(LiveTest, TheMeetingsCaptureModeDecidesTheTranscriptsModeAndTheGuessesSource) {
    struct Case {
        MeetingCaptureMode mode;
        Source speakerSource;
    };
    // With thisComputer the speaker guesses follow the system audio, with otherDevice the
    // microphone.
    for (const Case& c : {Case{MeetingCaptureMode::thisComputer, Source::system},
                          Case{MeetingCaptureMode::otherDevice, Source::microphone}}) {
        SCOPED_TRACE(c.speakerSource.rawValue);
        // Both cases share one fixture, so the first case's records are cleared here and its
        // recording is stopped at the end of the loop body. Otherwise the size check would count
        // two sessions in the second case.
        live.sessions.clear();
        liveSpeakers.begun.clear();
        const UUID id = newMeeting(c.mode);
        change(id, [](Meeting& m) { m.transcriptionLanguage = TranscriptionLanguage::code("de"); });
        startRecording(id);
        ASSERT_EQ(live.sessions.size(), 1u);
        EXPECT_EQ(live.sessions[0].captureMode, c.mode);
        EXPECT_EQ(live.sessions[0].locale, "de");
        // The live session takes the same start time as the capture's health, so both count from
        // one origin.
        EXPECT_EQ(live.sessions[0].startedAt, model->captureHealth.get()->startedAt);
        EXPECT_EQ(liveSpeakers.begun, std::vector<Source>{c.speakerSource});
        EXPECT_EQ(liveSpeakers.followed, &live);
        run(model->stop(RecordingStopIntent::keep, false));
    }
}

TEST_F(LiveTest, TheTapFeedsBothRoutersAndTheStopEndsBoth) {
    const UUID id = newMeeting();
    startRecording(id);
    // A single delivered buffer must reach both routers, the transcript's and the speaker
    // guesses'.
    anySource(sources).deliver(Source::microphone, 0.0, 4800, 0.1f);
    loop.runUntilIdle();
    EXPECT_EQ(live.routerObject->sources(), std::vector<Source>{Source::microphone});
    EXPECT_EQ(liveSpeakers.routerObject->sources(), std::vector<Source>{Source::microphone});

    // A router that is gone is skipped; the other still receives.
    live.routerObject.reset();
    // The microphone stays in the list from the first delivery, so system is added after it. It
    // could not arrive if the missing transcript router stopped the delivery.
    anySource(sources).deliver(Source::system, 0.1, 4800, 0.1f);
    loop.runUntilIdle();
    EXPECT_EQ(liveSpeakers.routerObject->sources(), (std::vector<Source>{Source::microphone, Source::system}));

    run(model->stop(RecordingStopIntent::keep, false));
    EXPECT_EQ(liveSpeakers.stops, 1);
    // The transcript is stopped by session number, here 1 for the first session, while the fake
    // for the speaker guesses just counts its stops.
    EXPECT_EQ(live.stops, std::vector<std::int64_t>{1});
}

TEST_F(LiveTest, ALateStopOfTheFirstSessionNamesThatSession) {
    const UUID first = newMeeting();
    startRecording(first);
    run(model->stop(RecordingStopIntent::keep, false));
    const UUID second = newMeeting();
    startRecording(second);
    loop.runUntilIdle();
    // The loop has run with the second session already going, so a stop meant for the first but
    // sent to whichever session is current would show up as 2 here.
    EXPECT_EQ(live.stops, std::vector<std::int64_t>{1});
    EXPECT_EQ(live.session(), 2);
}

TEST_F(LiveTest, PinnedMomentsAreKeptOncePerSourceAndHalfSecond) {
    const UUID id = newMeeting();
    // No live session yet: nothing to pin against.
    liveRecording->pinMoment({.kind = LiveTranscriptRow::Kind::notice, .start = 1}, id);
    startRecording(id);
    const Timestamp sessionStart = *live.sessionStartedAt();
    const Timestamp meetingStart = *meeting(id).startedAt;

    // The passages at 3.0 and 3.3 fall in the same half second of the same source, so they leave
    // one marker. The notice at 3.0 is stored without a source although its row names one, so it
    // doesn't count as a repeat and makes the second marker.
    liveRecording->pinMoment({.kind = LiveTranscriptRow::Kind::passage, .source = Source::system, .start = 3.0}, id);
    liveRecording->pinMoment({.kind = LiveTranscriptRow::Kind::passage, .source = Source::system, .start = 3.3}, id);
    liveRecording->pinMoment({.kind = LiveTranscriptRow::Kind::notice, .source = Source::system, .start = 3.0}, id);
    const std::vector<MomentMarker>& markers = meeting(id).momentMarkers;
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0].source, Source::system);
    // A row's start counts from the live session, a marker's from the meeting, so the gap between
    // the two starts is added. For a session that began 2 s after its meeting, 3.0 becomes 5.0; a
    // negative result is raised to 0.
    EXPECT_DOUBLE_EQ(markers[0].meetingSeconds, std::max(0.0, sessionStart + 3.0 - meetingStart));
    EXPECT_EQ(markers[1].source, std::nullopt);

    // A meeting without a start stores nothing.
    const UUID unstarted = newMeeting();
    // A live session is running by now, so it is the meeting's own missing start that leaves
    // nothing to count from.
    liveRecording->pinMoment({.kind = LiveTranscriptRow::Kind::notice, .start = 1}, unstarted);
    EXPECT_TRUE(meeting(unstarted).momentMarkers.empty());
}

TEST_F(LiveTest, ChangingTheCaptureModeSavesItAndSwitchesOnlyTheRecordingsControllers) {
    const UUID id = newMeeting();
    audioSystem.routeNow.output = {"headphones", "Headphones"};
    // Outside a recording the change is stored in three places, the meeting, the setup choice and
    // the saved defaults, and the audio route is read afresh. The live controllers are left alone.
    model->changeLiveCaptureMode(MeetingCaptureMode::otherDevice, id);
    EXPECT_EQ(meeting(id).captureMode, MeetingCaptureMode::otherDevice);
    EXPECT_EQ(model->setupCaptureMode.get(), MeetingCaptureMode::otherDevice);
    EXPECT_EQ(RecordingChoiceStore::load(recordingDefaults)->mode, MeetingCaptureMode::otherDevice);
    EXPECT_EQ(model->audioRoute.get().output->uid, "headphones");
    EXPECT_TRUE(live.modes.empty());
    EXPECT_TRUE(liveSpeakers.switched.empty());

    startRecording(id);
    const UUID other = newMeeting();
    audioSystem.routeNow.output = {"speakers", "Speakers"};
    model->changeLiveCaptureMode(MeetingCaptureMode::thisComputer, other);
    // While recording the route stays as the health watch last saw it.
    EXPECT_EQ(model->audioRoute.get().output->uid, "headphones");
    EXPECT_TRUE(live.modes.empty());
    // Only now does the change name the meeting being recorded, so the transcript gets the new
    // mode and the guesses switch to the system audio, the same pairing as at a start.
    model->changeLiveCaptureMode(MeetingCaptureMode::thisComputer, id);
    EXPECT_EQ(live.modes, std::vector<MeetingCaptureMode>{MeetingCaptureMode::thisComputer});
    EXPECT_EQ(liveSpeakers.switched, std::vector<Source>{Source::system});
}

}  // namespace
}  // namespace nolt::test
