/*
 * Maps letter case by two routes: pure ASCII text goes through a byte loop, and other text goes to
 * ICU's CaseMap, called with a fixed locale constant or with folding options. The name and word
 * functions are built on the same two mappings: text is cut at a grapheme or white space boundary,
 * the pieces are mapped apart and then joined. Nothing is kept between calls.
 */
#include "core/text/CaseMapping.h"

#include "core/text/Graphemes.h"
#include "core/text/IcuText.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

#include <unicode/casemap.h>

namespace nolt::CaseMapping {

namespace {

constexpr const char* kRootLocale = "";

// ASCII maps within ASCII under the root locale's rules (and default folding), without ICU.
std::string asciiMapped(std::string_view text, char from, char to) {
    // A copy of equal size is enough, since an ASCII letter and its other case are one byte each.
    std::string out(text);
    // Without a branch on each byte, so that the loop runs on vector lanes.
    const auto shift = static_cast<unsigned char>(to - from);
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        // The subtraction wraps within a byte, so one comparison tests both ends of the range.
        // With from = 'A' (65), 'Z' gives 25 and is mapped, while '@' (64) wraps to 255 and is
        // left alone.
        const bool mapped = static_cast<unsigned char>(byte - static_cast<unsigned char>(from)) < 26;
        // Upper-casing relies on wrapping too: the shift 'A' - 'a' is -32, held as 224, and 'b'
        // (98) + 224 = 322, which narrows to 66, 'B'.
        c = static_cast<char>(byte + (mapped ? shift : 0));
    }
    return out;
}

}  // namespace

std::string lowercased(std::string_view text) {
    if (Utf8::isASCII(text)) {
        return asciiMapped(text, 'A', 'a');
    }
    return icutext::transformed(text, "CaseMap::utf8ToLower", [](auto in, icu::ByteSink& out, UErrorCode& status) {
        icu::CaseMap::utf8ToLower(kRootLocale, 0, in, out, nullptr, status);
    });
}

std::string uppercased(std::string_view text) {
    if (Utf8::isASCII(text)) {
        return asciiMapped(text, 'a', 'A');
    }
    return icutext::transformed(text, "CaseMap::utf8ToUpper", [](auto in, icu::ByteSink& out, UErrorCode& status) {
        icu::CaseMap::utf8ToUpper(kRootLocale, 0, in, out, nullptr, status);
    });
}

std::string caseFolded(std::string_view text) { return caseFolded(text, false); }

std::string caseFolded(std::string_view text, bool turkicDottedI) {
    // The Turkic option must bypass the ASCII route even for plain ASCII text, because "I" then
    // folds to "ı", which is two bytes in UTF-8.
    if (!turkicDottedI && Utf8::isASCII(text)) {
        return asciiMapped(text, 'A', 'a');
    }
    const uint32_t options = turkicDottedI ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT;
    return icutext::transformed(text, "CaseMap::utf8Fold", [options](auto in, icu::ByteSink& out, UErrorCode& status) {
        icu::CaseMap::utf8Fold(options, in, out, nullptr, status);
    });
}

std::string nameCased(std::string_view text) {
    // Taking a whole grapheme keeps combining marks with their base letter. The prefix is a view
    // of the start of the text, so its byte size is where the rest begins; empty text gives two
    // empty halves.
    const std::string_view first = Graphemes::prefix(text, 1);
    return uppercased(first) + lowercased(text.substr(first.size()));
}

std::string capitalizedWords(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // npos means that no word is open, so endWord does nothing after leading or repeated white
    // space.
    std::size_t wordStart = std::string_view::npos;
    const auto endWord = [&](std::size_t end) {
        if (wordStart != std::string_view::npos) {
            out += nameCased(text.substr(wordStart, end - wordStart));
            wordStart = std::string_view::npos;
        }
    };
    for (const Utf8::Scalar scalar : Utf8::scalars(text)) {
        if (Whitespace::contains(Whitespace::Set::whiteSpace, scalar.value)) {
            // The word must be written before the white space that ends it, or the output order
            // would change. In "call audio" the space at offset 4 first emits "Call", then itself.
            endWord(scalar.offset);
            out.append(text, scalar.offset, scalar.length);
        } else if (wordStart == std::string_view::npos) {
            wordStart = scalar.offset;
        }
    }
    // A word that runs to the end of the text has no white space after it to close it.
    endWord(text.size());
    return out;
}

}  // namespace nolt::CaseMapping
