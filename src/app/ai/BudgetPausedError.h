// The refusal of a paid AI call while this month's spending pause holds: which provider's call
// was held and the monthly budget in US dollars. Nothing was sent to the provider. The writer
// fallback treats it as an ordinary failure, never as a reason to offer other writers.
// A plain value.
#pragma once

#include <string>

namespace nolt {

struct BudgetPausedError {
    // The display text of the provider whose call was held.
    std::string provider;
    double budget = 0;

    // "Paused before calling <provider>: this month's AI budget ($12.50) is reached. …".
    std::string message() const;

    bool operator==(const BudgetPausedError&) const = default;
};

}  // namespace nolt
