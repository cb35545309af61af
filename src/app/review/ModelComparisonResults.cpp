/*
 * Prices a comparison result, stores its rating and adopts its notes. The two changing methods
 * look up meeting and result by id first and return quietly when either is gone. Adopting takes
 * two steps in a fixed order: the notes are swapped, which can be refused, and only then are the
 * model and token counts set.
 */
#include "app/review/ModelComparisonResults.h"

#include <algorithm>

namespace nolt {

std::optional<double> ModelComparisonResults::estimatedCost(const ModelChoice& choice, const PriceProfile& price,
                                                            std::optional<std::int64_t> inputTokens,
                                                            std::optional<std::int64_t> outputTokens) {
    // One price above 0 is enough: 0 and 2 give a cost, 0 and 0 give none rather than a cost of
    // zero.
    if (!choice.provider().requiresAPIKey() || std::max(price.inputPerMillion, price.outputPerMillion) <= 0) {
        return std::nullopt;
    }
    if (!inputTokens || !outputTokens) return std::nullopt;
    return price.writingCost(*inputTokens, *outputTokens);
}

void ModelComparisonResults::rate(const UUID& meetingID, const UUID& resultID, std::int64_t rating) {
    const Meeting* meeting = store_.meeting(meetingID);
    // The change below dereferences its own search without a test, so the result must be known to
    // exist before modify is called.
    if (!meeting ||
        std::ranges::find(meeting->benchmarks, resultID, &BenchmarkResult::id) == meeting->benchmarks.end()) {
        return;
    }
    store_.modify(
        meetingID,
        [&](Meeting& changed) {
            // A rating of 7 is stored as 5, and -2 as 0.
            std::ranges::find(changed.benchmarks, resultID, &BenchmarkResult::id)->qualityRating =
                std::clamp<std::int64_t>(rating, 0, 5);
        },
        MeetingStore::SaveTiming::immediate);
}

std::expected<void, std::string> ModelComparisonResults::use(const UUID& meetingID, const UUID& resultID,
                                                             std::string_view shownNotes) {
    const Meeting* meeting = store_.meeting(meetingID);
    if (!meeting) return {};
    const auto found = std::ranges::find(meeting->benchmarks, resultID, &BenchmarkResult::id);
    if (found == meeting->benchmarks.end()) return {};
    // Copied, since the commit below changes the store and the found entry may not outlast it.
    const BenchmarkResult result = *found;
    std::expected<Meeting, MeetingStore::RewriteRefusal> committed =
        store_.commitNoteRewrite(meetingID, shownNotes, result.notes, std::nullopt);
    // Leaving here on a refusal keeps the model and token counts matched to the notes still in
    // place.
    if (!committed) return std::unexpected(committed.error().message);
    store_.modify(
        meetingID,
        [&](Meeting& changed) {
            changed.lastModel = result.choice;
            changed.inputTokens = result.inputTokens;
            changed.outputTokens = result.outputTokens;
        },
        MeetingStore::SaveTiming::immediate);
    return {};
}

}  // namespace nolt
