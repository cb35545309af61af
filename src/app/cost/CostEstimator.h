// Estimates what AI calls cost from their usage records and the person's rates: a record's own
// price when it has one, else a price from the rates of the role (transcription, writing,
// comparison) whose provider and model this computer still uses, else it counts as unpriced.
// Calls of providers on this computer and of subscriptions cost nothing; a provider text this
// version does not know counts as a paid call. Pure functions; any thread.
#pragma once

#include <span>
#include <vector>

#include "app/cost/CostEstimate.h"
#include "app/store/AppSettings.h"
#include "core/model/MeetingList.h"
#include "core/model/AIUsageRecord.h"
#include "core/text/TimeZone.h"

namespace nolt::CostEstimator {

CostEstimate estimate(std::span<const AIUsageRecord> records, const AppSettings& settings);

// The calls of every meeting made in the calendar month of `now` in `zone`.
CostEstimate month(Timestamp now, const MeetingList& meetings, const AppSettings& settings, const TimeZone& zone);

}  // namespace nolt::CostEstimator
