/*
 * Collects the facts that apply to a set of calls, the cost first and then where unpaid calls ran,
 * and joins them into one line.
 */
#include "app/cost/CostEstimate.h"

#include <fmt/format.h>

#include <vector>

#include "app/ai/DollarText.h"

namespace nolt {

std::string CostEstimate::summary() const {
    if (paidCalls + localCalls + subscriptionCalls == 0) return "No AI calls yet";
    std::vector<std::string> parts;
    if (paidCalls == 0) {
        parts.emplace_back("$0");
    } else if (unpricedCalls == paidCalls) {
        // No paid call has a price here, so totalUSD holds nothing and showing it would read as
        // free.
        parts.emplace_back("API cost unknown: add your rates in Settings");
    } else {
        parts.push_back("~" + DollarText::of(totalUSD) + " (estimate from your rates)");
        if (unpricedCalls >= 1) {
            parts.push_back(fmt::format("{} call{} without a rate", unpricedCalls, unpricedCalls == 1 ? "" : "s"));
        }
    }
    // Subscription calls win over local ones: the on-device note appears only when there was
    // neither a paid nor a subscription call.
    if (subscriptionCalls >= 1) {
        parts.emplace_back("subscription calls use your plan limits");
    } else if (localCalls >= 1 && paidCalls == 0) {
        parts.emplace_back("runs on this computer");
    }
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : " · ") + part;
    return text;
}

}  // namespace nolt
