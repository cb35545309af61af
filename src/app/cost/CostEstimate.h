// The totals of a set of AI calls: the estimated dollars of the priced paid calls, and how many
// calls were paid (priced or not), unpriced, on this computer and through a subscription, with
// the one line that says it ("~$0.42 (estimate from your rates) · 1 call without a rate").
// A plain value; any thread.
#pragma once

#include <cstdint>
#include <string>

namespace nolt {

struct CostEstimate {
    double totalUSD = 0;
    std::int64_t unpricedCalls = 0;
    std::int64_t paidCalls = 0;
    std::int64_t localCalls = 0;
    std::int64_t subscriptionCalls = 0;

    std::string summary() const;

    bool operator==(const CostEstimate&) const = default;
};

}  // namespace nolt
