// Unicode properties of single scalars, for rules that classify characters ("a letter of any
// script", "alphanumeric"). Rules about whole user-perceived characters judge the first scalar
// of the character (Utf8::firstScalar of a Graphemes::characters element). Values come from
// ICU's Unicode data. Free functions; any thread.
#pragma once

#include <string_view>
#include <vector>

namespace nolt::CharacterProperties {

// General category L (Lu, Ll, Lt, Lm, Lo).
bool isLetter(char32_t scalar);
// General category M (Mn, Mc, Me).
bool isMark(char32_t scalar);
// General category Mn: the marks that diacritic-insensitive folding drops.
bool isNonspacingMark(char32_t scalar);
// General category N (Nd, Nl, No).
bool isNumber(char32_t scalar);
// General category Nd: decimal digits of any script ("٣" and "३" included).
bool isDecimalDigit(char32_t scalar);
// Numeric_Type is Decimal, Digit or Numeric: anything with a numeric value, including
// ideographic numerals such as "三" (which is a letter by category).
bool isNumeric(char32_t scalar);
// Letters, marks and numbers of any script (categories L, M, N).
bool isAlphanumeric(char32_t scalar);

// The binary Unicode properties Alphabetic, Uppercase, Lowercase and Cased, and general category P.
bool isAlphabetic(char32_t scalar);
bool isUppercase(char32_t scalar);
bool isLowercase(char32_t scalar);
bool isCased(char32_t scalar);
bool isPunctuation(char32_t scalar);
// General categories Cc and Cf: control and format characters (U+0007, U+200B, U+FEFF).
bool isControlOrFormat(char32_t scalar);

// The runs of alphanumeric scalars in `text`, split at every other scalar (spaces,
// punctuation, apostrophes, hyphens, symbols), as views into it; no empty runs.
std::vector<std::string_view> alphanumericRuns(std::string_view text);

}  // namespace nolt::CharacterProperties
