/*
 * Decides from plain facts handed in, reading no settings itself.
 */
#include "app/pipeline/RecordingStartRule.h"

namespace nolt::RecordingStartRule {

bool startsAtOnce(const Facts& facts) {
    if (!facts.microphoneAuthorized || !facts.rememberOn || facts.needsReview) return false;
    // A remembered choice settles the matter here: with a missing or different current one the
    // answer is false, even when the setup was seen and a receipt exists.
    if (facts.remembered) return facts.current && facts.current->matches(*facts.remembered);
    return facts.hasSeenSetup && facts.hasReceipt;
}

std::optional<std::string_view> notice(const std::optional<RecordingChoice>& remembered,
                                       const std::optional<RecordingChoice>& current) {
    if (!remembered) return std::nullopt;
    if (current && current->matches(*remembered)) return std::nullopt;
    return changedSetupNotice;
}

}  // namespace nolt::RecordingStartRule
