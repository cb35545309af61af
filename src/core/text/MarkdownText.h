// Stored text placed inside Markdown that an assistant or a model reads. Titles, names, tags and
// passage texts are single-line fields: a line break in one would let stored text start a line of
// its own and pose as a heading, a list item or a "✓ confirmed" statement. Multi-line content
// (notes the person typed, answers, material text) keeps its lines but each is indented or
// quoted, so none of them starts a line of the surrounding document.
//
// Line breaks are U+000A-000D, U+0085, U+2028 and U+2029; control characters are the Unicode
// category Cc (tab included). Ill-formed UTF-8 passes through unchanged.
// Free functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace nolt::MarkdownText {

// `text` with every line break and control character replaced by one space (U+0020).
std::string line(std::string_view text);

// `text` split at its line breaks (CR LF counting as one), each line folded as by `line` and
// put after `prefix` ("  " to indent, "> " to quote), joined by "\n". An empty line gets the
// prefix without its trailing spaces and tabs, so no line ends in blanks. With `prefixFirstLine`
// false the first line goes without the prefix, for text that follows a label on its line.
std::string block(std::string_view text, std::string_view prefix, bool prefixFirstLine = true);

// A run of backticks longer than any in `text`, at least three: a code fence that no line of the
// text can close.
std::string fence(std::string_view text);

}  // namespace nolt::MarkdownText
