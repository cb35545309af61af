// The monthly AI budget in the running app: this calendar month's estimated spending in the
// person's time zone, the hold on a paid API call (OpenAI, Anthropic, Gemini, Groq) once the
// month has reached the budget, asked once per operation ("Monthly AI budget reached":
// "Continue this time" or "Don't call <provider>", which stops the operation with
// BudgetPausedError's sentence), and the one notice when new usage takes the month past 80 %.
// On-device engines and subscriptions are never held.
//
// Threads: main thread. The store and the model must outlive it.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/base/Subscriptions.h"
#include "app/cost/CostEstimate.h"
#include "app/pipeline/BudgetApproval.h"
#include "app/pipeline/BudgetCheck.h"
#include "app/pipeline/ProcessingError.h"
#include "core/async/Task.h"
#include "core/model/ModelChoice.h"
#include "core/text/TimeZone.h"

namespace nolt {

class AppModel;
class Clock;
class MeetingStore;

class MonthlyBudget final : public BudgetCheck {
public:
    struct Services {
        MeetingStore& store;
        AppModel& model;
        const Clock& clock;
        // The person's time zone, whose calendar month counts.
        std::function<TimeZone()> zone = [] { return TimeZone::current(); };
    };

    explicit MonthlyBudget(Services services);

    // The calls of every meeting made this calendar month.
    CostEstimate monthlyCost() const;

    // None lets the call go ahead; a held call's error stops the operation.
    Task<std::optional<ProcessingError>> ensureBudgetAllows(ModelChoice choice,
                                                            std::shared_ptr<BudgetApproval> approval) override;

    // "You have used about 81% of this month's AI budget ($8.10 of $10.00, …)".
    static std::string notice(double spent, double budget);

private:
    void follow();

    Services services_;
    double spent_ = 0;
    Subscriptions subscriptions_;
};

}  // namespace nolt
