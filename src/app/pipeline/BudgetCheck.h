// The monthly budget check a paid call passes before it is made: the pipeline, a question, a
// rewrite and a comparison ask it; the cost area answers it (MonthlyBudget).
//
// Threads: main thread.
#pragma once

#include <memory>
#include <optional>

#include "app/pipeline/BudgetApproval.h"
#include "app/pipeline/ProcessingError.h"
#include "core/async/Task.h"
#include "core/model/ModelChoice.h"

namespace nolt {

class BudgetCheck {
public:
    virtual ~BudgetCheck() = default;

    // None lets the call go ahead; a held call's error stops the operation.
    virtual Task<std::optional<ProcessingError>> ensureBudgetAllows(ModelChoice choice,
                                                                    std::shared_ptr<BudgetApproval> approval) = 0;

    // What the model holds until the composition wires the cost area: every call goes ahead.
    static BudgetCheck& standIn();
};

}  // namespace nolt
