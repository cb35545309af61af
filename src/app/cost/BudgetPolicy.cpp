#include "app/cost/BudgetPolicy.h"

#include <fmt/format.h>

#include <cmath>

#include "app/cost/CostEstimate.h"

namespace nolt::BudgetPolicy {

std::string describe(double spent, std::optional<double> budget) {
    std::string text = "This month: ~" + CostEstimate::dollars(spent) + " (estimate from your rates)";
    if (budget && *budget > 0) {
        text += fmt::format(" of your {} budget ({}%)", CostEstimate::dollars(*budget),
                            static_cast<long long>(std::round(spent / *budget * 100)));
    }
    return text;
}

}  // namespace nolt::BudgetPolicy
