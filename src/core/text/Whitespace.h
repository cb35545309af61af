// The three sets of blank characters the system's text rules name, and trimming, splitting and
// collapsing by them. Everything works per Unicode scalar.
//
//   whiteSpace  the Unicode White_Space property: U+0009-000D, U+0020, U+0085, U+00A0, U+1680,
//               U+2000-200A, U+2028, U+2029, U+202F, U+205F, U+3000 ("white space and line
//               breaks"; used to trim and to decide blankness);
//   horizontal  the space separators (Zs) plus U+0009 TAB, no line breaks ("spaces and tabs");
//   newline     U+000A-000D, U+0085, U+2028, U+2029 (the characters that end a line).
//
// whiteSpace is exactly horizontal plus newline. The sets are fixed here rather than read from
// ICU's data so that trimming never changes with a data update. Free functions; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nolt::Whitespace {

enum class Set { whiteSpace, horizontal, newline };

bool contains(Set set, char32_t scalar);

// `text` without the members of `set` at either end; inner characters stay.
std::string_view trimmed(std::string_view text, Set set = Set::whiteSpace);

// True when `text` is empty or holds only White_Space characters.
bool isBlank(std::string_view text);

// The pieces of `text` between members of `set`, empty pieces included: "a\r\nb" split at
// newlines gives "a", "", "b", and the empty text gives one empty piece.
std::vector<std::string_view> split(std::string_view text, Set set);

// The non-empty pieces of `text` between members of `set`, joined by single spaces (U+0020):
// trims and turns every inner run into one space.
std::string collapsed(std::string_view text, Set set = Set::whiteSpace);

}  // namespace nolt::Whitespace
