/*
 * Recomputes the month's spending from the store whenever it is needed and uses it in two ways. A
 * change of the meetings runs follow(), which compares the new total with the remembered spent_ to
 * give the 80 % notice. A call about to be made awaits ensureBudgetAllows(), which may ask the
 * person and records a yes in the shared BudgetApproval.
 */
#include "app/cost/MonthlyBudget.h"

#include <cmath>

#include "app/ai/BudgetPausedError.h"
#include "app/ai/DollarText.h"
#include "app/cost/CostEstimator.h"
#include "app/pipeline/AppModel.h"
#include "core/base/Clock.h"

namespace nolt {

namespace {

// Providers outside these four are never held, nor is a choice that reports an unknown provider.
bool paidAPI(const ModelChoice& choice) {
    switch (choice.provider().value()) {
        case AIProvider::openAI:
        case AIProvider::anthropic:
        case AIProvider::gemini:
        case AIProvider::groq: return !choice.unknownProvider();
        default: return false;
    }
}

// None, 0 and negative amounts all mean "no budget", so callers can divide by the result.
std::optional<double> budgetOf(const MeetingStore& store) {
    const std::optional<double> budget = store.settings().get().synced.monthlyBudgetUSD;
    if (!budget || *budget <= 0) return std::nullopt;
    return budget;
}

}  // namespace

// spent_ starts from the usage already stored, so opening the app past 80 % gives no notice. Its
// initializer calls monthlyCost(), which reads services_, so services_ must stay declared before
// it.
MonthlyBudget::MonthlyBudget(Services services) : services_(std::move(services)), spent_(monthlyCost().totalUSD) {
    subscriptions_ += services_.store.meetings().observe([this] { follow(); });
}

CostEstimate MonthlyBudget::monthlyCost() const {
    return CostEstimator::month(services_.clock.now(), services_.store.meetings().get(),
                                services_.store.settings().get(), services_.zone());
}

// New usage that crosses 80 % of the budget says so once; a month already past it says nothing.
void MonthlyBudget::follow() {
    const double before = spent_;
    // Updated before the budget check, so the comparison is still right if a budget is set later.
    spent_ = monthlyCost().totalUSD;
    const std::optional<double> budget = budgetOf(services_.store);
    if (!budget) return;
    const double threshold = *budget * 0.8;
    // With a $10 budget the threshold is $8: going from $7.90 to $8.10 gives the notice, going on
    // to $8.50 does not.
    if (before < threshold && threshold <= spent_) services_.model.alert.set(notice(spent_, *budget));
}

std::string MonthlyBudget::notice(double spent, double budget) {
    const long percent = std::lround(spent / budget * 100);
    return "You have used about " + std::to_string(percent) + "% of this month's AI budget (" + DollarText::of(spent) +
           " of " + DollarText::of(budget) +
           ", estimated from your rates). At 100% Nolt asks before any further paid API call; on-device processing is "
           "never blocked.";
}

Task<std::optional<ProcessingError>> MonthlyBudget::ensureBudgetAllows(ModelChoice choice,
                                                                       std::shared_ptr<BudgetApproval> approval) {
    // A yes given earlier in the same operation covers its later calls.
    if (approval && approval->approved) co_return std::nullopt;
    const std::optional<double> budget = budgetOf(services_.store);
    if (!budget || !paidAPI(choice)) co_return std::nullopt;
    // Worked out afresh, since spent_ changes only with the meetings and would miss a new month or
    // new rates.
    const double spent = monthlyCost().totalUSD;
    // Reaching the budget exactly is enough to hold the call: $9.99 of $10 passes, $10 does not.
    if (spent / *budget < 1) co_return std::nullopt;
    const std::string provider(choice.providerName());
    const bool allowed = co_await services_.model.personPrompts->approveOverBudget(provider, spent, *budget);
    if (allowed) {
        // Only a yes is remembered. After a no, or without an approval object, another call asks
        // again.
        if (approval) approval->approved = true;
        co_return std::nullopt;
    }
    co_return ProcessingError::budgetPaused(BudgetPausedError{.provider = provider, .budget = *budget}.message());
}

}  // namespace nolt
