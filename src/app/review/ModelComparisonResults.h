// What a person does with the results of a model comparison: the estimated cost a result
// carries, rating a result, and adopting one as the meeting's AI notes. Adopting goes through
// the same compare-and-swap as a rewrite: it happens only while the notes are still the ones
// the person saw next to the result, so edits made since are never lost.
//
// Threads: main thread only (the cost rule is pure: any thread).
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "app/store/MeetingStore.h"
#include "core/model/ModelChoice.h"
#include "core/model/PriceProfile.h"

namespace nolt {

class ModelComparisonResults {
public:
    explicit ModelComparisonResults(MeetingStore& store) : store_(store) {}

    // Dollars for a provider that takes an API key, a price above 0 and both token counts;
    // none otherwise (on-device, local and subscription writers).
    static std::optional<double> estimatedCost(const ModelChoice& choice, const PriceProfile& price,
                                               std::optional<std::int64_t> inputTokens,
                                               std::optional<std::int64_t> outputTokens);

    // Stores the rating, clamped to 0…5; nothing for an unknown meeting or result.
    void rate(const UUID& meetingID, const UUID& resultID, std::int64_t rating);
    // Makes the result's text the meeting's AI notes (and its model their writer) while the
    // notes are still `shownNotes`; the refusal's sentence otherwise. An unknown meeting or
    // result does nothing.
    [[nodiscard]] std::expected<void, std::string> use(const UUID& meetingID, const UUID& resultID,
                                                       std::string_view shownNotes);

private:
    MeetingStore& store_;
};

}  // namespace nolt
