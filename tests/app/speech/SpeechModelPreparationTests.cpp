// Preparing the on-device speech models: which requests start, how progress reports from the
// transcriber's thread are shown, and how each preparation ends.
#include "app/speech/SpeechModelPreparation.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/async/Awaitables.h"
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "support/app/FakeMeetingWork.h"
#include "support/app/FakeSpeechModelLoader.h"

namespace nolt::test {
namespace {

using Step = WhisperPreparationStep;
using State = WhisperPreparationState;

Step downloading(double fraction) { return {Step::Downloading{fraction}}; }
const Step preparingHere{Step::PreparingForThisComputer{}};

// Drives preparations on a loop with virtual time, so a test decides when each one ends. Reports
// come in from a real second thread, as they would from the transcriber.
class SpeechModelPreparationTest : public ::testing::Test {
protected:
    // Returns once the task has nothing left to do at the current virtual time. A preparation that
    // started is then still waiting for its 5 s, and a refused one is already over.
    void start(Task<void> task) {
        scope.spawn(std::move(task));
        loop.runUntilIdle();
    }
    // A report from the transcriber's own thread.
    void reportFromAnotherThread(Step step) {
        // The join ends the report before the loop runs, so its effect can be checked as soon as
        // this method returns.
        std::thread([&] { transcriber.report(step); }).join();
        loop.runUntilIdle();
    }

    // The loop is declared first because the models and the scope refer to it. Members are
    // destroyed in reverse order, so the scope goes first and the loop outlives everything that
    // uses it.
    ManualLoop loop;
    // Each preparation takes 5 s of virtual time and keeps its progress handler.
    FakeSpeechModelLoader transcriber{5};
    FakeMeetingWork meetingWork;
    SpeechModelPreparation models{{.loop = loop, .transcriber = transcriber, .meetingWork = meetingWork}};
    TaskScope scope{loop};
};

TEST_F(SpeechModelPreparationTest, OnlyTheExactVersionTextsPrepareAModel) {
    start(models.prepareWhisper("V3"));
    // The capital V is enough to refuse the request: the state stays as it was at the start, with
    // no failure shown.
    EXPECT_EQ(models.whisperPreparation.get(), State{});
    start(models.prepareWhisper("v3"));
    EXPECT_EQ(models.whisperPreparation.get(), State::preparing("v3"));
    loop.advance(5);
    EXPECT_EQ(models.whisperPreparation.get(), State::ready("v3"));
    EXPECT_EQ(transcriber.versions, std::vector<std::string>{"v3"});
}

TEST_F(SpeechModelPreparationTest, ProgressNeverFallsBackAndALateReportChangesNothing) {
    start(models.prepareWhisper("v2"));
    reportFromAnotherThread(downloading(0.6));
    reportFromAnotherThread(downloading(0.4));
    // The later 0.4 is dropped because it is below the 0.6 already shown.
    EXPECT_EQ(models.whisperPreparationStep.get(), downloading(0.6));
    reportFromAnotherThread(preparingHere);
    reportFromAnotherThread(downloading(0.1));
    // The lower share is accepted here because the step before it was not a download. Shares are
    // compared only with a download that is being shown, so a new download can start from a low
    // value.
    EXPECT_EQ(models.whisperPreparationStep.get(), downloading(0.1));
    // A request for the other version while one runs is ignored.
    start(models.prepareWhisper("v3"));
    loop.advance(5);
    EXPECT_EQ(models.whisperPreparation.get(), State::ready("v2"));
    EXPECT_FALSE(models.whisperPreparationStep.get());
    // The loader still holds the progress handler of the finished preparation, so this report does
    // arrive. It must not bring a progress step back next to the ready state.
    reportFromAnotherThread(downloading(0.9));
    EXPECT_FALSE(models.whisperPreparationStep.get());
    start(models.prepareWhisper("v3"));
    // Two entries for three requests: the "v3" asked for while "v2" ran never reached the loader,
    // and was not queued for later either.
    EXPECT_EQ(transcriber.versions, (std::vector<std::string>{"v2", "v3"}));
}

TEST_F(SpeechModelPreparationTest, AFailedPreparationCanBeFollowedByASuccessfulOne) {
    // The fake ends a preparation with this outcome, and its message must reach the state word for
    // word.
    transcriber.outcome =
        std::unexpected(AIError::providerMessage("Could not prepare the local whisper.cpp model: offline."));
    start(models.prepareWhisper("v2"));
    reportFromAnotherThread(downloading(0.3));
    loop.advance(5);
    EXPECT_EQ(models.whisperPreparation.get(),
              State::failed("v2", "Could not prepare the local whisper.cpp model: offline."));
    // The step is cleared on failure as well, so the 0.3 of this attempt does not linger beside
    // the error.
    EXPECT_FALSE(models.whisperPreparationStep.get());
    // A default outcome holds no error, so the next preparation succeeds.
    transcriber.outcome = {};
    start(models.prepareWhisper("v2"));
    loop.advance(5);
    EXPECT_EQ(models.whisperPreparation.get(), State::ready("v2"));
    EXPECT_FALSE(models.whisperPreparationStep.get());
}

// A running meeting refuses a model version without a word: the loader is not called and no
// failure is shown. The helper starts all the same.
TEST_F(SpeechModelPreparationTest, MeetingWorkStopsAModelVersionButNotTheSpellingHelper) {
    meetingWork.runs = true;
    start(models.prepareWhisper("v2"));
    EXPECT_TRUE(transcriber.versions.empty());
    EXPECT_EQ(models.whisperPreparation.get(), State{});

    start(models.prepareSpellingHelper("v2"));
    EXPECT_EQ(transcriber.helperVersions, std::vector<std::string>{"v2"});
    EXPECT_EQ(models.spellingHelperPreparation.get(), SpellingHelperPreparationState::preparing());
    reportFromAnotherThread(downloading(0.5));
    reportFromAnotherThread(downloading(0.2));
    // The helper keeps its step inside its own state, not in a separate value as the model does,
    // but follows the same rule: 0.2 after 0.5 is dropped.
    EXPECT_EQ(models.spellingHelperPreparation.get(), SpellingHelperPreparationState::preparing(downloading(0.5)));
    loop.advance(5);
    EXPECT_EQ(models.spellingHelperPreparation.get(), SpellingHelperPreparationState::ready());

    transcriber.outcome =
        std::unexpected(AIError::providerMessage("Could not prepare whisper.cpp's spelling helper: offline."));
    // A finished helper can be prepared again for another version, and a failure then replaces the
    // ready state.
    start(models.prepareSpellingHelper("v3"));
    loop.advance(5);
    EXPECT_EQ(models.spellingHelperPreparation.get(),
              SpellingHelperPreparationState::failed("Could not prepare whisper.cpp's spelling helper: offline."));
}

}  // namespace
}  // namespace nolt::test
