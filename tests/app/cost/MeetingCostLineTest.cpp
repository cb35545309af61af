// The meeting's cost line and the estimates behind it: how calls are classed and priced, the
// wording of the summary and of the month's spending, and which calls fall in the month.
#include <gtest/gtest.h>

#include <memory>

#include "app/cost/BudgetPolicy.h"
#include "app/cost/CostEstimator.h"
#include "app/cost/MeetingCostLine.h"
#include "app/cost/MonthlyBudget.h"

namespace nolt {
namespace {

// Builds usage records, estimates and meetings in memory and compares the sentences and sums that
// the cost code makes of them. Of the two helpers, one leaves the cost unset, so that the
// estimator has to find a rate, and the other records a cost on top of it. The first two tests
// feed figures straight to the wording, the next two go from records to totals, and the last joins
// both.
AIUsageRecord call(std::string provider, std::string model = "m",
                   AIUsageRecord::Kind kind = AIUsageRecord::Kind::writing) {
    AIUsageRecord record;
    record.at = Timestamp::fromUnixSeconds(1'780'000'000);
    record.kind = std::move(kind);
    record.provider = std::move(provider);
    record.model = std::move(model);
    return record;
}

// A recorded cost is taken as it stands, so no rates are needed in the settings. A cost of 0 is
// still a known price, unlike an unset one.
AIUsageRecord priced(std::string provider, double cost) {
    AIUsageRecord record = call(std::move(provider));
    record.estimatedCostUSD = cost;
    return record;
}

TEST(CostEstimate, SummaryWordsEachMixOfCalls) {
    struct Case {
        CostEstimate estimate;
        const char* summary;
    };
    // Where unpriced equals paid, as with 2 of 2, no dollar figure is shown; with 1 of 3 the sum
    // stays and the gap is named after it. 1.005 reads $1.00 because the nearest double lies just
    // below it.
    const Case cases[] = {
        {{}, "No AI calls yet"},
        {{.localCalls = 3}, "$0 · runs on this computer"},
        {{.subscriptionCalls = 1}, "$0 · subscription calls use your plan limits"},
        {{.unpricedCalls = 2, .paidCalls = 2, .localCalls = 1}, "API cost unknown: add your rates in Settings"},
        {{.totalUSD = 0.42, .unpricedCalls = 1, .paidCalls = 3, .subscriptionCalls = 1},
         "~$0.42 (estimate from your rates) · 1 call without a rate · subscription calls use your plan limits"},
        {{.totalUSD = 1.005, .unpricedCalls = 2, .paidCalls = 3},
         "~$1.00 (estimate from your rates) · 2 calls without a rate"},
        // Under a cent is not nothing; nothing priced at all is.
        {{.totalUSD = 0.004, .paidCalls = 1}, "~<$0.01 (estimate from your rates)"},
        {{.totalUSD = 0, .paidCalls = 1}, "~$0.00 (estimate from your rates)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.estimate.summary(), c.summary);
}

TEST(CostEstimate, MonthSentenceShowsTheBudgetShareOnlyForABudget) {
    EXPECT_EQ(BudgetPolicy::describe(8.4, 10.0),
              "This month: ~$8.40 (estimate from your rates) of your $10.00 budget (84%)");
    EXPECT_EQ(BudgetPolicy::describe(0, std::nullopt), "This month: ~$0.00 (estimate from your rates)");
    // A budget of 0 reads like no budget, so no share is worked out against zero.
    EXPECT_EQ(BudgetPolicy::describe(3, 0.0), "This month: ~$3.00 (estimate from your rates)");
    // 1.25 of 10 is 12.5%, and the half rounds up to 13.
    EXPECT_EQ(BudgetPolicy::describe(1.25, 10.0),
              "This month: ~$1.25 (estimate from your rates) of your $10.00 budget (13%)");
    // The share comes from the unrounded amounts: 0.004 / 0.005 is 80%, though both print as
    // <$0.01.
    EXPECT_EQ(BudgetPolicy::describe(0.004, 0.005),
              "This month: ~<$0.01 (estimate from your rates) of your <$0.01 budget (80%)");
    EXPECT_EQ(
        MonthlyBudget::notice(0.004, 0.005),
        "You have used about 80% of this month's AI budget (<$0.01 of <$0.01, estimated from your rates). At 100% "
        "Nolt asks before any further paid API call; on-device processing is never blocked.");
}

TEST(CostEstimator, ClassesCallsAndPricesUnpricedOnesFromTheRatesOfTheirRole) {
    AppSettings settings;
    settings.device.writing = ModelChoice(AIProvider::openAI, "gpt-5");
    settings.device.writingPrice = PriceProfile{.inputPerMillion = 2, .outputPerMillion = 8};
    settings.device.transcription = ModelChoice(AIProvider::groq, "whisper");
    settings.device.transcriptionPrice = PriceProfile{.transcriptionPerMinute = 0.5};

    AIUsageRecord written = call("OpenAI", "gpt-5");
    written.inputTokens = 1'000'000;
    written.outputTokens = 500'000;  // 2 + 4 dollars
    AIUsageRecord heard = call("Groq", "whisper", AIUsageRecord::Kind::transcription);
    heard.audioSeconds = 120;  // 1 dollar
    // Same provider and role as the writing choice but another model, so the writing rates do not
    // apply to it.
    AIUsageRecord otherModel = call("OpenAI", "gpt-4");
    otherModel.inputTokens = 10;
    const std::vector<AIUsageRecord> records{
        written,
        heard,
        otherModel,
        priced("Anthropic", 0.25),
        priced("Gemini", 0),
        call("A provider of tomorrow"),
        call("Ollama (local)"),
        call("On-device (Parakeet)"),
        call("Claude subscription"),
        call("Codex (ChatGPT sign-in)"),
    };
    const CostEstimate estimate = CostEstimator::estimate(records, settings);
    // 6 for the written call, 1 for the heard one (2 minutes at 0.5), and the recorded 0.25 and 0.
    EXPECT_DOUBLE_EQ(estimate.totalUSD, 7.25);
    // Unpriced calls count among the paid ones: 2 priced from rates, 2 with recorded costs, 2
    // without a rate. An unfamiliar provider name lands here rather than with the free calls.
    EXPECT_EQ(estimate.paidCalls, 6);
    EXPECT_EQ(estimate.unpricedCalls, 2);  // the other model and the unknown provider
    EXPECT_EQ(estimate.localCalls, 2);
    EXPECT_EQ(estimate.subscriptionCalls, 2);
}

TEST(CostEstimator, MonthTakesTheCallsOfTheCalendarMonthInTheZone) {
    const TimeZone berlin = *TimeZone::named("Europe/Berlin");
    const Timestamp now = *berlin.instant(CivilTime{.year = 2026, .month = 12, .day = 17, .hour = 12});
    // Every record costs 1 dollar, so the month's total is also the number of calls it took.
    auto at = [&](CivilTime time) {
        AIUsageRecord record = priced("OpenAI", 1);
        record.at = *berlin.instant(time);
        return record;
    };
    Meeting meeting(now);
    meeting.aiUsage = {
        at({.year = 2026, .month = 11, .day = 30, .hour = 23, .minute = 59}),  // November in Berlin
        at({.year = 2026, .month = 12, .day = 1}),
        at({.year = 2026, .month = 12, .day = 31, .hour = 23, .minute = 59}),
        at({.year = 2027, .month = 1, .day = 1}),
    };
    const MeetingList meetings({std::make_shared<const Meeting>(meeting)});
    // The first instant of December counts and the first of January does not. The call on the 31st
    // counts although it lies after now: the month is taken whole, not up to the present.
    EXPECT_DOUBLE_EQ(CostEstimator::month(now, meetings, AppSettings{}, berlin).totalUSD, 2);
}

TEST(MeetingCostLine, SaysTheMeetingsCostWithTheMonthAndItsCallCountAsHelp) {
    AppSettings settings;
    settings.synced.monthlyBudgetUSD = 10;
    Meeting meeting(Timestamp::fromUnixSeconds(1'780'000'000));
    EXPECT_EQ(MeetingCostLine::of(meeting, settings, {}), MeetingCostLine{});

    meeting.aiUsage = {priced("OpenAI", 0.42)};
    // The month's estimate is passed in, not worked out from the meeting: the text shows the
    // meeting's 0.42, the help the month's 8.4.
    MeetingCostLine line = MeetingCostLine::of(meeting, settings, CostEstimate{.totalUSD = 8.4, .paidCalls = 9});
    EXPECT_EQ(line.text, "· This meeting: ~$0.42 (estimate from your rates)");
    EXPECT_EQ(line.help,
              "This month: ~$8.40 (estimate from your rates) of your $10.00 budget (84%). 1 AI call recorded for this "
              "meeting. Dollar amounts are estimates from the rates you entered in Settings, not a bill.");

    meeting.aiUsage.push_back(call("On-device (Parakeet)"));
    line = MeetingCostLine::of(meeting, settings, {});
    // The on-device call costs nothing but is still counted, and the wording turns plural at 2.
    EXPECT_NE(line.help.find(". 2 AI calls recorded for this meeting."), std::string::npos);
}

}  // namespace
}  // namespace nolt
