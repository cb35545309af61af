/*
 * Formats an amount in dollars, treating positive amounts under one cent separately.
 */
#include "app/ai/DollarText.h"

#include <fmt/format.h>

namespace nolt {

std::string DollarText::of(double amount) {
    // Zero and negative amounts skip this case, so 0 gives "$0.00".
    if (amount > 0 && amount < 0.01) return "<$0.01";
    return fmt::format("${:.2f}", amount);
}

}  // namespace nolt
