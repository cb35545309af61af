/*
 * Writes the month's amount first, then adds the budget's share when there is a budget to compare
 * with.
 */
#include "app/cost/BudgetPolicy.h"

#include <fmt/format.h>

#include <cmath>

#include "app/ai/DollarText.h"

namespace nolt::BudgetPolicy {

std::string describe(double spent, std::optional<double> budget) {
    std::string text = "This month: ~" + DollarText::of(spent) + " (estimate from your rates)";
    // Testing for more than 0 also keeps the division below from a zero budget. $8.40 of $10.00
    // gives 84%.
    if (budget && *budget > 0) {
        text += fmt::format(" of your {} budget ({}%)", DollarText::of(*budget),
                            static_cast<long long>(std::round(spent / *budget * 100)));
    }
    return text;
}

}  // namespace nolt::BudgetPolicy
