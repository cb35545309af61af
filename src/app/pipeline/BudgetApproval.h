// One "continue" answer to the monthly budget question, shared by every budget check of one
// operation (a processing run), so the person is asked at most once per run. Main thread.
#pragma once

namespace nolt {

struct BudgetApproval {
    bool approved = false;
};

}  // namespace nolt
