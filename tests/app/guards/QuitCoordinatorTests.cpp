// Quitting over the real app model, store and capture (scripted sources), on virtual time.
#include "app/pipeline/AppModelFixture.h"

#include "app/guards/QuitCoordinator.h"

namespace nolt::test {
namespace {

class QuitCoordinatorTest : public AppModelFixture {
protected:
    void SetUp() override {
        AppModelFixture::SetUp();
        makeCoordinator(model.get());
    }
    void TearDown() override { quitting.reset(); }

    void makeCoordinator(AppModel* withModel) {
        quitting = std::make_unique<QuitCoordinator>(
            QuitCoordinator::Services{.loop = loop,
                                      .prompts = prompts,
                                      .log = services.log,
                                      .raise = [this] { ++raised; },
                                      .terminate = [this] { ++terminated; },
                                      .leaveWindow =
                                          [this] {
                                              ++leftWindow;
                                              recordingWhenLeft = model->activeID.get().has_value();
                                          },
                                      .endAtOnce =
                                          [this] {
                                              ++endedAtOnce;
                                              if (endingAtOnce) endingAtOnce();
                                          },
                                      .sessionLimit = [this] { return sessionLimit; }},
            withModel);
    }
    // Runs what is ready and what worker threads finish, until the app was told to end.
    void settleUntilTerminated() { settle([&] { return terminated + endedAtOnce > 0; }); }
    // The meeting's document as it is on disk.
    std::string meetingFile(const UUID& id) {
        return readFile(store->repository().directory(id) / "meeting.json");
    }

    std::unique_ptr<QuitCoordinator> quitting;
    // logind's InhibitDelayMaxUSec, in seconds; none: unknown.
    std::optional<double> sessionLimit;
    int raised = 0;
    int terminated = 0;
    int endedAtOnce = 0;
    std::function<void()> endingAtOnce;
    int leftWindow = 0;
    bool recordingWhenLeft = false;
};

TEST_F(QuitCoordinatorTest, NothingRecordingEndsAtOnce) {
    quitting->requestQuit();
    EXPECT_EQ(terminated, 1);
    EXPECT_FALSE(question());
    EXPECT_TRUE(events("quit.stoppingRecording").empty());
}

TEST_F(QuitCoordinatorTest, WithoutALibraryEveryQuitEndsAtOnce) {
    makeCoordinator(nullptr);
    quitting->sessionEnding();
    quitting->requestQuit();
    EXPECT_EQ(terminated, 1);
}

TEST_F(QuitCoordinatorTest, CancelKeepsRecording) {
    const UUID id = recordingMeeting();
    quitting->requestQuit();
    loop.runUntilIdle();
    EXPECT_EQ(raised, 1);
    ASSERT_TRUE(question());
    EXPECT_EQ(question()->prompt(), QuitCoordinator::confirmStopPrompt(false));
    answer(1);
    EXPECT_EQ(terminated, 0);
    EXPECT_EQ(model->activeID.get(), id);
    EXPECT_EQ(events("quit.cancelledWhileRecording").size(), 1u);
}

TEST_F(QuitCoordinatorTest, StopAndQuitSavesTheRecordingWithoutProcessingIt) {
    const UUID id = recordingMeeting();
    quitting->requestQuit();
    loop.runUntilIdle();
    answer(0);
    EXPECT_TRUE(quitting->stopping());
    // A second quit while stopping is answered by the stop's own end.
    quitting->requestQuit();
    settleUntilTerminated();
    loop.runUntilIdle();
    EXPECT_EQ(terminated, 1);
    EXPECT_FALSE(model->activeID.get());
    EXPECT_EQ(meeting(id).state, Meeting::State::ready);
    EXPECT_EQ(meeting(id).captureRuns.size(), 1u);
    EXPECT_FALSE(meeting(id).audio.empty());
    EXPECT_TRUE(ai.transcriptions.empty());
    const std::vector<std::string> stopping = events("quit.stoppingRecording");
    ASSERT_EQ(stopping.size(), 1u);
    EXPECT_NE(stopping[0].find("\"reason\":\"confirmed\""), std::string::npos);
    EXPECT_TRUE(events("quit.stopTimedOut").empty());
}

TEST_F(QuitCoordinatorTest, TheSessionsEndStopsWithoutAsking) {
    const UUID id = recordingMeeting();
    quitting->sessionEnding();
    quitting->requestQuit();
    settleUntilTerminated();
    EXPECT_FALSE(question());
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(endedAtOnce, 1);
    EXPECT_EQ(terminated, 0);
    EXPECT_EQ(meeting(id).state, Meeting::State::ready);
    ASSERT_EQ(events("quit.stoppingRecording").size(), 1u);
    EXPECT_NE(events("quit.stoppingRecording")[0].find("\"reason\":\"sessionEnding\""), std::string::npos);
}

// The window stops following the app before the stop begins, so the stop runs alone; a quit
// the person confirmed keeps the window up while it stops, a session's end with nothing
// recording leaves the window to the teardown, and a quit the updater refuses keeps it.
TEST_F(QuitCoordinatorTest, OnlyTheSessionsEndLeavesTheWindowAndBeforeTheStop) {
    recordingMeeting();
    quitting->requestQuit();
    loop.runUntilIdle();
    answer(0);
    settleUntilTerminated();
    EXPECT_EQ(leftWindow, 0);

    makeCoordinator(model.get());
    quitting->sessionEnding();
    quitting->requestQuit();
    EXPECT_EQ(leftWindow, 0);

    makeCoordinator(model.get());
    terminated = 0;
    recordingMeeting();
    quitting->setUpdates({.decide = [] { return QuitCoordinator::UpdateAnswer::refuse; }});
    quitting->sessionEnding();
    quitting->requestQuit();
    EXPECT_EQ(leftWindow, 0);

    quitting->setUpdates({});
    quitting->requestQuit();
    EXPECT_EQ(leftWindow, 1);
    EXPECT_TRUE(recordingWhenLeft);
    settleUntilTerminated();
    EXPECT_EQ(leftWindow, 1);
    EXPECT_EQ(endedAtOnce, 1);
}

// The process is ended without its teardown only once the stopped recording is on disk.
TEST_F(QuitCoordinatorTest, TheSessionsEndEndsAtOnceWithTheRecordingOnDisk) {
    const UUID id = recordingMeeting();
    std::string onDisk;
    endingAtOnce = [&] { onDisk = meetingFile(id); };
    quitting->sessionEnding();
    quitting->requestQuit();
    settleUntilTerminated();
    ASSERT_EQ(endedAtOnce, 1);
    ASSERT_FALSE(meeting(id).audio.empty());
    for (const AudioArtifact& audio : meeting(id).audio) {
        EXPECT_NE(onDisk.find(audio.relativePath), std::string::npos) << audio.relativePath;
    }
}

TEST_F(QuitCoordinatorTest, TheSessionsEndDoesNotWaitForAQuestionAlreadyUp) {
    recordingMeeting();
    quitting->requestQuit();
    loop.runUntilIdle();
    ASSERT_TRUE(question());
    quitting->sessionEnding();
    quitting->requestQuit();
    settleUntilTerminated();
    EXPECT_FALSE(model->activeID.get());
    EXPECT_EQ(endedAtOnce, 1);
}

TEST_F(QuitCoordinatorTest, ProcessingAfterAStopEndsAtOnce) {
    recordingMeeting();
    // The quit comes while the stopped recording is transcribed.
    ai.onTranscribe = [this] {
        if (terminated == 0) quitting->requestQuit();
    };
    run(model->stop(RecordingStopIntent::keep, true));
    ASSERT_FALSE(ai.transcriptions.empty());
    EXPECT_EQ(terminated, 1);
    EXPECT_FALSE(question());
    EXPECT_TRUE(events("quit.stoppingRecording").empty());
}

TEST_F(QuitCoordinatorTest, TheAudioCheckAloneAsksAboutTheCheck) {
    model->diagnosticRunning.set(true);
    quitting->requestQuit();
    loop.runUntilIdle();
    ASSERT_TRUE(question());
    EXPECT_EQ(question()->prompt().title, "Stop the audio check and quit?");
}

TEST_F(QuitCoordinatorTest, AStopThatDoesNotFinishInEightSecondsQuitsAllTheSame) {
    // A recording that never finishes starting keeps the model's quit waiting.
    const UUID stuck = newMeeting();
    model->startingID.set(stuck);
    quitting->sessionEnding();
    quitting->requestQuit();
    loop.runUntilIdle();
    loop.advance(QuitCoordinator::stopLimit - 0.1);
    EXPECT_EQ(terminated, 0);
    loop.advance(0.2);
    // The teardown, not an immediate end: a stop that ran out of time may still be writing.
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(endedAtOnce, 0);
    EXPECT_EQ(events("quit.stopTimedOut").size(), 1u);
    model->startingID.set(std::nullopt);
}

// At the session's end the stop fits in what logind waits for the app, less a margin for the
// saves after it; a quit the person confirmed keeps its 8 s.
TEST_F(QuitCoordinatorTest, AtTheSessionsEndTheStopFitsInLogindsWait) {
    struct Case {
        std::optional<double> logindWaits;
        bool sessionEnding;
        double allowed;
    };
    for (const Case& c : {Case{5, true, 4}, Case{2, true, 1}, Case{0.5, true, 0.5}, Case{90, true, 8},
                          Case{std::nullopt, true, 8}, Case{2, false, 8}}) {
        EXPECT_EQ(QuitCoordinator::stopLimitFor(c.sessionEnding, c.logindWaits), c.allowed);
    }
    // A recording that never finishes starting keeps the model's quit waiting past logind's 2 s.
    sessionLimit = 2;
    const UUID stuck = newMeeting();
    model->startingID.set(stuck);
    quitting->sessionEnding();
    quitting->requestQuit();
    loop.runUntilIdle();
    loop.advance(0.9);
    EXPECT_EQ(terminated, 0);
    loop.advance(0.2);
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(events("quit.stopTimedOut").size(), 1u);
    model->startingID.set(std::nullopt);
}

// The update wrapper's answer comes first: a refusal keeps the app running; a cancelled staged
// update goes before the app ends (or, while recording, before the recording is stopped); an
// idle quit puts the waiting update in place and ends once that is done.
TEST_F(QuitCoordinatorTest, TheUpdateWrappersAnswerDecidesFirst) {
    using Answer = QuitCoordinator::UpdateAnswer;
    struct Case {
        const char* name;
        Answer answer;
        bool recording;
        int terminated;
        int cancelled;
        int installed;
    };
    const Case cases[] = {
        {"refused", Answer::refuse, false, 0, 0, 0},
        {"refused while recording", Answer::refuse, true, 0, 0, 0},
        {"cancel while idle", Answer::cancelStagedInstall, false, 1, 1, 0},
        {"cancel while recording", Answer::cancelStagedInstall, true, 1, 1, 0},
        {"proceed while idle", Answer::proceed, false, 1, 0, 1},
        {"proceed while recording", Answer::proceed, true, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeCoordinator(model.get());
        terminated = 0;
        int cancelled = 0;
        int installed = 0;
        // The installation ends only when the test says so: the app must wait for it.
        Completion<bool> installDone;
        quitting->setUpdates(QuitCoordinator::Updates{
            .decide = [&] { return c.answer; },
            .cancelStagedInstall = [&] { ++cancelled; },
            .installAtQuit = [&]() -> Task<void> {
                ++installed;
                (void)co_await installDone;
            }});
        std::optional<UUID> id;
        if (c.recording) id = recordingMeeting();
        quitting->requestQuit();
        loop.runUntilIdle();
        if (question()) {
            // Nothing is cancelled before the person agrees to stop.
            EXPECT_EQ(cancelled, 0);
            answer(0);
        }
        if (installed > 0) {
            EXPECT_EQ(terminated, 0);
            installDone.complete(true);
        }
        if (c.terminated > 0) settleUntilTerminated();
        loop.runUntilIdle();
        EXPECT_EQ(terminated, c.terminated);
        EXPECT_EQ(cancelled, c.cancelled);
        EXPECT_EQ(installed, c.installed);
        if (id) {
            EXPECT_EQ(model->activeID.get().has_value(), c.terminated == 0);
            if (model->activeID.get()) run(model->stop(RecordingStopIntent::keep, false));
        }
    }
}

}  // namespace
}  // namespace nolt::test
