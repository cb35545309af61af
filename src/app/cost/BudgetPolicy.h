// The month's spending sentence: "This month: ~$8.40 (estimate from your rates) of your $10.00
// budget (84%)"; a budget of none or 0 leaves the budget part out. Pure; any thread.
#pragma once

#include <optional>
#include <string>

namespace nolt::BudgetPolicy {

std::string describe(double spent, std::optional<double> budget);

}  // namespace nolt::BudgetPolicy
