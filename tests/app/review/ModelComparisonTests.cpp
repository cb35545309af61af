// Model comparison: two runs on the same meeting, each stored as a result with its tokens,
// cost and time, the failures, and rating or adopting a result from the model.
#include "app/review/ModelComparison.h"
#include "app/review/ComparisonSheet.h"

#include <optional>

#include "app/pipeline/AppModelFixture.h"
#include "app/pipeline/NoteWriterPrompt.h"
#include "app/pipeline/NotesGroundingReview.h"
#include "core/model/MeetingCalendarLink.h"
#include "core/speakers/SpeakerTranscript.h"
#include "support/app/FakeBudgetCheck.h"

namespace nolt::test {
namespace {

// A comparison sends one meeting to the writing model and then to the comparison model, passes
// each answer through the notes review, and appends it to the meeting's `benchmarks` before going
// on. The meeting's own notes stay as they are until a result is adopted. `busyID` marks the
// meeting while the models write and must be empty after every ending, which `compare()` checks
// each time. The last case drives the same steps through the sheet.
class ModelComparisonTest : public AppModelFixture {
protected:
    void SetUp() override {
        AppModelFixture::SetUp();
        comparison.emplace(ModelComparison::Services{.loop = loop, .store = *store, .ai = ai, .model = *model});
        // Only the comparison model gets a price here. The writing model keeps its default, so one
        // run yields a result with a cost and one without.
        settings([](AppSettings& s) {
            s.device.comparison = ModelChoice(AIProvider::openAI, "gpt-5");
            s.device.comparisonPrice = PriceProfile{.inputPerMillion = 2, .outputPerMillion = 8};
        });
        id = newMeeting();
        change(id, [](Meeting& m) { m.roughNotes = "Ship on Monday"; });
        // The review adds a visible mark, so a stored text shows whether it went through the
        // review or came straight from the writer.
        model->notesReview.set(review);
    }
    void compare() {
        run(comparison->compare(id));
        EXPECT_FALSE(model->busyID.get());
    }

    // Marks the notes it saw.
    struct MarkingReview final : NotesGroundingReview {
        std::string review(std::string notes, const std::string&, const std::string&) override {
            return notes + " (reviewed)";
        }
    } review;
    std::optional<ModelComparison> comparison;
    UUID id;
};

TEST_F(ModelComparisonTest, BothModelsWriteAndEachResultIsStoredInOrder) {
    std::vector<std::optional<UUID>> busyWhileWriting;
    // `busyID` is already empty again when `compare()` returns, so it is sampled during each
    // writing. Two entries with this meeting's id show it stayed set for both runs.
    ai.onWrite = [&] { busyWhileWriting.push_back(model->busyID.get()); };
    // Answers are used in order: the first goes to the writing model and the second to the
    // comparison model.
    ai.writingAnswers = {AIResult{.text = "First", .inputTokens = 100, .outputTokens = 20},
                         AIResult{.text = "Second", .inputTokens = 1'000'000, .outputTokens = 500'000}};
    compare();
    const AppSettings& current = store->settings().get();
    ASSERT_EQ(ai.writings.size(), 2u);
    EXPECT_EQ(ai.writings[0].choice, current.device.writing);
    EXPECT_EQ(ai.writings[1].choice, current.device.comparison);
    EXPECT_EQ(busyWhileWriting, (std::vector<std::optional<UUID>>{id, id}));
    EXPECT_EQ(ai.writings[1].instructions, NoteWriterPrompt::instructions(meeting(id)));

    const std::vector<BenchmarkResult>& results = meeting(id).benchmarks;
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].choice, current.device.writing);
    EXPECT_EQ(results[0].notes, "First (reviewed)");
    // The built-in writer costs nothing; the cloud model by its price.
    EXPECT_FALSE(results[0].estimatedCost);
    // 1,000,000 input tokens at 2 per million and 500,000 output tokens at 8 per million make 6. A
    // missing cost reads as 0 and fails the check.
    EXPECT_DOUBLE_EQ(results[1].estimatedCost.value_or(0), 2.0 + 4.0);
    EXPECT_EQ(results[1].outputTokens, 500'000);
    EXPECT_EQ(results[1].qualityRating, 0);
    EXPECT_TRUE(results[1].elapsedSeconds);
    EXPECT_EQ(std::ranges::count(meeting(id).aiUsage, AIUsageRecord::Kind::comparison, &AIUsageRecord::kind), 2);
    EXPECT_TRUE(meeting(id).enhancedNotes.empty());
}

TEST_F(ModelComparisonTest, TheTranscriptGoesWithoutTheCalendarHintAndOneApprovalServesBoth) {
    // The event's context term is what a calendar hint would be made from. It gives the two ways
    // of building the transcript something to differ in.
    CalendarEvent event{
        .id = "e1", .provider = CalendarProviderKind::google, .title = "Launch", .contextTerms = {"Kubernetes"}};
    change(id, [&](Meeting& m) { MeetingCalendarLink::apply(event, m, Timestamp(0)); });
    FakeBudgetCheck budget;
    model->budgetCheck.set(budget);
    compare();
    const std::string transcript = SpeakerTranscript::writerTranscript(meeting(id), std::nullopt);
    ASSERT_EQ(ai.writings.size(), 2u);
    EXPECT_EQ(ai.writings[0].user, NoteWriterPrompt::userMessage("Ship on Monday", transcript, ""));
    // Guards the check above: if both transcripts were equal, that check would pass even with the
    // hint included.
    EXPECT_NE(NoteWriterPrompt::writerTranscript(meeting(id), std::nullopt), transcript);
    ASSERT_EQ(budget.approvals.size(), 2u);
    // The budget is consulted once per run, and both times with the same approval, so the second
    // run does not count as a new request.
    EXPECT_EQ(budget.approvals[0], budget.approvals[1]);
}

TEST_F(ModelComparisonTest, NothingToCompareSaysSoWithoutBecomingBusy) {
    change(id, [](Meeting& m) { m.roughNotes.clear(); });
    std::vector<std::optional<UUID>> busy;
    // The observer records every change, so it would catch `busyID` being set and cleared again
    // within the call, which a look at the final value would miss.
    Subscription watching = model->busyID.observe([&](const std::optional<UUID>& value) { busy.push_back(value); });
    compare();
    EXPECT_EQ(model->alert.get(), "Add notes or a transcript before comparing models.");
    EXPECT_TRUE(busy.empty());
    EXPECT_TRUE(ai.writings.empty());
}

TEST_F(ModelComparisonTest, AFailedRunEndsTheComparisonAndKeepsWhatWasStored) {
    // The first answer is stored before the second run fails, so one result remains.
    ai.writingAnswers = {AIResult{.text = "First"}, std::unexpected(AIError::providerMessage("The writer stopped."))};
    compare();
    EXPECT_EQ(model->alert.get(), "Model comparison failed: The writer stopped.");
    EXPECT_EQ(meeting(id).benchmarks.size(), 1u);

    // The writing model still runs first and adds its result, and only then does the unavailable
    // comparison model end the run. That takes the stored results from one to two.
    settings([](AppSettings& s) { s.device.comparison = ModelChoice(AIProvider::systemLanguageModel, "system"); });
    compare();
    EXPECT_EQ(
        model->alert.get(),
        "Model comparison failed: The platform's built-in model isn't available on this computer. Choose another writing provider.");
    EXPECT_EQ(meeting(id).benchmarks.size(), 2u);
}

TEST_F(ModelComparisonTest, AMeetingDeletedDuringARunGetsNoResult) {
    // The meeting goes during the first writing. The second model is then not asked, and no alert
    // appears.
    ai.onWrite = [&] { ASSERT_TRUE(store->remove(id)); };
    compare();
    EXPECT_EQ(ai.writings.size(), 1u);
    EXPECT_FALSE(model->alert.get());
}

TEST_F(ModelComparisonTest, RatingAndAdoptingGoThroughTheStoredResults) {
    compare();
    const UUID first = meeting(id).benchmarks[0].id;
    comparison->rateBenchmark(id, first, 7);
    EXPECT_EQ(meeting(id).benchmarks[0].qualityRating, 5);
    comparison->rateBenchmark(id, first, -1);
    EXPECT_EQ(meeting(id).benchmarks[0].qualityRating, 0);

    // The meeting has no notes yet, so the only text that counts as seen is the empty one. Any
    // other text is refused, and the notes stay empty.
    comparison->useBenchmark(id, first, "notes nobody saw");
    EXPECT_EQ(model->alert.get(), std::string(MeetingStore::rewriteRefusedMessage));
    EXPECT_TRUE(meeting(id).enhancedNotes.empty());
    // Cleared so that the last check speaks for the adoption that follows and not for the refusal
    // above.
    model->alert.set(std::nullopt);
    comparison->useBenchmark(id, first, "");
    EXPECT_EQ(meeting(id).enhancedNotes, meeting(id).benchmarks[0].notes);
    EXPECT_EQ(meeting(id).lastModel, meeting(id).benchmarks[0].choice);
    EXPECT_FALSE(model->alert.get());
}

}  // namespace
}  // namespace nolt::test

namespace nolt::test {
namespace {

// The sheet over the comparison: the last two results, a run started from it, and nothing to
// run while any meeting is busy.
TEST_F(ModelComparisonTest, TheSheetShowsTheLastTwoResultsAndRunsForTheSelectedMeeting) {
    Published<bool> shown{false};
    ComparisonSheet sheet(
        {.loop = loop, .store = *store, .model = *model, .comparison = *comparison, .showComparison = shown});
    store->select(id);
    shown.set(true);
    EXPECT_TRUE(sheet.latest().empty());
    // Two runs with two models each use four answers, enough to show that the sheet drops the
    // older pair.
    ai.writingAnswers = {AIResult{.text = "One"}, AIResult{.text = "Two"}, AIResult{.text = "Three"},
                         AIResult{.text = "Four"}};
    sheet.run();
    // `run()` only starts the work, so the loop has to finish it before the next start; a run
    // asked for while a meeting is busy is ignored, as shown further down.
    loop.runUntilIdle();
    sheet.run();
    loop.runUntilIdle();
    ASSERT_EQ(meeting(id).benchmarks.size(), 4u);
    const std::vector<BenchmarkResult> latest = sheet.latest();
    ASSERT_EQ(latest.size(), 2u);
    EXPECT_EQ(latest[0].notes, "Three (reviewed)");
    EXPECT_EQ(latest[1].notes, "Four (reviewed)");

    sheet.use(latest[1].id);
    EXPECT_EQ(meeting(id).enhancedNotes, "Four (reviewed)");
    // The sheet's list starts at the third stored result, so its entry 0 is `benchmarks[2]`. The
    // rating of 9 is stored as 5.
    sheet.rate(latest[0].id, 9);
    EXPECT_EQ(meeting(id).benchmarks[2].qualityRating, 5);

    // Another meeting is busy, so the sheet can't start a run, yet it does not report one of its
    // own as running. Calling `run()` anyway adds nothing to the four results.
    model->busyID.set(UUID::random());
    EXPECT_FALSE(sheet.canRun());
    EXPECT_FALSE(sheet.running());
    sheet.run();
    loop.runUntilIdle();
    EXPECT_EQ(meeting(id).benchmarks.size(), 4u);
    model->busyID.set(std::nullopt);
    sheet.close();
    EXPECT_FALSE(shown.get());
}

}  // namespace
}  // namespace nolt::test
