/*
 * Normalises through ICU's shared normalisers. ASCII text is already in both forms, so it returns
 * early without reaching ICU. The equality test goes from cheap to costly: bytes first, then a
 * check of both forms, and normalised copies only when at least one text is not in NFC.
 */
#include "core/text/Normalization.h"

#include "core/text/IcuText.h"
#include "core/text/Utf8.h"

#include <unicode/normalizer2.h>

namespace nolt::Normalization {

namespace {

const icu::Normalizer2& nfcNormalizer() {
    UErrorCode status = U_ZERO_ERROR;
    // ICU owns this instance, so it must not be deleted, and a reference to it can be handed out.
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    icutext::check(status, "Normalizer2::getNFCInstance");
    return *normalizer;
}

const icu::Normalizer2& nfdNormalizer() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFDInstance(status);
    icutext::check(status, "Normalizer2::getNFDInstance");
    return *normalizer;
}

std::string normalized(const icu::Normalizer2& normalizer, std::string_view text) {
    return icutext::transformed(text, "Normalizer2::normalizeUTF8",
                                [&normalizer](icu::StringPiece in, icu::ByteSink& out, UErrorCode& status) {
                                    normalizer.normalizeUTF8(0, in, out, nullptr, status);
                                });
}

}  // namespace

std::string nfc(std::string_view text) {
    if (Utf8::isASCII(text)) {
        return std::string(text);
    }
    return normalized(nfcNormalizer(), text);
}

std::string nfd(std::string_view text) {
    if (Utf8::isASCII(text)) {
        return std::string(text);
    }
    return normalized(nfdNormalizer(), text);
}

bool isNFC(std::string_view text) {
    if (Utf8::isASCII(text)) {
        return true;
    }
    UErrorCode status = U_ZERO_ERROR;
    const bool normal = nfcNormalizer().isNormalizedUTF8(icutext::piece(text), status);
    icutext::check(status, "Normalizer2::isNormalizedUTF8");
    return normal;
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b) {
        return true;
    }
    // Two texts in NFC are equivalent only when their bytes match, and these already differ.
    // Composed "é" against "e" plus U+0301 gets past this test, since the second is not in NFC.
    if (isNFC(a) && isNFC(b)) {
        return false;
    }
    return nfc(a) == nfc(b);
}

}  // namespace nolt::Normalization
