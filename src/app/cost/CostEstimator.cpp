/*
 * Sorts each usage record into local, subscription or paid, and adds it to a running CostEstimate.
 * Both public functions go through add(), so a single meeting and a whole month are priced by the
 * same rules. A paid record takes its stored cost first, then a price from the rates in the
 * current settings, and otherwise raises the unpriced count. Nothing is kept between calls.
 */
#include "app/cost/CostEstimator.h"

#include <optional>

namespace nolt::CostEstimator {

namespace {

enum class CallClass { local, subscription, paid };

// The order of the tests matters: whatever is known, needs no API key and is not one of the two
// named subscriptions falls through to local. A new subscription provider must be named here, or
// its calls count as local.
CallClass callClass(const AIUsageRecord& record) {
    const std::optional<AIProvider> provider = record.knownProvider();
    if (!provider) return CallClass::paid;
    if (provider->requiresAPIKey()) return CallClass::paid;
    if (*provider == AIProvider::claudeSubscription || *provider == AIProvider::codexSubscription) {
        return CallClass::subscription;
    }
    return CallClass::local;
}

bool sameChoice(const AIUsageRecord& record, const ModelChoice& choice) {
    return choice.providerName() == record.provider && choice.model == record.model;
}

// The rates of the role that still uses the record's provider and model.
std::optional<PriceProfile> currentPrice(const AIUsageRecord& record, const DevicePreferences& device) {
    if (record.kind == AIUsageRecord::Kind::transcription) {
        if (sameChoice(record, device.transcription)) return device.transcriptionPrice;
        return std::nullopt;
    }
    // When writing and comparison use the same provider and model, the writing rates apply.
    if (sameChoice(record, device.writing)) return device.writingPrice;
    if (sameChoice(record, device.comparison)) return device.comparisonPrice;
    return std::nullopt;
}

// None means "cannot be priced", which add() counts, unlike a price of 0. A transcription at
// $0.006 a minute lasting 90 seconds costs 0.006 * 90 / 60 = $0.009.
std::optional<double> price(const AIUsageRecord& record, const PriceProfile& rates) {
    if (record.kind == AIUsageRecord::Kind::transcription) {
        if (rates.transcriptionPerMinute > 0 && record.audioSeconds) {
            return rates.transcriptionPerMinute * *record.audioSeconds / 60;
        }
        return std::nullopt;
    }
    // One positive rate is enough to price a writing call, and one known token count is too: the
    // absent count is taken as 0 below.
    if (!(rates.inputPerMillion > 0) && !(rates.outputPerMillion > 0)) return std::nullopt;
    if (!record.inputTokens && !record.outputTokens) return std::nullopt;
    return rates.writingCost(record.inputTokens.value_or(0), record.outputTokens.value_or(0));
}

void add(CostEstimate& estimate, const AIUsageRecord& record, const AppSettings& settings) {
    switch (callClass(record)) {
        case CallClass::local: ++estimate.localCalls; return;
        case CallClass::subscription: ++estimate.subscriptionCalls; return;
        case CallClass::paid: break;
    }
    ++estimate.paidCalls;
    // A stored cost is used as it is, even 0, so later changes to the rates do not alter it.
    if (record.estimatedCostUSD) {
        estimate.totalUSD += *record.estimatedCostUSD;
        return;
    }
    const std::optional<PriceProfile> rates = currentPrice(record, settings.device);
    const std::optional<double> found = rates ? price(record, *rates) : std::nullopt;
    if (found) {
        estimate.totalUSD += *found;
    } else {
        ++estimate.unpricedCalls;
    }
}

}  // namespace

CostEstimate estimate(std::span<const AIUsageRecord> records, const AppSettings& settings) {
    CostEstimate estimate;
    for (const AIUsageRecord& record : records) add(estimate, record, settings);
    return estimate;
}

// Counts records by their own time, not by the meeting's date, so a meeting from last month adds
// to this month if its AI calls ran now.
CostEstimate month(Timestamp now, const MeetingList& meetings, const AppSettings& settings, const TimeZone& zone) {
    CivilTime first = zone.civilTime(now);
    first.day = 1;
    first.hour = 0;
    first.minute = 0;
    first.second = 0;
    first.millisecond = 0;
    // Copied after the day was set to 1, so adding a month cannot give a date such as 31 February.
    // December 2024 leads to January 2025.
    CivilTime next = first;
    next.month = first.month == 12 ? 1 : first.month + 1;
    next.year = first.month == 12 ? first.year + 1 : first.year;
    const std::optional<Timestamp> start = zone.instant(first);
    const std::optional<Timestamp> end = zone.instant(next);
    CostEstimate estimate;
    // Without both bounds no record can be placed in the month, so the estimate stays at zero.
    if (!start || !end) return estimate;
    for (const Meeting& meeting : meetings) {
        for (const AIUsageRecord& record : meeting.aiUsage) {
            // The end is excluded, so a call at exactly midnight on the 1st belongs to the new
            // month alone.
            if (record.at >= *start && record.at < *end) add(estimate, record, settings);
        }
    }
    return estimate;
}

}  // namespace nolt::CostEstimator
