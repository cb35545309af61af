// The monthly AI budget over a real meeting store: the 80 % notice once per crossing, the hold
// on paid API calls at the budget asked once per operation (with the way to the AI & cost tab
// where the app has a Settings window), calls on this computer never held,
// and the month counted in the person's time zone across its boundary, from its first instant.
#include <gtest/gtest.h>

#include "app/cost/MonthlyBudget.h"
#include "app/pipeline/AppModelFixture.h"
#include "support/app/FakePlaceOpener.h"

#include <vector>

namespace nolt::test {
namespace {

const ModelChoice openAI(AIProvider::openAI, "gpt-4.1-mini");

class MonthlyBudgetTest : public AppModelFixture {
public:
    void SetUp() override {
        AppModelFixture::SetUp();
        meetingID = newMeeting();
        settings([](AppSettings& s) { s.synced.monthlyBudgetUSD = 10.0; });
    }

    std::unique_ptr<MonthlyBudget> budget(TimeZone zone = TimeZone::utc()) {
        return std::make_unique<MonthlyBudget>(MonthlyBudget::Services{
            .store = *store, .model = *model, .clock = loop.clock(), .zone = [zone] { return zone; }});
    }

    void spend(double dollars, Timestamp at) {
        change(meetingID, [&](Meeting& m) {
            m.aiUsage.push_back(
                AIUsageRecord::make(at, AIUsageRecord::Kind::writing, openAI, std::nullopt, 100, 10, dollars));
        });
    }

    std::optional<ProcessingError> check(MonthlyBudget& budget, const ModelChoice& choice,
                                         std::shared_ptr<BudgetApproval> approval) {
        std::optional<std::optional<ProcessingError>> result;
        TaskScope scope(loop);
        scope.spawn([&]() -> Task<void> { result = co_await budget.ensureBudgetAllows(choice, approval); });
        loop.runUntil([&] { return result.has_value() || prompts.current().get() != nullptr; }, 10);
        if (!result && prompts.current().get()) {
            asked.push_back(prompts.current().get()->prompt());
            prompts.current().get()->answer(answer);
            loop.runUntil([&] { return result.has_value(); }, 10);
        }
        EXPECT_TRUE(result.has_value());
        return result.value_or(std::nullopt);
    }

    UUID meetingID;
    std::size_t answer = 0;
    std::vector<Prompt> asked;
};

TEST_F(MonthlyBudgetTest, theMonthWarnsOnceAt80PercentAndHoldsPaidCallsAtTheBudget) {
    const auto watched = budget();
    const Timestamp now = loop.clock().now();
    spend(7.90, now);
    EXPECT_FALSE(model->alert.get());
    spend(0.20, now);
    EXPECT_EQ(model->alert.get(), MonthlyBudget::notice(8.10, 10));
    EXPECT_TRUE(model->alert.get()->starts_with("You have used about 81% of this month's AI budget ($8.10 of $10.00,"));
    model->alert.set(std::nullopt);
    spend(0.10, now);
    EXPECT_FALSE(model->alert.get());

    // Below the budget nothing is asked; the call that crosses it still runs.
    EXPECT_FALSE(check(*watched, openAI, std::make_shared<BudgetApproval>()));
    EXPECT_TRUE(asked.empty());
    spend(2.00, now);

    // At the budget: asked once per operation; "Continue this time" lets the rest of it go.
    auto operation = std::make_shared<BudgetApproval>();
    EXPECT_FALSE(check(*watched, openAI, operation));
    EXPECT_FALSE(check(*watched, openAI, operation));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Monthly AI budget reached");
    EXPECT_EQ(asked[0].message,
              "This month's paid API use is about $10.20 (estimated from your rates), at or over your $10.00 budget. "
              "Make this OpenAI call anyway?\n\nOn-device transcription and writing are never blocked. You can raise "
              "or remove the budget in Settings.");
    EXPECT_EQ(asked[0].buttons[0].label, "Continue this time");
    EXPECT_EQ(asked[0].buttons[1].label, "Don't call OpenAI");

    // "Don't call OpenAI" stops the next operation with the pause's sentence.
    answer = 1;
    const std::optional<ProcessingError> held = check(*watched, openAI, std::make_shared<BudgetApproval>());
    ASSERT_TRUE(held);
    EXPECT_EQ(held->kind, ProcessingError::Kind::budgetPaused);
    const BudgetPausedError pause{.provider = "OpenAI", .budget = 10};
    EXPECT_EQ(held->message(), pause.message());

    // On this computer nothing is held.
    EXPECT_FALSE(check(*watched, ModelChoice(AIProvider::whisper, "v3"), std::make_shared<BudgetApproval>()));
    EXPECT_EQ(asked.size(), 2u);
}

// Where the app can open Settings, the question offers the tab its sentence sends the person to,
// which holds the call.
TEST_F(MonthlyBudgetTest, atTheBudgetTheQuestionOffersTheAISettings) {
    FakePlaceOpener places;
    model->places.set(places);
    const auto watched = budget();
    spend(10.00, loop.clock().now());
    answer = 1;
    const std::optional<ProcessingError> held = check(*watched, openAI, std::make_shared<BudgetApproval>());
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_EQ(asked[0].buttons.size(), 3u);
    EXPECT_EQ(asked[0].buttons[0].label, "Continue this time");
    EXPECT_EQ(asked[0].buttons[1].label, "Open AI & cost");
    EXPECT_EQ(asked[0].buttons[2].label, "Don't call OpenAI");
    EXPECT_EQ(asked[0].buttons[2].role, PromptButton::Role::cancel);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->kind, ProcessingError::Kind::budgetPaused);
    EXPECT_EQ(places.opened, std::vector<AppPlace>{AppPlace::aiSettings});
    model->places.reset();
}

TEST_F(MonthlyBudgetTest, theMonthIsThePersonsCalendarMonth) {
    // Half past midnight on 1 February in UTC, a call an hour before: the same month in New
    // York (both on 31 January) and in Tokyo (both on 1 February), not in UTC.
    const Timestamp february = Timestamp::fromUnixSeconds(1'769'905'800);
    loop.manualClock().set(february);
    spend(12.00, february - 3600);
    struct Case {
        const char* zone;
        bool held;
    };
    for (const Case& test : std::vector<Case>{{"UTC", false}, {"America/New_York", true}, {"Asia/Tokyo", true}}) {
        SCOPED_TRACE(test.zone);
        asked.clear();
        answer = 1;
        const auto watched = budget(*TimeZone::named(test.zone));
        EXPECT_EQ(check(*watched, openAI, std::make_shared<BudgetApproval>()).has_value(), test.held);
        EXPECT_EQ(asked.size(), test.held ? 1u : 0u);
    }
}

TEST_F(MonthlyBudgetTest, theMonthStartsAtItsFirstInstant) {
    // A call at midnight on 1 February counts for February, whatever part of a second has
    // passed since.
    const Timestamp february = Timestamp::fromUnixSeconds(1'769'904'000);
    spend(3.00, february);
    spend(5.00, february - 0.001);
    loop.manualClock().set(february + 0.75);
    EXPECT_DOUBLE_EQ(budget()->monthlyCost().totalUSD, 3.00);
}

}  // namespace
}  // namespace nolt::test
