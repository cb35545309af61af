/*
 * Looks for six fixed sentences in a text and cuts or rewords those it finds, leaving the rest
 * untouched.
 */
#include "app/pipeline/SavedWorkClaim.h"

#include <array>
#include <utility>

namespace nolt::SavedWorkClaim {

namespace {

// Each claim of the processing texts, and what stands in its place.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kClaims{{
    // ProcessingError::writerStopped
    {" Your transcript and rough notes are saved; choose Create notes when ready.", " Choose Create notes when ready."},
    // WriterFallback's question
    {" Your transcript and rough notes are saved.",
     " Your transcript and rough notes are not saved yet; Nolt will try again."},
    // ProcessingError::cancelled
    {"Your audio, transcript and draft are saved. ", ""},
    // ImportProcessingPolicy::pausedMessage
    {"Your audio and any completed transcript are saved. ", ""},
    // ImportProcessingPolicy::noteChangedMessage
    {"Your transcript and draft are saved. ", ""},
    // BudgetPausedError
    {"Your audio and notes are saved. ", ""},
}};

}  // namespace

std::string withdrawn(std::string_view text) {
    std::string result(text);
    for (const auto& [claim, replacement] : kClaims) {
        // The match is exact, including the space before or after the claim, so a processing text
        // that is reworded must be reworded in the table too. Only the first occurrence of each
        // claim is replaced. For example, "It stopped. Your transcript and rough notes are saved."
        // becomes "It stopped. Your transcript and rough notes are not saved yet; Nolt will try
        // again."
        if (const std::size_t at = result.find(claim); at != std::string::npos) {
            result.replace(at, claim.size(), replacement);
        }
    }
    return result;
}

}  // namespace nolt::SavedWorkClaim
