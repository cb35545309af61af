// A written library answer as the rich text of the ask window's answer view: the writer's
// Markdown as every answer view draws it (MarkdownRichText), with each valid citation a link
// "nolt-ask-source://N" in the given colour and each invalid one struck through.
//
// Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

#include "core/ask/LibraryAskAnswer.h"

namespace nolt::AnswerMarkup {

// The answer as HTML for a text view whose format is Qt rich text.
std::string richText(const LibraryAskAnswer& answer, std::string_view citationColour);

}  // namespace nolt::AnswerMarkup
