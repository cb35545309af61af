// User-perceived characters (extended grapheme clusters, ICU's character break rules). Every
// length limit and character offset of the system counts these, never bytes or code units:
// "e" plus U+0301, a flag and an emoji ZWJ sequence each count as one character, and so does
// a carriage return followed by a line feed.
//
// Any thread may call these. Each thread keeps one ICU character iterator, made on its first
// non-ASCII text; ASCII texts never touch ICU.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace nolt::Graphemes {

// The number of characters of `text`.
std::size_t count(std::string_view text);

// The first `limit` characters of `text` (all of it when it has no more), as a view into it.
// A cut never falls inside a character.
std::string_view prefix(std::string_view text, std::size_t limit);

// The characters of `text` in order, as views into it. Rules that judge whole characters
// (a filter that keeps only ASCII letters, a tokeniser that splits at quotes) walk these.
std::vector<std::string_view> characters(std::string_view text);

}  // namespace nolt::Graphemes
