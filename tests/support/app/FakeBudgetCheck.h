// A budget check that gives every call the same answer (none lets it go ahead) and keeps the
// approval each call came with. Main thread, as the check it stands for.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/pipeline/BudgetCheck.h"

namespace nolt {

class FakeBudgetCheck final : public BudgetCheck {
public:
    std::optional<ProcessingError> answer;
    // One per call, in order.
    std::vector<BudgetApproval*> approvals;

    Task<std::optional<ProcessingError>> ensureBudgetAllows(ModelChoice,
                                                            std::shared_ptr<BudgetApproval> approval) override {
        approvals.push_back(approval.get());
        co_return answer;
    }
};

}  // namespace nolt
