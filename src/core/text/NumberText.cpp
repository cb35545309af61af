/*
 * Formats doubles with fmt and std::to_chars, and parses them with strtod_l under a C locale of
 * its own, so the process locale plays no part.
 */
#include "core/text/NumberText.h"

#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace nolt::NumberText {

namespace {

locale_t cLocale() {
    // Created once on first use and kept for the life of the process, so every parse shares it.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

bool isCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

std::string fixed(double value, int fractionDigits) { return fmt::format("{:.{}f}", value, fractionDigits); }

std::string shortestWithFraction(double value) {
    if (!std::isfinite(value)) {
        return fmt::format("{}", value);
    }
    // The longest plain form of a double: 309 integer digits, or 17 significant digits after
    // 323 leading zeros of a fraction.
    std::array<char, 400> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    std::string text(buffer.data(), error == std::errc() ? end : buffer.data());
    if (text.find('.') == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::optional<double> parseCDouble(std::string_view text) {
    // strtod skips leading white space, so the end check below would not notice it.
    if (text.empty() || isCSpace(text.front())) {
        return std::nullopt;
    }
    const std::string terminated(text);
    char* end = nullptr;
    // A successful strtod leaves errno as it was, so an old ERANGE would be taken for this call's.
    errno = 0;
    const double value = strtod_l(terminated.c_str(), &end, cLocale());
    const bool rangeError = errno == ERANGE;
    if (end != terminated.c_str() + terminated.size()) {
        return std::nullopt;
    }
    // ERANGE alone does not reject, as it may also accompany a tiny non-zero result. "1e400"
    // overflows to infinity and is refused, while a written "inf" raises no range error and
    // parses.
    if (rangeError && (std::isinf(value) || value == 0)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace nolt::NumberText
