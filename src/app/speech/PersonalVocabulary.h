// The person's vocabulary, typed one term per line, as the stored list of terms: lines split
// at every line break (a carriage return and line feed pair is one break), trimmed, blank ones
// dropped, and a term that differs from an earlier one only in letter case or accents dropped
// (the first spelling stays). The limit of 100 terms belongs to the callers. Pure; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nolt::PersonalVocabulary {

// Terms are compared folded under the user's current locale (Locales::current).
std::vector<std::string> parse(std::string_view text);

}  // namespace nolt::PersonalVocabulary
