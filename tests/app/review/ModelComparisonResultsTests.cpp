// A comparison's results: the cost each carries, ratings, and adopting a result without losing
// edits made to the notes since the person looked at it.
#include "app/review/ModelComparisonResults.h"

#include "app/pipeline/PipelineStore.h"

namespace nolt {
namespace {

// Prices a result from its token counts, then rates and adopts results on a meeting in the store.
// Adopting takes the notes the person was shown and goes ahead only while the stored notes still
// equal them, so a later edit wins over the result.
TEST(ModelComparisonCost, OnlyAPaidProviderWithAPriceAndBothCountsHasACost) {
    const PriceProfile price{.inputPerMillion = 2, .outputPerMillion = 8};
    const ModelChoice cloud(AIProvider::openAI, "gpt");
    struct Case {
        ModelChoice choice;
        PriceProfile price;
        std::optional<std::int64_t> input, output;
        std::optional<double> cost;
    };
    // In the first row 1,000,000 input tokens at 2 per million give 2 and 500,000 output tokens at
    // 8 per million give 4, so 6.0 in all. Without the output count there is no cost at all, not a
    // partial 2. The last two rows have a price and both counts, so the provider alone decides.
    const Case cases[] = {
        {cloud, price, 1'000'000, 500'000, 6.0},
        {cloud, price, 1'000'000, std::nullopt, std::nullopt},
        {cloud, PriceProfile{}, 1000, 1000, std::nullopt},
        {ModelChoice(AIProvider::embeddedLlama, "tiny"), price, 1000, 1000, std::nullopt},
        {ModelChoice(AIProvider::claudeSubscription, "sonnet"), price, 1000, 1000, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ModelComparisonResults::estimatedCost(c.choice, c.price, c.input, c.output), c.cost)
            << c.choice.provider().id();
    }
}

class ModelComparisonResultsTest : public test::PipelineStore {
protected:
    void SetUp() override {
        PipelineStore::SetUp();
        results = std::make_unique<ModelComparisonResults>(*store);
        Meeting meeting(Timestamp(0));
        meeting.enhancedNotes = "## Decisions\n- Ship on Friday.\n";
        meeting.benchmarks = {BenchmarkResult{.choice = ModelChoice(AIProvider::anthropic, "claude"),
                                              .notes = "## Decisions\n- Ship on Monday.\n",
                                              .inputTokens = 1200,
                                              .outputTokens = 300}};
        // The result's id is read before the meeting is moved into the store.
        result = meeting.benchmarks[0].id;
        id = add(std::move(meeting));
    }

    std::unique_ptr<ModelComparisonResults> results;
    UUID result;
    UUID id;
};

TEST_F(ModelComparisonResultsTest, RatingsAreClampedAndAnUnknownResultSavesNothing) {
    // Ratings run from 0 to 5, and values outside are pulled to the nearest end: 7 becomes 5 and
    // -1 becomes 0.
    results->rate(id, result, 7);
    EXPECT_EQ(stored(id).benchmarks[0].qualityRating, 5);
    results->rate(id, result, -1);
    EXPECT_EQ(stored(id).benchmarks[0].qualityRating, 0);
    const Meeting before = stored(id);
    results->rate(id, UUID::random(), 3);
    EXPECT_EQ(stored(id), before);
}

TEST_F(ModelComparisonResultsTest, AdoptingAResultMakesItTheNotesAndTheirWriter) {
    // A copy, because adopting replaces the stored text it is compared with.
    const std::string shown = stored(id).enhancedNotes;
    ASSERT_TRUE(results->use(id, result, shown).has_value());
    EXPECT_EQ(stored(id).enhancedNotes, "## Decisions\n- Ship on Monday.\n");
    EXPECT_EQ(stored(id).lastModel, ModelChoice(AIProvider::anthropic, "claude"));
    EXPECT_EQ(stored(id).inputTokens, 1200);
    EXPECT_EQ(stored(id).benchmarks.size(), 1U);
}

TEST_F(ModelComparisonResultsTest, NotesEditedSinceTheResultWasShownAreKept) {
    const std::string shown = stored(id).enhancedNotes;
    // This edit comes after `shown` was taken, so the two texts differ when the result is adopted.
    store->modify(
        id, [](Meeting& m) { m.enhancedNotes += "- Call the printer.\n"; }, MeetingStore::SaveTiming::immediate);
    const std::expected<void, std::string> used = results->use(id, result, shown);
    ASSERT_FALSE(used.has_value());
    EXPECT_EQ(used.error(), MeetingStore::rewriteRefusedMessage);
    EXPECT_EQ(stored(id).enhancedNotes, shown + "- Call the printer.\n");
    // A refusal changes neither the notes nor their writer, so the meeting never names a model
    // whose text it does not hold.
    EXPECT_FALSE(stored(id).lastModel);
}

}  // namespace
}  // namespace nolt
