/*
 * Supplies prompts that ask nobody: a paid call over the budget is refused, the fallback answer is
 * a default-built one, and a busy report is dropped.
 */
#include "app/pipeline/PersonPrompts.h"

namespace nolt {

PersonPrompts& PersonPrompts::standIn() {
    struct Decline final : PersonPrompts {
        Task<bool> approveOverBudget(std::string, double, double) override { co_return false; }
        Task<WriterFallbackAnswer> chooseWriterFallback(WriterFallbackDecision) override {
            co_return WriterFallbackAnswer{};
        }
        void reportLibraryBusy(const std::string&) override {}
    };
    static Decline decline;
    return decline;
}

}  // namespace nolt
