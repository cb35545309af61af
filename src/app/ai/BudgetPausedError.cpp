#include "app/ai/BudgetPausedError.h"

#include <fmt/format.h>

namespace nolt {

std::string BudgetPausedError::message() const {
    const std::string amount = budget > 0 && budget < 0.01 ? "<$0.01" : fmt::format("${:.2f}", budget);
    return "Paused before calling " + provider + ": this month's AI budget (" + amount +
           ") is reached. Your audio and notes are saved. Retry to approve the call, raise the budget in Settings, "
           "or choose an on-device engine.";
}

}  // namespace nolt
