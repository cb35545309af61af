/*
 * Joins two scopes of spending: the visible text prices this meeting's calls, while the help
 * describes the month's total that the caller worked out.
 */
#include "app/cost/MeetingCostLine.h"

#include <fmt/format.h>

#include "app/cost/BudgetPolicy.h"
#include "app/cost/CostEstimator.h"

namespace nolt {

MeetingCostLine MeetingCostLine::of(const Meeting& meeting, const AppSettings& settings, const CostEstimate& month) {
    MeetingCostLine line;
    // Both fields stay unset, so the footer can tell "no calls" from a cost of $0.
    if (meeting.aiUsage.empty()) return line;
    line.text = "· This meeting: " + CostEstimator::estimate(meeting.aiUsage, settings).summary();
    const std::size_t calls = meeting.aiUsage.size();
    // describe() ends without a full stop, so the added text begins with one: "... budget (84%). 3
    // AI calls recorded ...".
    line.help = BudgetPolicy::describe(month.totalUSD, settings.synced.monthlyBudgetUSD) +
                fmt::format(
                    ". {} AI call{} recorded for this meeting. Dollar amounts are estimates from the rates you "
                    "entered in Settings, not a bill.",
                    calls, calls == 1 ? "" : "s");
    return line;
}

}  // namespace nolt
