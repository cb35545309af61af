/*
 * Offers a shared check that approves at once, without reading the model choice or touching the
 * approval.
 */
#include "app/pipeline/BudgetCheck.h"

namespace nolt {

BudgetCheck& BudgetCheck::standIn() {
    struct GoAhead final : BudgetCheck {
        Task<std::optional<ProcessingError>> ensureBudgetAllows(ModelChoice, std::shared_ptr<BudgetApproval>) override {
            co_return std::nullopt;
        }
    };
    static GoAhead goAhead;
    return goAhead;
}

}  // namespace nolt
