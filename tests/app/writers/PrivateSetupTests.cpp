// The private AI setup: the steps planned for each plan and writer, and the runner over
// scripted actions whose results the test hands over when it likes, on virtual time.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/writers/PrivateAISetupRunner.h"
#include "app/writers/PrivateSetupPlanner.h"
#include "core/async/Completion.h"
#include "core/async/ManualLoop.h"

namespace nolt::test {
namespace {

using Case = PrivateSetupStep::Kind::Case;
using StepState = PrivateSetupStep::State;
using Phase = PrivateAISetupRunner::Phase;
using Done = PrivateSetupActions::Done;

// The model is v3 for Whisper and auto for any other provider, and later checks compare against
// exactly these choices. The name stays "Whisper v3" whichever provider is passed, but the
// expected titles show it only where Whisper transcribes.
LocalAIPlan plan(AIProvider transcription, double downloadGB = 0, bool liveCaptions = false) {
    LocalAIPlan plan;
    plan.transcription = ModelChoice(transcription, transcription == AIProvider::whisper ? "v3" : "auto");
    plan.transcriptionName = "Whisper v3";
    plan.transcriptionDownloadGB = downloadGB;
    plan.liveCaptions = liveCaptions;
    return plan;
}

// The tag is what identifies an Ollama model: the expected titles and the recorded calls use it,
// not the display name. The size of 4.3 reads as "4 GB" in a title and stays 4.3 in the step's
// kind.
LocalWriterOption ollama(std::string tag, bool installed = false) {
    LocalWriterOption option;
    option.kind = {LocalWriterOption::Kind::Case::ollama, std::move(tag)};
    option.displayName = "Gemma via Ollama";
    option.downloadGB = 4.3;
    option.alreadyInstalled = installed;
    return option;
}

// The id is gemma-e2b whatever name is passed, so a built-in download is recorded as "download
// gemma-e2b". A missing resume fraction and a fraction of 0.0 are different cases: the first gives
// a "Download" title, the second "Finish downloading" with 0% done.
LocalWriterOption builtIn(std::string name, double downloadGB, bool installed = false,
                          std::optional<double> resume = std::nullopt) {
    LocalWriterOption option;
    option.kind = {LocalWriterOption::Kind::Case::embedded, "gemma-e2b"};
    option.displayName = std::move(name);
    option.downloadGB = downloadGB;
    option.alreadyInstalled = installed;
    option.resumeFraction = resume;
    return option;
}

std::vector<std::string> titles(const std::vector<PrivateSetupStep>& steps) {
    std::vector<std::string> result;
    for (const auto& step : steps) result.push_back(step.title);
    return result;
}

std::vector<std::string> ids(const std::vector<PrivateSetupStep>& steps) {
    std::vector<std::string> result;
    for (const auto& step : steps) result.emplace_back(step.id());
    return result;
}

TEST(PrivateSetupPlanner, StepsFollowThePlanAndTheWriter) {
    const struct {
        // A download size of zero turns the Whisper step from "Download" into "Load". Live
        // captions add a system speech step after Whisper, but with the system analyzer as the
        // transcriber one step covers both uses. On-device transcription needs no step, so without
        // a writer the list is empty.
        LocalAIPlan plan;
        // An Ollama writer gets a check of its runtime before the model step, and a built-in one
        // does not. Both end with the test note. A model that is installed counts as downloaded
        // even when a resume fraction is set, as in the "A(b)" case with 0.5.
        std::optional<LocalWriterOption> writer;
        // Sizes below one gigabyte keep one decimal (0.6, and 0.04 as 0.0), larger ones are
        // rounded to whole numbers (2.5 as 3, 4.3 as 4). The resume percentage is cut, not
        // rounded: 0.426 reads 42%. Brackets at the end of a built-in name are dropped, several in
        // a row too, so "A (b) (c)" becomes "A", while "A (b) c" stays whole because its brackets
        // are not last.
        std::vector<std::string> titles;
    } cases[] = {
        {plan(AIProvider::whisper, 0.6), std::nullopt, {"Download Whisper v3 for transcription (0.6 GB)"}},
        {plan(AIProvider::whisper, 0, true),
         std::nullopt,
         {"Load Whisper v3 for transcription", "Get the system speech model for live captions"}},
        {plan(AIProvider::systemSpeechAnalyzer, 0, true), std::nullopt, {"Get the system speech model"}},
        {plan(AIProvider::onDevice), std::nullopt, {}},
        {plan(AIProvider::onDevice),
         ollama("gemma4:e2b-it-qat"),
         {"Check that Ollama is running", "Download gemma4:e2b-it-qat for notes (4 GB)",
          "Write a short test note on this computer"}},
        {plan(AIProvider::onDevice),
         ollama("gemma4:e2b-it-qat", true),
         {"Check that Ollama is running", "Use gemma4:e2b-it-qat, already downloaded",
          "Write a short test note on this computer"}},
        {plan(AIProvider::onDevice),
         builtIn("Gemma 4 E2B (Q4, fast)", 2.5),
         {"Download Gemma 4 E2B for notes (3 GB)", "Write a short test note on this computer"}},
        {plan(AIProvider::onDevice),
         builtIn("A (b) (c)", 0.04, false, 0.426),
         {"Finish downloading A for notes (42% done)", "Write a short test note on this computer"}},
        {plan(AIProvider::onDevice),
         builtIn("A (b) c", 1, false, 0.0),
         {"Finish downloading A (b) c for notes (0% done)", "Write a short test note on this computer"}},
        {plan(AIProvider::onDevice),
         builtIn("A(b)", 1, true, 0.5),
         {"Use A, already downloaded", "Write a short test note on this computer"}},
        {plan(AIProvider::onDevice),
         builtIn("Small", 0.04),
         {"Download Small for notes (0.0 GB)", "Write a short test note on this computer"}},
    };
    for (const auto& c : cases) {
        const auto steps = PrivateSetupPlanner::steps(c.plan, c.writer);
        EXPECT_EQ(titles(steps), c.titles);
        for (const auto& step : steps) EXPECT_EQ(step.state, StepState::pending());
    }

    // Whisper with live captions and an Ollama writer not yet installed gives the longest list.
    // The runner tests address steps by their position in this order, so a change of order moves
    // their indexes as well.
    const auto full = PrivateSetupPlanner::steps(plan(AIProvider::whisper, 0.6, true), ollama("qwen3:4b"));
    EXPECT_EQ(ids(full),
              (std::vector<std::string>{"transcription", "appleSpeech", "writerRuntime", "writerModel", "verify"}));
    EXPECT_EQ(full[0].kind.choice, ModelChoice(AIProvider::whisper, "v3"));
    EXPECT_EQ(full[3].kind, (PrivateSetupStep::Kind{Case::writerModel, {}, "qwen3:4b", 4.3}));
    // The test note must go to the writer just set up, so the verify step carries a choice built
    // from the option: the Ollama tag, or for a built-in writer its id gemma-e2b and not its
    // display name "B".
    EXPECT_EQ(full[4].kind.choice, ModelChoice(AIProvider::ollama, "qwen3:4b"));
    EXPECT_EQ(PrivateSetupPlanner::steps(plan(AIProvider::onDevice), builtIn("B", 1)).back().kind.choice,
              ModelChoice(AIProvider::embeddedLlama, "gemma-e2b"));
}

// Actions whose every call waits until the test settles it.
class ScriptedActions final : public PrivateSetupActions {
public:
    // The test completes the copy of the result kept here while the coroutine awaits its own,
    // which relies on copies of a Completion sharing one outcome. A call that was given no
    // progress or fraction callback holds an empty one, so a test may invoke only the callback
    // that its call received.
    struct Call {
        std::string name;
        Completion<Done> result;
        Progress progress;
        FractionProgress fraction;
    };

    Task<Done> prepareTranscription(ModelChoice choice) override { return wait("transcription " + choice.model); }
    Task<Done> prepareSystemSpeechAnalyzer(FractionProgress progress) override {
        return wait("appleSpeech", {}, std::move(progress));
    }
    // The status call is listed among the calls so that its order shows, but it waits on
    // statusAnswers. Nothing awaits the result in its calls entry, so a test must use answerStatus
    // here; settle on that index would not move the run on.
    Task<LocalRuntimeStatus> writerRuntimeStatus() override {
        calls.push_back({"status", {}, {}, {}});
        Completion<LocalRuntimeStatus> answer;
        statusAnswers.push_back(answer);
        LocalRuntimeStatus status = co_await answer;
        co_return status;
    }
    Task<Done> downloadWriter(std::string tag, Progress progress) override {
        return wait("pull " + tag, std::move(progress));
    }
    Task<Done> downloadEmbedded(std::string id, Progress progress) override {
        return wait("download " + id, std::move(progress));
    }
    Task<Done> verifyWriter(ModelChoice choice) override { return wait("verify " + choice.model); }

    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& call : calls) result.push_back(call.name);
        return result;
    }

    // Entries are only added, so a retried step appears as a further call with a new index, and an
    // old call can still be reported to or settled after its pass has ended.
    std::vector<Call> calls;
    std::vector<Completion<LocalRuntimeStatus>> statusAnswers;

private:
    // The parameters are taken by value so that they live in the coroutine's frame. The callers
    // build the name as a temporary and return the task without awaiting it, so a reference could
    // outlive the string.
    Task<Done> wait(std::string name, Progress progress = {}, FractionProgress fraction = {}) {
        Completion<Done> result;
        calls.push_back({std::move(name), result, std::move(progress), std::move(fraction)});
        Done done = co_await result;
        co_return done;
    }
};

class PrivateSetupRunnerTest : public ::testing::Test {
protected:
    // Each notification is kept, so the size of ready tells how often the owner was told, not just
    // that it was.
    PrivateSetupRunnerTest() {
        runner.onReady = [this](const ModelChoice& transcription, const std::optional<ModelChoice>& writer) {
            ready.push_back({transcription, writer});
        };
    }

    // The index counts calls, not steps; the two drift apart once a step is skipped or tried
    // again. The default result is success. Running the loop until idle lets the runner take the
    // result and start its next step before the test looks.
    void settle(std::size_t call, Done result = {}) {
        actions.calls.at(call).result.complete(std::move(result));
        loop.runUntilIdle();
    }
    // The newest question is the one answered, since the earlier ones were settled before the
    // runner asked again.
    void answerStatus(LocalRuntimeStatus status) {
        actions.statusAnswers.back().complete(std::move(status));
        loop.runUntilIdle();
    }
    StepState state(std::size_t index) const { return runner.steps.get().at(index).state; }

    ManualLoop loop;
    ScriptedActions actions;
    // The runner is built from the loop and the actions, so it is declared after both and
    // destroyed before them.
    PrivateAISetupRunner runner{loop, actions};
    std::vector<std::pair<ModelChoice, std::optional<ModelChoice>>> ready;
};

TEST_F(PrivateSetupRunnerTest, APlanWithoutStepsRunsNothing) {
    runner.start(plan(AIProvider::onDevice), std::nullopt);
    loop.runUntilIdle();
    EXPECT_TRUE(runner.steps.get().empty());
    // With nothing to do the phase keeps its initial value instead of becoming ready, and the
    // owner is not told.
    EXPECT_EQ(runner.phase.get(), Phase{});
    EXPECT_TRUE(actions.calls.empty());
    EXPECT_TRUE(ready.empty());
}

// The steps here are transcription, runtime check, model and test note, at 0 to 3. The three
// status questions all belong to step 1, so the test note ends up as call 4.
TEST_F(PrivateSetupRunnerTest, OllamaNotInstalledStopsTheRunUntilResumed) {
    runner.start(plan(AIProvider::whisper, 0.6), ollama("gemma4:e2b-it-qat"));
    loop.runUntilIdle();
    EXPECT_EQ(runner.phase.get().kind, Phase::Case::running);
    EXPECT_EQ(state(0), StepState::running("Preparing\u2026 the first download can take a few minutes."));
    settle(0);
    EXPECT_EQ(state(0), StepState::done("Ready"));
    EXPECT_EQ(state(1), StepState::running("Looking for Ollama\u2026"));
    answerStatus(LocalRuntimeStatus::of(LocalRuntimeStatus::Kind::notInstalled));
    const std::string install = "Install Ollama, open it, then choose Continue setup.";
    EXPECT_EQ(state(1), StepState::needsAction(install));
    // The phase repeats the step's instruction, so the text can be shown without searching the
    // steps for the one that stopped.
    EXPECT_EQ(runner.phase.get(), (Phase{Phase::Case::needsAction, install}));
    EXPECT_EQ(state(2), StepState::pending());

    // Started but not answering, then running with the model already there.
    runner.resume();
    // Resuming goes back to the step that stopped. Transcription is done and is not prepared
    // again, which is why its call appears once in the list below.
    loop.runUntilIdle();
    EXPECT_EQ(state(1), StepState::running("Looking for Ollama\u2026"));
    answerStatus(LocalRuntimeStatus::of(LocalRuntimeStatus::Kind::notRunning));
    EXPECT_EQ(runner.phase.get().text, "Open Ollama, then choose Continue setup.");
    runner.resume();
    loop.runUntilIdle();
    // The first name differs only in case and is not the wanted model; the second matches exactly.
    // The model step then ends without a pull, although the option said the model was not
    // installed, because the runtime's answer decides.
    answerStatus(LocalRuntimeStatus::running({"Gemma4:e2b-it-qat", "gemma4:e2b-it-qat"}));
    EXPECT_EQ(state(1), StepState::done("Running"));
    EXPECT_EQ(state(2), StepState::done("Already downloaded"));
    EXPECT_EQ(state(3), StepState::running("Writing a short test note\u2026"));
    settle(actions.calls.size() - 1);
    EXPECT_EQ(runner.phase.get().kind, Phase::Case::ready);
    EXPECT_EQ(actions.names(),
              (std::vector<std::string>{"transcription v3", "status", "status", "status", "verify gemma4:e2b-it-qat"}));
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0].first, ModelChoice(AIProvider::whisper, "v3"));
    EXPECT_EQ(ready[0].second, ModelChoice(AIProvider::ollama, "gemma4:e2b-it-qat"));

    // Ready again runs nothing and tells the owner again.
    runner.resume();
    loop.runUntilIdle();
    EXPECT_EQ(actions.calls.size(), 5u);
    EXPECT_EQ(ready.size(), 2u);
}

TEST_F(PrivateSetupRunnerTest, ProgressReadsAsTheStepsSay) {
    runner.start(plan(AIProvider::whisper, 0, true), ollama("qwen3:4b"));
    // Each of the five steps makes one call in this run, so until the retry the call indexes equal
    // the step indexes.
    loop.runUntilIdle();
    settle(0);
    // A fraction of 0.999 reads 99%, because the percentage is cut and so does not show 100 before
    // the end. A report without a fraction goes back to the checking text, the same one shown
    // before the first report.
    const struct {
        std::optional<double> fraction;
        std::string text;
    } analyzerTexts[] = {{0.999, "Downloading the system speech model\u2026 99%"},
                         {std::nullopt, "Checking the system speech model\u2026"}};
    EXPECT_EQ(state(1), StepState::running("Checking the system speech model\u2026"));
    for (const auto& each : analyzerTexts) {
        actions.calls[1].fraction(each.fraction);
        loop.runUntilIdle();
        EXPECT_EQ(state(1), StepState::running(each.text, each.fraction));
    }
    settle(1);
    // QWEN3:4b does not count as qwen3:4b, so the download starts. Model names are compared with
    // their case.
    answerStatus(LocalRuntimeStatus::running({"QWEN3:4b"}));
    EXPECT_EQ(state(3), StepState::running("Starting download\u2026"));
    // Known statuses are put into plain words, and the layer name after "pulling" is left out. An
    // unknown status is shown with its first letter made a capital, and an empty one stays empty.
    // The state keeps the fraction as reported, beside the text with its percentage.
    const struct {
        std::string status;
        std::optional<double> fraction;
        std::string text;
    } pulls[] = {
        {"pulling 1a2b3c", 0.5, "Downloading\u2026 50%"},
        {"pulling 1a2b3c", std::nullopt, "Downloading\u2026"},
        {"verifying sha256 digest", std::nullopt, "Checking the download\u2026"},
        {"writing manifest", std::nullopt, "Saving\u2026"},
        {"success", 1.0, "Downloaded 100%"},
        {"removing unused layers", std::nullopt, "Removing unused layers"},
        {"", std::nullopt, ""},
    };
    for (const auto& each : pulls) {
        actions.calls[3].progress(each.status, each.fraction);
        loop.runUntilIdle();
        EXPECT_EQ(state(3), StepState::running(each.text, each.fraction));
    }
    settle(3, std::unexpected(AIError::providerMessage("Ollama: disk full")));
    EXPECT_EQ(state(3), StepState::failed("Ollama: disk full"));
    EXPECT_EQ(runner.phase.get(), (Phase{Phase::Case::failed, "Ollama: disk full"}));
    // A late report of the ended step changes nothing.
    actions.calls[3].progress("pulling 1a2b3c", 0.7);
    loop.runUntilIdle();
    EXPECT_EQ(state(3), StepState::failed("Ollama: disk full"));
    EXPECT_EQ(state(4), StepState::pending());

    // Trying again runs only what is left, from the failed step on.
    runner.resume();
    loop.runUntilIdle();
    // The retry is a new pull, call 4. The three steps before it are done and make no further
    // calls.
    EXPECT_EQ(actions.names().back(), "pull qwen3:4b");
    EXPECT_EQ(actions.calls.size(), 5u);
}

TEST_F(PrivateSetupRunnerTest, BuiltInProgressAndAFailedTestNote) {
    runner.start(plan(AIProvider::onDevice), builtIn("Gemma 4 E2B (fast)", 2.5));
    loop.runUntilIdle();
    // A built-in download sends text that is ready to show, so the runner keeps it and adds the
    // percentage, cut from 25.7 to 25.
    actions.calls[0].progress("Downloading\u2026 1.2 GB of 4.5 GB", 0.257);
    loop.runUntilIdle();
    EXPECT_EQ(state(0), StepState::running("Downloading\u2026 1.2 GB of 4.5 GB (25%)", 0.257));
    settle(0);
    EXPECT_EQ(state(0), StepState::done("Downloaded and checked"));
    // A failed test note leaves the finished download alone. Resuming repeats only the verify
    // call, so the names hold one download and two verifications.
    settle(1, std::unexpected(AIError::providerMessage("The note writer stopped.")));
    EXPECT_EQ(state(1), StepState::failed("The note writer stopped."));
    runner.resume();
    loop.runUntilIdle();
    EXPECT_EQ(actions.names(),
              (std::vector<std::string>{"download gemma-e2b", "verify gemma-e2b", "verify gemma-e2b"}));
    settle(2);
    // Only the pass that succeeded told the owner. The on-device transcription choice is handed
    // over even though it had no step of its own.
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0].first, ModelChoice(AIProvider::onDevice, "auto"));
}

TEST_F(PrivateSetupRunnerTest, AResetOrANewStartLeavesTheOldPassWithoutEffect) {
    runner.start(plan(AIProvider::onDevice), builtIn("Gemma", 2.5));
    loop.runUntilIdle();
    runner.resume();  // a pass runs: no second one
    loop.runUntilIdle();
    EXPECT_EQ(actions.calls.size(), 1u);

    // The reset takes effect at once; the checks that follow come before the loop runs again.
    runner.reset();
    EXPECT_TRUE(runner.steps.get().empty());
    EXPECT_EQ(runner.phase.get(), Phase{});
    // The action of the old pass is still waiting and can report and finish. Neither may bring
    // back a step or change the phase.
    actions.calls[0].progress("Downloading\u2026", 0.5);
    settle(0);
    EXPECT_TRUE(runner.steps.get().empty());
    EXPECT_EQ(runner.phase.get(), Phase{});

    // A new start during a pass: the old pass's result is dropped, the new plan runs from its start.
    runner.start(plan(AIProvider::whisper), builtIn("Gemma", 2.5));
    loop.runUntilIdle();
    runner.start(plan(AIProvider::whisper), ollama("qwen3:4b"));
    loop.runUntilIdle();
    // Call 1 belongs to the replaced pass and call 2 to the current one. They have the same name,
    // so the index matters here. If the old failure got through, the phase would be failed and the
    // first step would no longer be running.
    settle(1, std::unexpected(AIError::providerMessage("Old failure.")));
    EXPECT_EQ(runner.phase.get().kind, Phase::Case::running);
    EXPECT_EQ(state(0), StepState::running("Preparing\u2026 the first download can take a few minutes."));
    EXPECT_EQ(actions.names(),
              (std::vector<std::string>{"download gemma-e2b", "transcription v3", "transcription v3"}));
    EXPECT_TRUE(ready.empty());
}

}  // namespace
}  // namespace nolt::test
