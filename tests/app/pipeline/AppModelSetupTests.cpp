// The recording setup as the app model runs it: leaving the setup (what it records, clears and
// starts), the capture mode of the meeting waiting behind it, and the audio check it runs.
#include "AppModelFixture.h"

#include "app/capture/AudioCheckReceipt.h"
#include "support/HeldWorkers.h"

namespace nolt::test {
namespace {

using SetupTest = AppModelFixture;

// Puts `id` behind the setup sheet, as a start request without a usable choice does.
void park(AppModelFixture& t, const UUID& id) {
    t.model->requestStart(id);
    t.loop.runUntilIdle();
    ASSERT_TRUE(t.model->showingRecordingSetup.get());
    ASSERT_EQ(t.model->pendingRecordingID.get(), id);
}

TEST_F(SetupTest, TheWaitingMeetingTakesTheLastModeAndFinishingStartsItOnce) {
    const UUID id = newMeeting();
    park(*this, id);
    model->changeSetupCaptureMode(MeetingCaptureMode::otherDevice);
    model->changeSetupCaptureMode(MeetingCaptureMode::thisComputer);
    model->changeSetupCaptureMode(MeetingCaptureMode::otherDevice);
    EXPECT_EQ(meeting(id).captureMode, MeetingCaptureMode::otherDevice);

    model->finishRecordingSetup(true, true);
    EXPECT_FALSE(model->showingRecordingSetup.get());
    EXPECT_FALSE(model->pendingRecordingID.get());
    EXPECT_FALSE(model->startingID.get());  // the start runs after finishing has returned
    settle([&] { return model->activeID.get() == id; });
    EXPECT_EQ(captures.size(), 1u);
    EXPECT_EQ(RecordingChoiceStore::load(recordingDefaults)->mode, MeetingCaptureMode::otherDevice);
    EXPECT_EQ(recordingDefaults.get<bool>(RecordingChoiceStore::hasSeenSetupKey), true);
}

TEST_F(SetupTest, FinishingMarksTheSetupSeenWhateverItStartsOrRemembers) {
    struct Case {
        const char* name;
        bool pending;
        bool startPending;
        bool rememberChoice;
        bool records;
        bool remembers;
    };
    for (const Case& c : {Case{"start asked, nothing waiting", false, true, true, false, true},
                          Case{"closed without a finish", true, false, false, false, false},
                          Case{"started without remembering", true, true, false, true, false}}) {
        SCOPED_TRACE(c.name);
        recordingDefaults.values.clear();
        makeModel();
        if (c.pending) park(*this, newMeeting());
        model->finishRecordingSetup(c.startPending, c.rememberChoice);
        loop.runUntilIdle();
        if (c.records) settle([&] { return model->activeID.get().has_value(); });
        EXPECT_FALSE(model->showingRecordingSetup.get());
        EXPECT_FALSE(model->pendingRecordingID.get());
        EXPECT_EQ(model->activeID.get().has_value(), c.records);
        EXPECT_EQ(RecordingChoiceStore::load(recordingDefaults).has_value(), c.remembers);
        EXPECT_EQ(recordingDefaults.get<bool>(RecordingChoiceStore::hasSeenSetupKey), true);
        if (model->activeID.get()) run(model->stop(RecordingStopIntent::keep, false));
    }
}

TEST_F(SetupTest, AFailedStartShowsItsErrorUntilTheSetupIsLeftAndAGoneMeetingOnlyChangesTheMode) {
    const UUID id = newMeeting(MeetingCaptureMode::otherDevice);
    sources.screenFailure = CaptureSourceError{.message = "The sound server refused.", .fields = {}};
    rememberCurrentChoice(MeetingCaptureMode::otherDevice);
    model->requestStart(id);
    settle([&] { return model->showingRecordingSetup.get(); });
    ASSERT_TRUE(model->recordingSetupError.get());
    model->recordingSetupNotice.set("Check the devices.");
    model->finishRecordingSetup(false, false);
    EXPECT_FALSE(model->recordingSetupError.get());
    EXPECT_FALSE(model->recordingSetupNotice.get());

    model->pendingRecordingID.set(UUID::random());
    model->changeSetupCaptureMode(MeetingCaptureMode::thisComputer);
    EXPECT_EQ(model->setupCaptureMode.get(), MeetingCaptureMode::thisComputer);
    EXPECT_EQ(meeting(id).captureMode, MeetingCaptureMode::otherDevice);
}

// Every way into the setup ends with a recording: the gate parks the meeting or records at
// once, and the sheet's start records what waits.
TEST_F(SetupTest, EveryStartEndsRecordingAtOnceOrThroughTheSetup) {
    struct Case {
        const char* name;
        std::function<void(SetupTest&)> arrange;
        bool atOnce;
        bool notice;
        bool error;
    };
    const std::vector<Case> cases{
        {"first start", [](SetupTest&) {}, false, false, false},
        {"same route", [](SetupTest& t) { t.rememberCurrentChoice(); }, true, false, false},
        {"changed input",
         [](SetupTest& t) {
             t.rememberCurrentChoice();
             t.audioSystem.routeNow.input = {"headset", "Headset"};
         },
         false, true, false},
        {"changed output",
         [](SetupTest& t) {
             t.rememberCurrentChoice();
             t.audioSystem.routeNow.output = {"headphones", "Headphones"};
         },
         false, true, false},
        {"review asked for",
         [](SetupTest& t) {
             t.rememberCurrentChoice();
             t.recordingDefaults.set(RecordingChoiceStore::needsReviewKey, true);
         },
         false, false, false},
        {"the last call recording fell back",
         [](SetupTest& t) {
             t.settings([](AppSettings& s) { s.device.systemAudioEngine = SystemAudioEngine::applicationAudio; });
             t.sources.tapFailure = SystemAudioTapFailure{.kind = SystemAudioTapFailure::Kind::deviceStart};
             t.startRecording(t.newMeeting());
             t.run(t.model->stop(RecordingStopIntent::keep, false));
         },
         false, false, false},
        {"failed start",
         [](SetupTest& t) {
             t.rememberCurrentChoice();
             t.sources.screenFailure = CaptureSourceError{.message = "The sound server refused.", .fields = {}};
         },
         false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recordingDefaults.values.clear();
        defaults.values.clear();
        sources.screenFailure.reset();
        sources.tapFailure.reset();
        settings([](AppSettings& s) { s.device.systemAudioEngine = SystemAudioEngine::automatic; });
        audioSystem.routeNow = {{"room.monitor", "Room"}, {"speakers", "Speakers"}};
        makeModel();
        c.arrange(*this);
        const UUID id = newMeeting();
        model->requestStart(id);
        settle([&] {
            return model->activeID.get() == id || (model->showingRecordingSetup.get() && !model->startingID.get());
        });
        EXPECT_EQ(model->activeID.get() == id, c.atOnce);
        if (!c.atOnce) {
            EXPECT_EQ(model->pendingRecordingID.get(), id);
            EXPECT_EQ(model->recordingSetupNotice.get().has_value(), c.notice);
            EXPECT_EQ(model->recordingSetupError.get().has_value(), c.error);
            sources.screenFailure.reset();
            model->finishRecordingSetup(true, true);
            settle([&] { return model->activeID.get() == id; });
        }
        run(model->stop(RecordingStopIntent::keep, false));
    }
}

TEST_F(SetupTest, TheCheckRunsEightSecondsOnTheCaptureAndItsReceiptLetsTheNextStartRecordAtOnce) {
    recordingDefaults.set(RecordingChoiceStore::hasSeenSetupKey, true);
    TaskScope scope(loop);
    scope.spawn(model->runCaptureDiagnostic());
    // Counting starts once the test capture runs: the capture arms its journal heartbeat as it
    // starts, on its worker, and only then does the check arm its first second.
    settle([&] { return model->diagnosticRunning.get() && loop.pendingTimers() >= 2; });
    EXPECT_EQ(model->audioCheck().secondsRemaining.get(), 8);
    for (int second = 0; second < 8; ++second) {
        for (const Source& source : {Source::microphone, Source::system}) {
            sources.made.at("screen")->deliver(source, second, 48000, 0.2f);
        }
        loop.runUntilIdle();
        // The recording writers leave empty files; the decoder hears them at the level sent.
        if (second == 7) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch.path())) {
                if (entry.path().string().find("nolt-capture-test-") == std::string::npos) continue;
                if (entry.is_regular_file())
                    audioFiles.add(entry.path(), SampleFile::mono(std::vector<float>(48000, 0.2f)));
            }
        }
        loop.advance(1.0);
    }
    settle([&] { return !model->diagnosticRunning.get(); });
    const std::optional<CaptureDiagnosticReport>& report = model->audioCheck().report.get();
    ASSERT_TRUE(report);
    ASSERT_EQ(report->tracks.size(), 2u);
    EXPECT_EQ(report->tracks[0].source, Source::microphone);
    EXPECT_EQ(model->audioCheck().secondsRemaining.get(), 0);
    ASSERT_TRUE(report->passed()) << name(report->tracks[0].finding()) << " " << name(report->tracks[1].finding());
    ASSERT_TRUE(model->audioCheckReceipt.get());

    // Nothing remembered, the setup seen and a valid receipt: the start records at once.
    const UUID id = newMeeting();
    model->requestStart(id);
    settle([&] { return model->activeID.get() == id; });
    EXPECT_FALSE(model->showingRecordingSetup.get());
    model->discardCaptureDiagnostic();
    EXPECT_FALSE(model->audioCheck().report.get());
}

// A check that ends while its capture's start is still on a worker (the app quitting) leaves
// the worker's job holding the capture's last reference: the capture still ends on the main
// thread, whose timer it cancels, and not on the worker.
TEST_F(SetupTest, ACheckEndedWhileItsCaptureStartsLetsTheCaptureGoOnTheMainThread) {
    recordingDefaults.set(RecordingChoiceStore::hasSeenSetupKey, true);
    std::weak_ptr<AudioCapture> capture;
    {
        HeldWorkers held(services.workers);
        auto scope = std::make_unique<TaskScope>(loop);
        scope->spawn(model->runCaptureDiagnostic());
        loop.runUntilIdle();
        ASSERT_EQ(captures.size(), 1u);
        capture = captures.front();
        captures.clear();
        scope.reset();
        ASSERT_FALSE(capture.expired());
    }
    settle([&] { return capture.expired(); });
}

TEST_F(SetupTest, NoCheckRunsWhileARecordingRuns) {
    recordingMeeting();
    run(model->runCaptureDiagnostic());
    EXPECT_FALSE(model->audioCheck().report.get());
    EXPECT_FALSE(model->diagnosticRunning.get());
}

}  // namespace
}  // namespace nolt::test
