// The short Markdown recap of a meeting's reviewed statements: its title, then its decisions,
// action items and notes, confirmed ones plain and (when asked) the others marked
// "_(unverified)_". Statements marked not supported never appear. Pure; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/review/ClaimReviewQueue.h"
#include "core/model/EvidenceClaim.h"

namespace nolt::ReviewRecap {

inline constexpr std::string_view nothingConfirmed = "No confirmed items yet.";

std::string markdown(std::string_view title, const std::vector<EvidenceClaim>& claims,
                     const ClaimReviewQueue::IsConfirmed& isConfirmed, bool includeUnverified);

}  // namespace nolt::ReviewRecap
