// Folding texts into comparison forms: letter case, diacritics and character width removed, so
// that "Café", "cafe" and "CAFE" compare alike. Folded texts are for comparing, counting and
// matching only, never for storing or showing.
//
// A fold applies, in order: width folding (full-width and half-width forms to their ordinary
// forms, "Ａ" to "A", "ｶ" to "カ"), full case folding (Turkish and Azerbaijani dotted and dotless
// i when the locale is one of those languages; every other locale folds like no locale), removal
// of nonspacing marks after canonical decomposition, and NFC, so canonically equivalent texts
// always fold to the same bytes.
//
// Ill-formed UTF-8 passes through unchanged. Free functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace nolt::TextFolding {

struct FoldOptions {
    bool caseInsensitive = true;
    bool diacriticInsensitive = true;
    bool widthInsensitive = false;
    // Empty: no locale. Otherwise an ICU or POSIX locale identifier ("tr_TR", "en_US").
    std::string_view locale = {};
};

std::string folded(std::string_view text, const FoldOptions& options = {});

// The case- and diacritic-insensitive key without a locale (tag keys, folder-name matching):
// `folded` with the default options.
std::string key(std::string_view text);

// True when the folded `text` contains the folded `part` as a substring. An empty `part` is
// never contained, as with the platform's containment tests that the comparisons mirror.
bool contains(std::string_view text, std::string_view part, const FoldOptions& options = {});

}  // namespace nolt::TextFolding
