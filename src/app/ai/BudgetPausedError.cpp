/*
 * Builds the pause sentence from the held provider's name and the budget, which DollarText writes
 * with two decimals, as in "$12.50".
 */
#include "app/ai/BudgetPausedError.h"

#include "app/ai/DollarText.h"

namespace nolt {

std::string BudgetPausedError::message() const {
    return "Paused before calling " + provider + ": this month's AI budget (" + DollarText::of(budget) +
           ") is reached. Your audio and notes are saved. Retry to approve the call, raise the budget in Settings, "
           "or choose an on-device engine.";
}

}  // namespace nolt
