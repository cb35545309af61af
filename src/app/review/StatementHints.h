// The two hints shown under a statement of the AI notes, in the notes and in the statement
// review: quotations the transcript lacks, and uncertainty the passage holds that the statement
// dropped. Pure; any thread.
#pragma once

#include <string>
#include <vector>

namespace nolt::StatementHints {

// "Quote not found in the transcript (“…”, “…”). It may be a paraphrase. …" (the first two).
std::string quoteNotFound(const std::vector<std::string>& quotes);
// "The audio sounds less certain (“…”). Check the statement keeps that uncertainty." (the first three).
std::string hedge(const std::vector<std::string>& words);

}  // namespace nolt::StatementHints
