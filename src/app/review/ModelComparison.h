// Model comparison: the meeting's notes written once by the writing model and once by the
// comparison model of this computer's settings, each stored in the meeting as a result to rate
// or adopt. A comparison takes the app model's processing slot (busyID) for its meeting while
// it runs, passes the app model's budget check once for both runs, records each run's usage and
// says a failure in the app model's alert.
//
// Threads: the main loop's thread only. Everything in Services must outlive the comparison.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "app/pipeline/AppModel.h"
#include "app/review/MeetingAIFeatureServices.h"
#include "app/review/ModelComparisonResults.h"

namespace nolt {

class ModelComparison {
public:
    using Services = MeetingAIFeatureServices;

    explicit ModelComparison(Services services) : services_(services), results_(services_.store) {}
    ModelComparison(const ModelComparison&) = delete;
    ModelComparison& operator=(const ModelComparison&) = delete;

    // Nothing while the meeting is processed.
    Task<void> compare(UUID meetingID);
    void rateBenchmark(const UUID& meetingID, const UUID& resultID, std::int64_t rating);
    // Adopts the result while the notes are still `shownNotes`; the refusal goes to the alert.
    void useBenchmark(const UUID& meetingID, const UUID& resultID, std::string_view shownNotes);

private:
    // One run of a comparison: false when the meeting was deleted, the failure's sentence when
    // it failed.
    Task<std::expected<bool, std::string>> compareWith(UUID meetingID, ModelChoice model, PriceProfile price,
                                                       std::shared_ptr<BudgetApproval> approval);

    Services services_;
    ModelComparisonResults results_;
};

}  // namespace nolt
