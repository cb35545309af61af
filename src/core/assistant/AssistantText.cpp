/*
 * Binds the shared text helpers to the assistant side's choices: one fixed trim set, and isolation
 * of text before the quotation marks go round it.
 */
#include "core/assistant/AssistantText.h"

#include "core/text/Whitespace.h"
#include "core/text/OutsideText.h"

namespace nolt::AssistantText {

std::string_view trimmed(std::string_view text) { return Whitespace::trimmed(text, Whitespace::Set::whiteSpace); }

std::string curlyQuoted(std::string_view text) { return "\u201C" + OutsideText::isolated(text) + "\u201D"; }

}  // namespace nolt::AssistantText
