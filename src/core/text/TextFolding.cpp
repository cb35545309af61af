/*
 * Brings texts to a common form by a chain of steps, each working on the result of the one before,
 * and compares them as bytes. Width, case and marks are optional steps; text that leaves the ASCII
 * shortcut always ends in NFC. `contains` folds both sides with the same options, without which
 * their bytes would not be comparable.
 */
#include "core/text/TextFolding.h"

#include "core/text/CaseMapping.h"
#include "core/text/CharacterProperties.h"
#include "core/text/IcuText.h"
#include "core/text/Normalization.h"
#include "core/text/Utf8.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include <string>

namespace nolt::TextFolding {

namespace {

bool usesTurkicDottedI(std::string_view locale) {
    if (locale.empty()) {
        return false;
    }
    // Kept in a variable because getLanguage() returns a pointer into the Locale.
    const icu::Locale parsed = icutext::locale(locale);
    const std::string_view language = parsed.getLanguage();
    return language == "tr" || language == "az";
}

std::string widthFolded(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    icutext::check(status, "Normalizer2::getNFKCInstance");
    std::string out;
    out.reserve(text.size());
    for (const Utf8::Scalar s : Utf8::scalars(text)) {
        const UChar32 c = static_cast<UChar32>(s.value);
        const int32_t type = u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE);
        icu::UnicodeString mapping;
        // Only wide and narrow forms are replaced; other compatibility characters such as "²" or
        // "ﬁ" stay, which full NFKC would change.
        if ((type == U_DT_WIDE || type == U_DT_NARROW) && nfkc->getRawDecomposition(c, mapping)) {
            mapping.toUTF8String(out);
        } else {
            // Copies the source bytes rather than the decoded value, so ill-formed input is not
            // altered.
            out.append(text.substr(s.offset, s.length));
        }
    }
    return out;
}

// The result stays decomposed, so the caller must compose it. "é" becomes "e" and U+0301, which is
// dropped; "ø" has no decomposition and stays.
std::string withoutNonspacingMarks(std::string_view text) {
    const std::string decomposed = Normalization::nfd(text);
    std::string out;
    out.reserve(decomposed.size());
    for (const Utf8::Scalar s : Utf8::scalars(decomposed)) {
        if (!CharacterProperties::isNonspacingMark(s.value)) {
            out.append(decomposed, s.offset, s.length);
        }
    }
    return out;
}

}  // namespace

// A Turkic locale takes the long way even for ASCII, because "I" folds to "ı" there.
std::string folded(std::string_view text, const FoldOptions& options) {
    // ASCII has no width forms, marks or compositions, so only its case can fold.
    if (Utf8::isASCII(text) && !usesTurkicDottedI(options.locale)) {
        return options.caseInsensitive ? CaseMapping::caseFolded(text) : std::string(text);
    }
    std::string out(text);
    if (options.widthInsensitive) {
        out = widthFolded(out);
    }
    if (options.caseInsensitive) {
        // Before decomposition, so that a Turkish "İ" folds to "i" rather than losing its dot
        // first and folding to "ı".
        out = CaseMapping::caseFolded(out, usesTurkicDottedI(options.locale));
    }
    if (options.diacriticInsensitive) {
        out = withoutNonspacingMarks(out);
    }
    // Joins what earlier steps left apart: Hangul syllables split by the mark removal, or
    // half-width "ｶﾞ", which width folding turns into "カ" and a combining mark.
    return Normalization::nfc(out);
}

std::string key(std::string_view text) { return folded(text); }

bool contains(std::string_view text, std::string_view part, const FoldOptions& options) {
    if (part.empty()) {
        return false;
    }
    const std::string foldedPart = folded(part, options);
    // A part made only of marks, such as a lone U+0301, can fold to nothing, and find() would
    // report an empty string in every text.
    if (foldedPart.empty()) {
        return false;
    }
    return folded(text, options).find(foldedPart) != std::string::npos;
}

}  // namespace nolt::TextFolding
