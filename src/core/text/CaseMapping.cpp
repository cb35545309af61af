#include "core/text/CaseMapping.h"

#include "core/text/Graphemes.h"
#include "core/text/IcuText.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>

namespace nolt::CaseMapping {

namespace {

constexpr const char* kRootLocale = "";

icu::StringPiece piece(std::string_view text) { return icu::StringPiece(text.data(), static_cast<int32_t>(text.size())); }

}  // namespace

std::string lowercased(std::string_view text) {
    std::string out;
    icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8ToLower(kRootLocale, 0, piece(text), sink, nullptr, status);
    icutext::check(status, "CaseMap::utf8ToLower");
    return out;
}

std::string uppercased(std::string_view text) {
    std::string out;
    icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8ToUpper(kRootLocale, 0, piece(text), sink, nullptr, status);
    icutext::check(status, "CaseMap::utf8ToUpper");
    return out;
}

std::string caseFolded(std::string_view text) {
    std::string out;
    icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8Fold(U_FOLD_CASE_DEFAULT, piece(text), sink, nullptr, status);
    icutext::check(status, "CaseMap::utf8Fold");
    return out;
}

std::string nameCased(std::string_view text) {
    const std::string_view first = Graphemes::prefix(text, 1);
    return uppercased(first) + lowercased(text.substr(first.size()));
}

}  // namespace nolt::CaseMapping
