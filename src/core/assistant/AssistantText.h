// Text rules the assistant side shares: the trim set of assistant-supplied texts (Unicode
// white space and line breaks), and the quoting of values in the applier's sentences.
// Free functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace nolt::AssistantText {

// Without white space and line breaks at either end (Unicode category Z, U+0009-000D, U+0085).
std::string_view trimmed(std::string_view text);

// The text, isolated (OutsideText::isolated), between the curly quotation marks “ and ”.
std::string curlyQuoted(std::string_view text);

}  // namespace nolt::AssistantText
