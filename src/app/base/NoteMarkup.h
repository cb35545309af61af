// One line of AI note text rendered as inline Markdown for a label: emphasis, strong emphasis,
// strikethrough, code spans and links become the tags of Qt's styled-text subset; everything
// else (heading hashes, list markers, quote marks, table bars, line breaks, runs of spaces)
// stays as written. Note text is model output, so it is never trusted as markup: every
// character of it reaches the label escaped, the only tags are the ones made here, and a link
// keeps its address only for http, https and mailto (any other, "javascript:" included, shows
// its label alone). Delimiters that find no partner stay as typed.
//
// Linear in the text's length (nesting deeper than `maximumDepth` is shown as typed), so a
// hostile note of any size cannot stall the view. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nolt::NoteMarkup {

inline constexpr std::size_t maximumDepth = 12;

// The text as styled-text markup for a Text item whose textFormat is StyledText.
std::string styledText(std::string_view text);

// The characters a reader hears: the same rendering with every mark-up left out.
std::string plainText(std::string_view text);

// Every character that styled text would read as markup, escaped (for text shown verbatim).
std::string escaped(std::string_view text);

}  // namespace nolt::NoteMarkup
