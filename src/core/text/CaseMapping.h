// Unicode case mapping with the root locale's rules: never the process locale and never the
// Turkish or Lithuanian tailorings, so "I" always lower-cases to "i" and the same text maps the
// same way on every machine. Mappings are full (ß upper-cases to "SS", "İ" lower-cases to "i"
// plus U+0307), and lower-casing writes a final sigma as "ς".
//
// Ill-formed UTF-8 passes through unchanged (repair at the edges with Utf8::repaired).
// Free functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace nolt::CaseMapping {

std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);

// Full default case folding, for caseless comparison without a locale ("Straße" and "STRASSE"
// fold alike).
std::string caseFolded(std::string_view text);
// The same with the Turkish and Azerbaijani mappings of dotted and dotless i when
// `turkicDottedI` is set ("I" folds to "ı", "İ" to "i").
std::string caseFolded(std::string_view text, bool turkicDottedI);

// The first user-perceived character upper-cased and the rest lower-cased, both with full
// mappings: "mARIA" gives "Maria", "ßen" gives "SSen".
std::string nameCased(std::string_view text);

// Every word (a run between white space) name-cased; the white space stays as it was:
// "call audio" gives "Call Audio".
std::string capitalizedWords(std::string_view text);

}  // namespace nolt::CaseMapping
