/*
 * Converts between UTF-8 and ICU's string, locale and UText types, and ends the process when ICU
 * reports a failure.
 */
#include "core/text/IcuText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace nolt::icutext {

void fail(const char* what, UErrorCode status) {
    std::fprintf(stderr, "nolt: ICU failed in %s: %s\n", what, u_errorName(status));
    std::abort();
}

icu::UnicodeString toUnicode(std::string_view utf8) { return icu::UnicodeString::fromUTF8(piece(utf8)); }

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

icu::Locale locale(std::string_view identifier) {
    // The copy can be edited and ends in a null byte, which a string_view does not promise and
    // c_str() below relies on.
    std::string underscored(identifier);
    std::replace(underscored.begin(), underscored.end(), '-', '_');
    return icu::Locale(underscored.c_str());
}

Utf8Text::Utf8Text(std::string_view utf8) {
    UErrorCode status = U_ZERO_ERROR;
    // ICU refuses a null pointer even for an empty text.
    const char* bytes = utf8.empty() ? "" : utf8.data();
    utext_openUTF8(&text_, bytes, static_cast<int64_t>(utf8.size()), &status);
    // A failed open aborts here, so a constructed object holds an open text for the destructor to
    // close.
    check(status, "utext_openUTF8");
}

Utf8Text::~Utf8Text() { utext_close(&text_); }

}  // namespace nolt::icutext
