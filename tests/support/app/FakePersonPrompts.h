// The person's answers as a test scripts them: the writer fallback question takes the answers
// in turn (a stop once they run out) and keeps each decision it was asked, the library-busy
// alert keeps its message, and a paid call over the budget is declined. One thread (the
// caller's).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/pipeline/PersonPrompts.h"

namespace nolt::test {

class FakePersonPrompts final : public PersonPrompts {
public:
    std::vector<WriterFallbackAnswer> fallbackAnswers;
    std::vector<WriterFallbackDecision> decisions;
    // Runs as each fallback question is asked, before it is answered.
    std::function<void()> whenAsked;
    std::vector<std::string> libraryBusy;

    Task<bool> approveOverBudget(std::string, double, double) override { co_return false; }
    Task<WriterFallbackAnswer> chooseWriterFallback(WriterFallbackDecision decision) override {
        decisions.push_back(std::move(decision));
        if (whenAsked) whenAsked();
        if (fallbackAnswers.empty()) co_return WriterFallbackAnswer{};
        const WriterFallbackAnswer next = fallbackAnswers.front();
        fallbackAnswers.erase(fallbackAnswers.begin());
        co_return next;
    }
    void reportLibraryBusy(const std::string& message) override { libraryBusy.push_back(message); }
};

}  // namespace nolt::test
