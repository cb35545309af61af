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
                                      .terminate = [this] { ++terminated; }},
            withModel);
    }
    UUID recording() {
        const UUID id = newMeeting();
        startRecording(id);
        sources.made.at("screen")->deliver(Source::microphone, 0.0, 4800, 0.1f);
        loop.runUntilIdle();
        return id;
    }
    // Runs what is ready and what worker threads finish, until the app was told to end.
    void settleUntilTerminated() { settle([&] { return terminated > 0; }); }

    std::unique_ptr<QuitCoordinator> quitting;
    int raised = 0;
    int terminated = 0;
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
    const UUID id = recording();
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
    const UUID id = recording();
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
    const UUID id = recording();
    quitting->sessionEnding();
    quitting->requestQuit();
    settleUntilTerminated();
    EXPECT_FALSE(question());
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(meeting(id).state, Meeting::State::ready);
    ASSERT_EQ(events("quit.stoppingRecording").size(), 1u);
    EXPECT_NE(events("quit.stoppingRecording")[0].find("\"reason\":\"sessionEnding\""), std::string::npos);
}

TEST_F(QuitCoordinatorTest, TheSessionsEndDoesNotWaitForAQuestionAlreadyUp) {
    recording();
    quitting->requestQuit();
    loop.runUntilIdle();
    ASSERT_TRUE(question());
    quitting->sessionEnding();
    quitting->requestQuit();
    settleUntilTerminated();
    EXPECT_FALSE(model->activeID.get());
    EXPECT_EQ(terminated, 1);
}

TEST_F(QuitCoordinatorTest, ProcessingAfterAStopEndsAtOnce) {
    recording();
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
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(events("quit.stopTimedOut").size(), 1u);
    model->startingID.set(std::nullopt);
}

}  // namespace
}  // namespace nolt::test
