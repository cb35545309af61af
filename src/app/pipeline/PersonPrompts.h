// What the pipeline puts before the person while it works: whether to make a paid call over the
// month's budget (the budget check asks it), what to do when the note writer failed, and why an
// action waits for the library. The model answers them through the prompt center
// (PromptCenterPrompts); a test puts its own answers in their place.
//
// Threads: main thread.
#pragma once

#include <string>

#include "app/ai/WriterFallback.h"
#include "core/async/Task.h"

namespace nolt {

class PersonPrompts {
public:
    virtual ~PersonPrompts() = default;

    // Whether to make the paid call to `provider` anyway, with `spent` this month of `budget`.
    virtual Task<bool> approveOverBudget(std::string provider, double spent, double budget) = 0;
    virtual Task<WriterFallbackAnswer> chooseWriterFallback(WriterFallbackDecision decision) = 0;
    virtual void reportLibraryBusy(const std::string& message) = 0;

    // What the model holds only while it is being made, before it sets its own: no paid call
    // over the budget is made and a failed writer stops.
    static PersonPrompts& standIn();
};

}  // namespace nolt
