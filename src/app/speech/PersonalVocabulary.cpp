#include "app/speech/PersonalVocabulary.h"

#include <unordered_set>

#include "core/text/Locales.h"
#include "core/text/TextFolding.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

namespace nolt::PersonalVocabulary {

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
    // Line breaks are controls, which never join a character with what follows them: cutting at
    // their scalars cuts where cutting at characters would (CR LF leaves an empty piece between).
    std::size_t start = 0;
    for (const Utf8::Scalar scalar : Utf8::scalars(text)) {
        if (Whitespace::contains(Whitespace::Set::newline, scalar.value)) {
            take(text.substr(start, scalar.offset - start));
            start = scalar.offset + scalar.length;
        }
    }
    take(text.substr(start));
    return terms;
}

}  // namespace nolt::PersonalVocabulary
