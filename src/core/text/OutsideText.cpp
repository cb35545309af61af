/*
 * Filters text scalar by scalar, with one predicate behind both the test and the removal, so text
 * cleaned under a setting passes the test under the same setting.
 */
#include "core/text/OutsideText.h"

#include "core/text/Utf8.h"

namespace nolt::OutsideText {

namespace {

bool isControl(char32_t scalar, Allowed allowed) {
    if (allowed == Allowed::lineBreaks && (scalar == U'\t' || scalar == U'\n' || scalar == U'\r')) return false;
    return scalar < 0x20 || (scalar >= 0x7F && scalar <= 0x9F) || (scalar >= 0x202A && scalar <= 0x202E) ||
           (scalar >= 0x2066 && scalar <= 0x2069);
}

}  // namespace

bool holdsControls(std::string_view text, Allowed allowed) {
    for (const Utf8::Scalar scalar : Utf8::scalars(text)) {
        if (isControl(scalar.value, allowed)) return true;
    }
    return false;
}

std::string cleaned(std::string_view text, Allowed allowed) {
    // Ill-formed text goes through the loop below even when it holds no controls, since only
    // rebuilding it replaces the bad bytes.
    if (Utf8::isValid(text) && !holdsControls(text, allowed)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (const Utf8::Scalar scalar : Utf8::scalars(text)) {
        if (!isControl(scalar.value, allowed)) Utf8::append(out, scalar.value);
    }
    return out;
}

// Cleaning comes first, because a U+2069 left inside the name would close the isolate early.
std::string isolated(std::string_view name) { return "\u2068" + cleaned(name) + "\u2069"; }

}  // namespace nolt::OutsideText
