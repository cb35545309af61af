// A written library answer as the rich text of the ask window's answer view: the writer's
// Markdown read as the notes read it (headings, paragraphs, lists, rules, code, and the inline
// emphasis, strong, strike and code of NoteMarkup), with each valid citation a link
// "nolt-ask-source://N" in the given colour and each invalid one struck through. The writer's
// text is never markup: every character of it is escaped, so HTML it writes ("<img …>",
// "<a href=…>") shows as typed and the tags are only the ones made here.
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
