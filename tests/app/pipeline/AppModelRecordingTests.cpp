// The start request, the recording start with its health watch, the stop, pause and resume.
#include "AppModelFixture.h"

#include <algorithm>

#include "app/pipeline/ConsentAfterStop.h"
#include "app/pipeline/RecordingStartRule.h"
#include "app/pipeline/UsageCounter.h"
#include "app/writers/CaptureActivity.h"
#include "support/ManualSleepWatch.h"

namespace nolt::test {
namespace {

using RecordingTest = AppModelFixture;

// The helper stores a choice that matches the present route and system before it asks, so the
// request passes the start rule and no setup is shown. A start also clears the meeting's old
// error, while the remembered choice stays stored for the next time.
TEST_F(RecordingTest, RememberedMatchingChoiceRecordsAtOnce) {
    const UUID id = newMeeting();
    change(id, [](Meeting& m) { m.error = "old failure"; });
    startRecording(id);

    EXPECT_TRUE(model->capture());
    EXPECT_FALSE(model->startingID.get());
    EXPECT_FALSE(model->showingRecordingSetup.get());
    EXPECT_FALSE(model->recordingSetupNotice.get());
    EXPECT_TRUE(model->captureHealth.get());
    EXPECT_FALSE(model->recordingRouteWarning.get());
    EXPECT_EQ(meeting(id).state, Meeting::State::recording);
    EXPECT_TRUE(meeting(id).startedAt);
    EXPECT_FALSE(meeting(id).error);
    EXPECT_TRUE(recordingDefaults.values.contains(std::string(RecordingChoiceStore::choiceKey)));
    EXPECT_EQ(events("recording.start").size(), 1u);
}

// Each case starts from a state that would record at once and spoils one fact. The notice is
// expected only where the remembered choice no longer matches the machine: another output, another
// system version or no output at all. In the other cases nothing has changed, so the setup opens
// without a reason.
TEST_F(RecordingTest, StartRequestOpensTheSetupUnlessEverythingIsKnown) {
    struct Case {
        const char* name;
        std::function<void(AppModelFixture&)> arrange;
        bool notice;
    };
    const std::vector<Case> cases{
        {"microphone not authorized", [](AppModelFixture& t) { t.machine.microphone = false; }, false},
        {"remembering off",
         [](AppModelFixture& t) { t.recordingDefaults.set(RecordingChoiceStore::rememberKey, false); }, false},
        {"review asked for",
         [](AppModelFixture& t) { t.recordingDefaults.set(RecordingChoiceStore::needsReviewKey, true); }, false},
        {"output changed",
         [](AppModelFixture& t) {
             t.audioSystem.routeNow.output = {"headphones", "Headphones"};
         },
         true},
        {"system updated", [](AppModelFixture& t) { t.machine.version = "13.0.0"; }, true},
        {"no output device", [](AppModelFixture& t) { t.audioSystem.routeNow.output = {}; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so everything an earlier one may have changed is put back
        // and a new model is made, free of the last case's pending request.
        recordingDefaults.values.clear();
        machine.microphone = true;
        machine.version = "12.5.0";
        audioSystem.routeNow = {{"room.monitor", "Room"}, {"speakers", "Speakers"}};
        makeModel();
        const UUID id = newMeeting(MeetingCaptureMode::otherDevice);
        // The choice must be remembered before arrange runs. Remembered afterwards, it would hold
        // the changed route or version, match it, and the recording would start.
        rememberCurrentChoice(MeetingCaptureMode::otherDevice);
        c.arrange(*this);
        model->requestStart(id);
        loop.runUntilIdle();
        // The request is kept with its meeting and mode, so that the setup knows what to start.
        EXPECT_EQ(model->pendingRecordingID.get(), id);
        EXPECT_TRUE(model->showingRecordingSetup.get());
        EXPECT_EQ(model->setupCaptureMode.get(), MeetingCaptureMode::otherDevice);
        EXPECT_EQ(model->recordingSetupNotice.get().has_value(), c.notice);
        EXPECT_FALSE(model->capture());
    }
}

TEST_F(RecordingTest, NothingRememberedStartsOnlyAfterTheSetupWithAValidReceipt) {
    const UUID id = newMeeting();
    // Having seen the setup is not enough by itself: the first request still opens it, as there is
    // no audio check receipt yet.
    recordingDefaults.set(RecordingChoiceStore::hasSeenSetupKey, true);
    model->requestStart(id);
    EXPECT_TRUE(model->showingRecordingSetup.get());

    // Closed by hand, so that the check at the end shows the second request did not open it again.
    model->showingRecordingSetup.set(false);
    // Written after the model was made, so the request has to read the stored receipt anew. With
    // the setup seen and a valid receipt, the recording starts although no choice was ever
    // remembered.
    defaults.set(
        AudioCheckReceipt::defaultsKey,
        R"({"checkedAt":1,"executableFingerprint":")" + std::string(64, 'a') +
            R"(","microphoneLevel":0.1,"systemLevel":0.1,"routeIdentity":{"inputUID":"room.monitor","outputUID":"speakers"}})");
    model->requestStart(id);
    settle([&] { return model->activeID.get() == id; });
    EXPECT_FALSE(model->showingRecordingSetup.get());
}

TEST_F(RecordingTest, ReceiptsBelowTheAudibleLevelAreDropped) {
    // The limit is the one used for quiet recordings: 0.0019 is too low and 0.002 is kept. The
    // system level is well above it both times, so the microphone level alone decides.
    for (const auto& [level, kept] : std::vector<std::pair<std::string, bool>>{{"0.0019", false}, {"0.002", true}}) {
        defaults.set(AudioCheckReceipt::defaultsKey,
                     R"({"checkedAt":1,"executableFingerprint":")" + std::string(64, 'a') + R"(","microphoneLevel":)" +
                         level +
                         R"(,"systemLevel":0.1,"routeIdentity":{"inputUID":"room.monitor","outputUID":"speakers"}})");
        // Reading the route also reads the stored receipt again, which is how each new value
        // reaches the model.
        model->refreshAudioRoute();
        EXPECT_EQ(model->audioCheckReceipt.get().has_value(), kept) << level;
    }
}

TEST_F(RecordingTest, AReceiptCountsOnceTheBuildsFingerprintIsKnown) {
    const std::string other(64, 'b');
    defaults.set(
        AudioCheckReceipt::defaultsKey,
        R"({"checkedAt":1,"executableFingerprint":")" + other +
            R"(","microphoneLevel":0.1,"systemLevel":0.1,"routeIdentity":{"inputUID":"room.monitor","outputUID":"speakers"}})");
    // While the fingerprint is unknown no receipt can be tied to this build, so the stored one is
    // held back. It isn't lost: setting the matching fingerprint brings it out without another
    // refresh.
    model->setExecutableFingerprint(std::nullopt);
    EXPECT_FALSE(model->audioCheckReceipt.get());
    model->setExecutableFingerprint(other);
    ASSERT_TRUE(model->audioCheckReceipt.get());
    EXPECT_EQ(model->audioCheckReceipt.get()->executableFingerprint, other);
}

TEST_F(RecordingTest, BusyModelIgnoresStartRequests) {
    const UUID first = newMeeting();
    startRecording(first);
    const UUID second = newMeeting(MeetingCaptureMode::otherDevice);
    // The changed output would normally open the setup for this request. That the setup stays
    // closed and the published route stays the old one shows that the request was dropped before
    // either was looked at.
    audioSystem.routeNow.output = {"headphones", "Headphones"};
    model->requestStart(second);
    // start is called directly too, since it must hold its own guard and not rely on requestStart.
    run(model->start(second));
    EXPECT_EQ(model->activeID.get(), first);
    EXPECT_FALSE(model->showingRecordingSetup.get());
    EXPECT_EQ(model->audioRoute.get().output->uid, "speakers");  // not even the route was read again
    EXPECT_EQ(captures.size(), 1u);

    run(model->stop(RecordingStopIntent::keep, false));
    // A running diagnostic blocks both ways in just as a recording does. The first recording has
    // to be stopped beforehand, or its own guard would hide this one.
    model->diagnosticRunning.set(true);
    model->requestStart(second);
    run(model->start(second));
    EXPECT_FALSE(model->activeID.get());
    EXPECT_FALSE(model->showingRecordingSetup.get());
}

TEST_F(RecordingTest, LibraryBusyRefusesTheStartWithItsAlert) {
    const UUID id = newMeeting();
    rememberCurrentChoice();
    // The choice is remembered and would start at once, so only the library's backup stands in the
    // way. The refusal is a question and an event, not the setup, as nothing there could help.
    store->setLibraryOperation(LibraryActivity::Operation::backup);
    model->requestStart(id);
    loop.runUntilIdle();
    ASSERT_TRUE(question());
    EXPECT_EQ(question()->prompt().title, "Your library is busy");
    EXPECT_TRUE(question()->prompt().message.ends_with("then start recording."));
    EXPECT_FALSE(model->showingRecordingSetup.get());
    EXPECT_FALSE(model->startingID.get());
    EXPECT_EQ(events("library.busyRefused").size(), 1u);
}

TEST_F(RecordingTest, AFailedStartReopensTheSetupAndForgetsTheAudioCheck) {
    const UUID id = newMeeting(MeetingCaptureMode::otherDevice);
    // Any stored value will do here; it exists so that its removal can be seen.
    defaults.set(AudioCheckReceipt::defaultsKey, "{}");
    sources.screenFailure = CaptureSourceError{.message = "The sound server refused.", .fields = {}};
    // A whole copy, compared after the failure: a start that fails must leave no trace in the
    // meeting, neither a state nor a start time nor an error.
    const Meeting before = meeting(id);
    rememberCurrentChoice(MeetingCaptureMode::otherDevice);
    model->requestStart(id);
    settle([&] { return model->showingRecordingSetup.get(); });

    EXPECT_FALSE(model->startingID.get());
    EXPECT_FALSE(model->activeID.get());
    EXPECT_FALSE(model->capture());
    EXPECT_EQ(model->pendingRecordingID.get(), id);
    EXPECT_EQ(model->setupCaptureMode.get(), MeetingCaptureMode::otherDevice);
    ASSERT_TRUE(model->recordingSetupError.get());
    EXPECT_TRUE(model->recordingSetupError.get()->starts_with("Recording could not start: "));
    // The choice that led to the failure is still remembered. The review flag makes the next
    // request open the setup instead of running into the same failure, and the dropped receipt
    // asks for a new audio check.
    EXPECT_EQ(recordingDefaults.get<bool>(RecordingChoiceStore::needsReviewKey), true);
    EXPECT_FALSE(defaults.values.contains(std::string(AudioCheckReceipt::defaultsKey)));
    EXPECT_EQ(meeting(id), before);
    EXPECT_EQ(events("recording.startFailed").size(), 1u);
}

TEST_F(RecordingTest, AFailedStartLeavesNoRecordingOfTheAudioItHadGot) {
    // Echo reduction starts the microphone first; it delivers before the standard recorder fails.
    settings([](AppSettings& s) { s.device.reduceMicEcho = true; });
    sources.onStarted["mic"] = [](FakeSource& microphone) { microphone.deliver(Source::microphone, 0.0, 4800, 0.1f); };
    sources.screenFailure = CaptureSourceError{.message = "The sound server refused.", .fields = {}};
    const UUID id = newMeeting();
    rememberCurrentChoice();
    model->requestStart(id);
    settle([&] { return model->showingRecordingSetup.get(); });
    loop.runUntilIdle();

    // Only what was started is stopped. The screen source failed in its start, so no stop is sent
    // to it.
    EXPECT_EQ(*sources.calls, (CallLog{"start mic vp", "start screen", "stop mic vp"}));
    ASSERT_EQ(writers.made, 1);
    // Proves that audio did arrive before the failure; without it, the checks for a discarded
    // writer and an empty meeting would show little.
    EXPECT_FALSE(writers.bySource.at("microphone")->written.empty());
    EXPECT_TRUE(writers.bySource.at("microphone")->discarded);
    EXPECT_TRUE(meeting(id).audio.empty());
    // The meeting's list alone is not enough: a file left in the folder would be a recording that
    // nothing refers to.
    for (const auto& item : std::filesystem::directory_iterator(store->repository().directory(id)))
        EXPECT_NE(item.path().extension(), ".m4a") << item.path();
}

TEST_F(RecordingTest, ACallRecordingThatFellBackRunsAndAsksForReview) {
    settings([](AppSettings& s) { s.device.systemAudioEngine = SystemAudioEngine::applicationAudio; });
    // The tap can't start, so the capture falls back to another source and the recording still
    // runs. As this isn't what was chosen, the review flag is set and the receipt dropped, just as
    // after a failed start.
    sources.tapFailure = SystemAudioTapFailure{.kind = SystemAudioTapFailure::Kind::deviceStart};
    defaults.set(AudioCheckReceipt::defaultsKey, "{}");
    const UUID id = newMeeting();
    startRecording(id);
    EXPECT_EQ(recordingDefaults.get<bool>(RecordingChoiceStore::needsReviewKey), true);
    EXPECT_FALSE(defaults.values.contains(std::string(AudioCheckReceipt::defaultsKey)));
    EXPECT_TRUE(model->capture()->fallback());
}

TEST_F(RecordingTest, StartedAtStaysFromTheFirstRecording) {
    const UUID id = newMeeting();
    const Timestamp first(1000);
    // The meeting looks like one recorded before, with both times set. Recording again keeps the
    // first start and clears the end, as the meeting is under way once more.
    change(id, [&](Meeting& m) {
        m.startedAt = first;
        m.endedAt = Timestamp(2000);
    });
    startRecording(id);
    EXPECT_EQ(meeting(id).startedAt, first);
    EXPECT_FALSE(meeting(id).endedAt);
}

TEST_F(RecordingTest, HealthWatchWarnsOfRouteChangesAndLogsEachWarningOnce) {
    const UUID id = newMeeting();
    startRecording(id);
    loop.advance(1);
    EXPECT_FALSE(model->recordingRouteWarning.get());
    // Whatever the start itself warned of is already logged here. Another round of the watch with
    // nothing changed must not log it again.
    const std::size_t warningsAtStart = events("health.warning").size();
    loop.advance(1);
    EXPECT_EQ(events("health.warning").size(), warningsAtStart);

    audioSystem.routeNow.output = {"headphones", "Headphones"};
    loop.advance(1);
    EXPECT_EQ(model->recordingRouteWarning.get(), std::string(AppModel::routeChangedDuringRecording));
    // Going back to the first output does not take the warning away, since part of the recording
    // was made on another route. The published route does follow the change.
    audioSystem.routeNow.output = {"speakers", "Speakers"};
    loop.advance(1);
    EXPECT_EQ(model->recordingRouteWarning.get(), std::string(AppModel::routeChangedDuringRecording));
    EXPECT_EQ(model->audioRoute.get().output->uid, "speakers");
}

TEST_F(RecordingTest, AStreamErrorStopsAndProcessesOnce) {
    const UUID id = newMeeting();
    // Gives the writer material of its own, besides what the recording may yield.
    change(id, [](Meeting& m) { m.roughNotes = "Ship it"; });
    startRecording(id);
    sources.made.at("screen")->deliver(Source::microphone, 0.0, 4800, 0.1f);
    loop.runUntilIdle();
    model->capture()->sourceFailed("The microphone went away.");
    loop.runUntilIdle();
    loop.advance(1);
    // The stop and the processing follow one another, so both must be over before the result is
    // read.
    settle([&] { return !model->stoppingID.get() && !model->busyID.get(); });
    EXPECT_EQ(model->alert.get(),
              "Recording stopped unexpectedly: The microphone went away. Saved segments are being finalized.");
    EXPECT_FALSE(model->activeID.get());
    EXPECT_EQ(meeting(id).captureRuns.size(), 1u);
    EXPECT_EQ(recordingDefaults.get<bool>(RecordingChoiceStore::needsReviewKey), true);
    // More rounds of time after the failure. The run count stays at one, so the same error does
    // not stop or save the recording a second time.
    loop.advance(3);
    EXPECT_EQ(meeting(id).captureRuns.size(), 1u);
}

TEST_F(RecordingTest, ClosedSegmentsReachTheStoredMeetingDuringTheRun) {
    const UUID id = newMeeting();
    startRecording(id);
    sources.made.at("screen")->deliver(Source::microphone, 0.0, 4800, 0.1f);
    sources.made.at("screen")->deliver(Source::system, 0.0, 4800, 0.1f);
    loop.runUntilIdle();
    // A pause closes the open segments, one for each source, and they are stored while the
    // recording is still active. They therefore don't depend on the stop to reach the meeting.
    model->pauseRecording();
    settle([&] { return meeting(id).audio.size() == 2; });
    for (const AudioArtifact& artifact : meeting(id).audio) EXPECT_EQ(artifact.capturedByDeviceID, store->deviceID());
    EXPECT_TRUE(model->recordingPaused.get());
}

TEST_F(RecordingTest, AWakeRebuildsTheSourcesOfTheRecordingInProgress) {
    ManualSleepWatch sleep;
    model->watchSleep(sleep);
    sleep.sleep();
    // Also shows that the watch can be connected long before a recording begins.
    sleep.wake();  // nothing records: nothing to rebuild
    const UUID id = newMeeting();
    startRecording(id);
    // Drops the calls made by the start, so that the list below holds the wake's call alone.
    sources.calls->clear();
    sleep.sleep();
    EXPECT_TRUE(sources.calls->empty());
    sleep.wake();
    // One call for both sources, made on the wake and not on the sleep.
    EXPECT_EQ(*sources.calls, CallLog{"woke screen+mic"});

    run(model->stop(RecordingStopIntent::keep, false));
    // The watch stays connected after the stop, but with no capture left a wake has nothing to act
    // on.
    sources.calls->clear();
    sleep.wake();
    EXPECT_TRUE(sources.calls->empty());
}

TEST_F(RecordingTest, StopSavesTheRunAndProcessesIt) {
    const UUID id = newMeeting();
    startRecording(id);
    sources.made.at("screen")->deliver(Source::microphone, 0.0, 4800, 0.1f);
    loop.runUntilIdle();
    // Stopping out of a pause is the harder case: the stop must also clear the paused flag, or the
    // next recording would seem to begin paused.
    model->pauseRecording();
    run(model->stop(RecordingStopIntent::keep, true));

    const Meeting& stopped = meeting(id);
    ASSERT_EQ(stopped.captureRuns.size(), 1u);
    // The meeting ends when its run ended, not when processing was done.
    EXPECT_EQ(stopped.endedAt, stopped.captureRuns[0].endedAt);
    EXPECT_EQ(stopped.audio.size(), 1u);
    EXPECT_FALSE(model->recordingPaused.get());
    EXPECT_FALSE(model->stoppingID.get());
    EXPECT_FALSE(model->capture());
    // The shared record of a capture in progress must be gone as well, not only the model's own
    // state.
    EXPECT_FALSE(CaptureActivity::state());
    EXPECT_EQ(ai.transcriptions.size(), 1u);
    EXPECT_EQ(stopped.state, Meeting::State::ready);
    EXPECT_EQ(stopped.enhancedNotes, "## Notes\n- Ship it.");
    EXPECT_TRUE(stopped.audio[0].sha256);
    EXPECT_EQ(events("recording.stop").size(), 1u);
}

TEST_F(RecordingTest, OnceTheUsageCountsHaveGoneAMeetingIsStillSavedAndProcessedUncounted) {
    // Keeps the events in the order they came. The reference counted looks at the same vector, so
    // it sees later additions without being read again.
    struct Counts final : UsageCounter {
        std::vector<UsageMetricEvent> events;
        void record(const UsageMetricEvent& event) override { events.push_back(event); }
    } counts;
    const std::vector<UsageMetricEvent>& counted = counts.events;
    model->usageCounter.set(counts);
    const UUID first = recordingMeeting();
    run(model->stop(RecordingStopIntent::keep, true));
    EXPECT_EQ(meeting(first).enhancedNotes, "## Notes\n- Ship it.");
    const std::size_t countedBefore = counted.size();
    EXPECT_GE(countedBefore, 3u);  // the recording, its transcript and its notes

    // As the shell's services leave it when they go before the model.
    model->usageCounter.reset();
    // The same path as the first meeting, now without a counter. Recording, transcription and
    // notes must not need one, and the unchanged count shows that nothing still reaches the old
    // counter.
    const UUID id = recordingMeeting();
    run(model->stop(RecordingStopIntent::keep, true));
    EXPECT_EQ(meeting(id).state, Meeting::State::ready);
    EXPECT_EQ(meeting(id).enhancedNotes, "## Notes\n- Ship it.");
    EXPECT_EQ(counted.size(), countedBefore);
}

TEST_F(RecordingTest, StopForQuitSavesWithoutProcessing) {
    const UUID id = newMeeting();
    startRecording(id);
    // False as the second argument leaves the processing out. The meeting still ends ready, with
    // its run stored.
    run(model->stop(RecordingStopIntent::keep, false));
    EXPECT_EQ(meeting(id).captureRuns.size(), 1u);
    EXPECT_EQ(meeting(id).state, Meeting::State::ready);
    EXPECT_TRUE(ai.transcriptions.empty());
    // No audio was delivered here, yet there is no alert; the same stop with processing asked for
    // does raise one.
    EXPECT_FALSE(model->alert.get());
    EXPECT_FALSE(model->stoppingID.get());
}

// What a stop asked of the consent actions, and how many runs the meeting had stored when the
// removal was asked.
struct AskedConsent final : ConsentAfterStop {
    explicit AskedConsent(MeetingStore& store) : store(store) {}
    void finishDiscardedRecording(const std::vector<AudioArtifact>&, const UUID& meetingID, Timestamp) override {
        discarded = meetingID;
    }
    void removeOtherParticipants(const UUID& meetingID) override {
        // Reads the count at the moment of the call, which is what tells the order of saving and
        // removing. The meeting must still be in the store, as the pointer is used unchecked.
        runsWhenRemoving = store.meeting(meetingID)->captureRuns.size();
    }

    MeetingStore& store;
    std::optional<UUID> discarded;
    // Zero means that the removal was not asked for, or was asked before the run was stored; a
    // test expecting 1 catches both.
    std::size_t runsWhenRemoving = 0;
};

TEST_F(RecordingTest, DiscardHandsTheRunToTheConsentDiscard) {
    const UUID id = newMeeting();
    AskedConsent consent(*store);
    model->consentAfterStop.set(consent);
    startRecording(id);
    // Processing is asked for on purpose: the discard wins over it. The run goes to the consent
    // actions and is not stored on the meeting, so nothing is left to transcribe.
    run(model->stop(RecordingStopIntent::discard, true));
    EXPECT_EQ(consent.discarded, id);
    EXPECT_TRUE(meeting(id).captureRuns.empty());
    EXPECT_TRUE(ai.transcriptions.empty());
    ASSERT_EQ(events("recording.stop").size(), 1u);
    EXPECT_NE(events("recording.stop")[0].find("\"reason\":\"discard\""), std::string::npos);
}

TEST_F(RecordingTest, RemoveOthersSavesTheRunFirst) {
    const UUID id = newMeeting();
    AskedConsent consent(*store);
    model->consentAfterStop.set(consent);
    startRecording(id);
    // The removal works on a stored meeting, so it has to find this run there. Asked too early, it
    // would miss what was just recorded.
    run(model->stop(RecordingStopIntent::removeOthers, false));
    EXPECT_EQ(consent.runsWhenRemoving, 1u);
}

TEST_F(RecordingTest, StopStopsTheCaptureOfAMeetingThatLeftTheStore) {
    const UUID id = newMeeting();
    startRecording(id);
    sources.made.at("screen")->deliver(Source::microphone, 0.0, 4800, 0.1f);
    loop.runUntilIdle();
    // Removed while the recording runs. The stop can't save a run any more, but it must still
    // release the sources and finish the writer, or the capture would go on with no meeting to
    // show it.
    ASSERT_TRUE(store->remove(id));
    run(model->stop(RecordingStopIntent::keep, true));

    EXPECT_EQ(sources.calls->back(), "stop screen+mic");
    EXPECT_TRUE(writers.bySource.at("microphone")->finished);
    EXPECT_EQ(events("recording.stoppedWithoutMeeting").size(), 1u);
    EXPECT_FALSE(model->stoppingID.get());
    // Processing was asked for, but without a meeting there is nowhere for a transcript to go.
    EXPECT_TRUE(ai.transcriptions.empty());
}

TEST_F(RecordingTest, StopAlertsWhenNothingWasCapturedOrTheKeyIsMissing) {
    const UUID silent = newMeeting();
    startRecording(silent);
    // No buffer was delivered, so the stop has no audio to process and says so.
    run(model->stop(RecordingStopIntent::keep, true));
    EXPECT_EQ(model->alert.get(), std::string(AppModel::noAudioCaptured));

    // Cleared so that the second alert can't be mistaken for the first.
    model->alert.set(std::nullopt);
    // This provider needs a key and none has been set. The stop reports that in an alert and calls
    // no transcriber, although audio was recorded this time.
    settings([](AppSettings& s) { s.device.transcription = ModelChoice(AIProvider::openAI, "whisper-1"); });
    const UUID spoken = newMeeting();
    startRecording(spoken);
    sources.made.at("screen")->deliver(Source::microphone, 0.0, 4800, 0.1f);
    loop.runUntilIdle();
    run(model->stop(RecordingStopIntent::keep, true));
    EXPECT_EQ(model->alert.get(), std::string(AppModel::transcriptionKeyMissing));
    EXPECT_TRUE(ai.transcriptions.empty());
}

TEST_F(RecordingTest, PauseAndResumeActOnlyInTheirState) {
    const UUID id = newMeeting();
    // Nothing is recording yet, so there is nothing to resume.
    model->resumeRecording();
    EXPECT_FALSE(model->recordingPaused.get());
    startRecording(id);
    model->resumeRecording();
    model->pauseRecording();
    model->pauseRecording();
    EXPECT_TRUE(model->recordingPaused.get());
    EXPECT_TRUE(model->captureHealth.get()->isPaused());
    model->resumeRecording();
    EXPECT_FALSE(model->recordingPaused.get());
    // Five calls so far and two that count: the first pause and the resume after it. The resume
    // before the recording, the resume while running and the second pause are not passed on.
    EXPECT_EQ(liveSpeakers.pauses, (std::vector<bool>{true, false}));

    model->pauseRecording();
    run(model->stop(RecordingStopIntent::keep, false));
    EXPECT_FALSE(model->recordingPaused.get());
    const std::vector<CaptureTimeline::Event>& timeline = meeting(id).captureRuns.at(0).timeline.value().events;
    // Two pauses are on the timeline: the one that was resumed and the one the stop ended. The
    // repeated pause in between left no entry.
    EXPECT_EQ(std::ranges::count(timeline, CaptureTimeline::Event::Kind::paused, &CaptureTimeline::Event::kind), 2);
}

TEST_F(RecordingTest, ActiveRecordingMarksTheRunningMarker) {
    struct Marks final : RecordingListener {
        void recordingChanged(bool recording) override { marks.push_back(recording); }
        std::vector<bool> marks;
    } listener;
    model->recordingListener.set(listener);
    const UUID id = newMeeting();
    startRecording(id);
    run(model->stop(RecordingStopIntent::keep, false));
    // One mark for each change, in order, so the marker is set while a recording runs and cleared
    // by the stop.
    EXPECT_EQ(listener.marks, (std::vector<bool>{true, false}));
}

TEST(RecordingStartRuleTest, StartsAtOnceOnlyWithEverythingKnown) {
    RecordingChoice choice;
    choice.route = {"mic", "out"};
    // Differs in the system version alone, which is enough to make the two choices unequal.
    RecordingChoice other = choice;
    other.osVersion = "15.3.1";
    using Facts = RecordingStartRule::Facts;
    // A remembered choice equal to the present one is enough by itself; the last two facts are
    // false and don't matter.
    EXPECT_TRUE(RecordingStartRule::startsAtOnce(Facts{true, true, false, choice, choice, false, false}));
    // The reverse does not hold: with a remembered choice that differs, the last two facts can't
    // make up for it, nor can they when the present choice is unknown.
    EXPECT_FALSE(RecordingStartRule::startsAtOnce(Facts{true, true, false, choice, other, true, true}));
    EXPECT_FALSE(RecordingStartRule::startsAtOnce(Facts{true, true, false, choice, std::nullopt, true, true}));
    // With nothing remembered, the last two facts decide together. Here both are true; in the next
    // two lines one of them is false and the setup is needed.
    EXPECT_TRUE(RecordingStartRule::startsAtOnce(Facts{true, true, false, std::nullopt, std::nullopt, true, true}));
    EXPECT_FALSE(RecordingStartRule::startsAtOnce(Facts{true, true, false, std::nullopt, choice, false, true}));
    EXPECT_FALSE(RecordingStartRule::startsAtOnce(Facts{true, true, false, std::nullopt, choice, true, false}));
    // From here each of the first three facts is spoiled in turn while the rest would allow the
    // start, so each can refuse alone.
    EXPECT_FALSE(RecordingStartRule::startsAtOnce(Facts{false, true, false, choice, choice, true, true}));
    EXPECT_FALSE(RecordingStartRule::startsAtOnce(Facts{true, false, false, choice, choice, true, true}));
    EXPECT_FALSE(RecordingStartRule::startsAtOnce(Facts{true, true, true, choice, choice, true, true}));
    EXPECT_EQ(RecordingStartRule::notice(choice, other), RecordingStartRule::changedSetupNotice);
    EXPECT_EQ(RecordingStartRule::notice(choice, std::nullopt), RecordingStartRule::changedSetupNotice);
    // With nothing remembered there is nothing that could have changed, so the setup opens without
    // a notice.
    EXPECT_EQ(RecordingStartRule::notice(std::nullopt, other), std::nullopt);
}

TEST(RecordingChoiceStoreTest, RemembersOnlyWhileSwitchedOn) {
    MemoryDefaults defaults;
    RecordingChoice choice{.mode = MeetingCaptureMode::otherDevice,
                           .route = {"mic", "out"},
                           .engine = ResolvedSystemAudioEngine::applicationAudio,
                           .reduceEcho = true,
                           .systemAudioAllowed = false,
                           .osVersion = "12.5.0"};
    // Set beforehand to show that saving a choice also settles an outstanding review.
    defaults.set(RecordingChoiceStore::needsReviewKey, true);
    RecordingChoiceStore::save(choice, defaults);
    EXPECT_EQ(RecordingChoiceStore::load(defaults), choice);
    EXPECT_FALSE(defaults.values.contains(std::string(RecordingChoiceStore::needsReviewKey)));

    // A value of the wrong type doesn't switch remembering off; it takes a real false to do that.
    defaults.set(RecordingChoiceStore::rememberKey, std::string("yes"));
    EXPECT_TRUE(RecordingChoiceStore::isEnabled(defaults));
    defaults.set(RecordingChoiceStore::rememberKey, false);
    // The choice is still stored, but load does not give it out while remembering is off.
    EXPECT_EQ(RecordingChoiceStore::load(defaults), std::nullopt);
    // Switched on again, so the empty answer below comes from the stored text and not from the
    // switch. A text with a mode and none of the other fields counts as no choice, and the setup
    // will ask anew.
    defaults.set(RecordingChoiceStore::rememberKey, true);
    defaults.set(RecordingChoiceStore::choiceKey, std::string("{\"mode\":\"macCall\"}"));
    EXPECT_EQ(RecordingChoiceStore::load(defaults), std::nullopt);
}

}  // namespace
}  // namespace nolt::test
