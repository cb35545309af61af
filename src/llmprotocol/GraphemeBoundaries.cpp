/*
 * Finds character boundaries as byte offsets, by simple counting where one byte is one character
 * and through ICU's root-locale rules otherwise. If ICU cannot be set up, it falls back to
 * counting bytes, so callers receive a list in either case.
 */
#include "llmprotocol/GraphemeBoundaries.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include <memory>

namespace nolt {

namespace {

bool isASCII(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<size_t> graphemeBoundaries(std::string_view text) {
    std::vector<size_t> boundaries;
    boundaries.reserve(text.size() + 1);
    // Printable ASCII and line feeds are one character per byte, except "\r\n".
    if (isASCII(text) && text.find("\r\n") == std::string_view::npos) {
        // The bound is inclusive so that the text's length is listed too: "abc" gives 0, 1, 2, 3.
        for (size_t i = 0; i <= text.size(); ++i) {
            boundaries.push_back(i);
        }
        return boundaries;
    }
    UErrorCode status = U_ZERO_ERROR;
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !characters) {
        utext_close(utext);
        // Without ICU's rules, count bytes: a safe over-estimate of the boundaries.
        for (size_t i = 0; i <= text.size(); ++i) {
            boundaries.push_back(i);
        }
        return boundaries;
    }
    // The iterator reads through `utext`, which must stay open until the loop ends. Over UTF-8 the
    // positions are byte offsets: "é\r\n" gives 0, 2, 4.
    characters->setText(utext, status);
    for (int32_t at = characters->first(); at != icu::BreakIterator::DONE; at = characters->next()) {
        boundaries.push_back(static_cast<size_t>(at));
    }
    utext_close(utext);
    return boundaries;
}

}  // namespace nolt
