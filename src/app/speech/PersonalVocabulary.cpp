#include "app/speech/PersonalVocabulary.h"

#include <unordered_set>

#include "core/text/Graphemes.h"
#include "core/text/Locales.h"
#include "core/text/TextFolding.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

namespace nolt::PersonalVocabulary {

namespace {

// A character whose first scalar is one of the line breaks U+000A-000D, U+0085, U+2028, U+2029.
bool isBreak(std::string_view character) {
    const std::optional<char32_t> first = Utf8::firstScalar(character);
    return first && Whitespace::contains(Whitespace::Set::newline, *first);
}

}  // namespace

std::vector<std::string> parse(std::string_view text) {
    const std::string locale = Locales::current();
    std::vector<std::string> terms;
    std::unordered_set<std::string> seen;
    auto take = [&](std::string_view piece) {
        const std::string_view term = Whitespace::trimmed(piece);
        if (term.empty()) return;
        // Folding ends in NFC, so canonically equivalent terms share one key.
        if (seen.insert(TextFolding::folded(term, {.locale = locale})).second) terms.emplace_back(term);
    };
    std::size_t start = 0;
    std::size_t at = 0;
    for (std::string_view character : Graphemes::characters(text)) {
        if (isBreak(character)) {
            take(text.substr(start, at - start));
            start = at + character.size();
        }
        at += character.size();
    }
    take(text.substr(start));
    return terms;
}

}  // namespace nolt::PersonalVocabulary
