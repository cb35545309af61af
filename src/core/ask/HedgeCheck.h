// The hedges a passage holds and a statement of the AI notes drops: hedge phrases ("not
// sure", "only if", ...) found anywhere, hedge words ("maybe", "might", ...) found as whole
// words unless a phrase found holds them, each once, in order of position. A review shows them
// so that a person checks the statement keeps the passage's uncertainty. Pure functions; any
// thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nolt::HedgeCheck {

// The hedges of `text`, lower-cased as listed (a curly apostrophe reads as "'").
std::vector<std::string> found(std::string_view text);

// The passage's hedges when the statement has none; nothing when it has one.
std::vector<std::string> hedges(std::string_view claim, std::string_view passage);

}  // namespace nolt::HedgeCheck
