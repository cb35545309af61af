// A writer's Markdown answer as the rich text of a read-only answer view: headings, paragraphs,
// lists, rules and code blocks as the notes read them (NoteDocument), and inside them the
// inline emphasis, strong, strike, code and links of NoteMarkup. The writer's text is never
// markup: every character of it is escaped, so HTML it writes ("<img …>") shows as typed and
// the only tags are the ones made here. Bracketed numbers such as "[1]" stay as typed.
//
// Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace nolt::MarkdownRichText {

// The Markdown as HTML for a text view whose format is Qt rich text.
std::string html(std::string_view markdown);

}  // namespace nolt::MarkdownRichText
