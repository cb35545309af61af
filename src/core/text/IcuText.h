// Internal glue between the text layer and ICU: UTF-8 views as ICU texts, conversions, and the
// handling of ICU failures that only a broken installation can cause. Not for use outside
// src/core/text; any thread may call these.
#pragma once

#include <unicode/bytestream.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utypes.h>

#include <string>
#include <string_view>

namespace nolt::icutext {

// Ends the process with a message naming the ICU call. Used where ICU can only fail when its
// data is missing or memory ran out, so that callers do not carry errors that cannot happen.
[[noreturn]] void fail(const char* what, UErrorCode status);

inline void check(UErrorCode status, const char* what) {
    if (U_FAILURE(status)) {
        fail(what, status);
    }
}

icu::UnicodeString toUnicode(std::string_view utf8);
std::string toUtf8(const icu::UnicodeString& text);

// The ICU locale of an ICU, POSIX or BCP 47 identifier ("-" is read like "_").
icu::Locale locale(std::string_view identifier);

inline icu::StringPiece piece(std::string_view text) {
    return icu::StringPiece(text.data(), static_cast<int32_t>(text.size()));
}

// The output of an ICU UTF-8 to UTF-8 transformation (case mapping, normalisation):
// `transform(input, sink, status)` writes into a string. `what` names the ICU call.
template <typename Transform>
std::string transformed(std::string_view text, const char* what, Transform&& transform) {
    std::string out;
    icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    transform(piece(text), sink, status);
    check(status, what);
    return out;
}

// A read-only ICU text over UTF-8 bytes, without copying. Native indexes are byte offsets, so
// break iterators and regular expressions report positions in the caller's string. Invalid
// sequences read as U+FFFD. The bytes must outlive this object. Not copyable.
class Utf8Text {
public:
    explicit Utf8Text(std::string_view utf8);
    ~Utf8Text();
    Utf8Text(const Utf8Text&) = delete;
    Utf8Text& operator=(const Utf8Text&) = delete;

    UText* get() { return &text_; }

private:
    UText text_ = UTEXT_INITIALIZER;
};

}  // namespace nolt::icutext
