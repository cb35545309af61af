// The processing texts claim the work is saved only while it is.
#include <gtest/gtest.h>

#include "app/ai/BudgetPausedError.h"
#include "app/ai/WriterFallback.h"
#include "app/pipeline/ProcessingError.h"
#include "app/pipeline/SavedWorkClaim.h"

namespace nolt {
namespace {

// Passes the app's processing messages through SavedWorkClaim::withdrawn and compares each result
// with the full text expected. Most messages come straight from their error types, while the
// fallback's question has to be produced first by a writer that failed. Texts lose the claim or
// have it turned into its opposite, and the rest of the wording has to survive.
TEST(SavedWorkClaim, everyProcessingTextThatClaimsSavedWorkLosesTheClaim) {
    WriterFallbackEnvironment environment;
    // An installed on-device model gives the decision something to offer in place of the failed
    // writer.
    environment.embeddedModels = {"small"};
    const WriterFallbackDecision offered = WriterFallback::decide(
        AIError::providerMessage("The writer failed."), ModelChoice(AIProvider::ollama, "qwen3:8b"), environment, {});
    // The table below reads the offer's message, so the test has to stop here without one.
    ASSERT_TRUE(offered.offer);
    // The fallback's expected text is built from its own message: all before " Your transcript" is
    // kept, and the closing claim is swapped for its denial. The last row has no claim and must
    // come back unchanged.
    const struct {
        const char* name;
        std::string text;
        std::string withdrawn;
    } cases[] = {
        {"stopped", ProcessingError::cancelled().message(),
         "Processing stopped. Use this meeting\u2019s processing button to try again."},
        {"writer stopped", ProcessingError::writerStopped("Ollama isn't running.").message(),
         "Ollama isn't running. Choose Create notes when ready."},
        {"the writer fallback's question", offered.offer->message,
         offered.offer->message.substr(0, offered.offer->message.find(" Your transcript")) +
             " Your transcript and rough notes are not saved yet; Nolt will try again."},
        {"not local", ProcessingError::notLocal().message(),
         "Automatic processing stopped because the AI choices changed. Choose on-device AI, or process this meeting "
         "manually to continue."},
        {"note changed", ProcessingError::noteChanged().message(),
         "Your enhanced note changed while processing, so Nolt kept your edits. Review the note before choosing "
         "Update notes again."},
        {"budget", BudgetPausedError{.provider = "OpenAI", .budget = 5}.message(),
         "Paused before calling OpenAI: this month's AI budget ($5.00) is reached. Retry to approve the call, raise "
         "the budget in Settings, or choose an on-device engine."},
        {"no claim", ProcessingError::outsideRecording().message(), ProcessingError::outsideRecording().message()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string withdrawn = SavedWorkClaim::withdrawn(c.text);
        EXPECT_EQ(withdrawn, c.withdrawn);
        // Looks for the bare claim; the denial reads "are not saved yet" and so does not match.
        EXPECT_EQ(withdrawn.find("are saved"), std::string::npos);
    }
}

}  // namespace
}  // namespace nolt
