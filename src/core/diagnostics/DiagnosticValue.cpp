#include "core/diagnostics/DiagnosticValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/text/Graphemes.h"
#include "core/text/NumberText.h"

namespace nolt {

namespace {

constexpr std::size_t kMaxTextCharacters = ConstantText::kMaxTokenCharacters;
constexpr std::size_t kMaxVersionCharacters = 40;
constexpr std::size_t kMaxDomainCharacters = 80;
// Below this magnitude every whole double is written as an integer; the shortest form of
// larger ones may take an exponent.
constexpr double kIntegerTextLimit = 1e15;

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAsciiAlphanumeric(char c) { return isAsciiDigit(c) || isAsciiLetter(c); }
bool isTokenCharacter(char c) {
    return isAsciiAlphanumeric(c) || c == '.' || c == '_' || c == '-' || c == ' ' || c == '(' || c == ')';
}
bool isDomainCharacter(char c) { return isAsciiAlphanumeric(c) || c == '_' || c == '.'; }

// A JSON string of `text`. Escaping works on single bytes: only ASCII scalars are escaped, and
// the bytes of every other scalar are copied as they are.
std::string quoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte <= 0x1F) {
            out.append("\\u00");
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xF]);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
    return out;
}

std::string integerText(std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string roundedNumber(double value, double scale) {
    if (!std::isfinite(value)) return "null";
    const double scaled = value * scale;
    // std::round takes halves away from zero. A value too large to scale has no fraction left.
    const double rounded = std::isfinite(scaled) ? std::round(scaled) / scale : value;
    if (std::fabs(rounded) < kIntegerTextLimit) {
        if (rounded == std::trunc(rounded)) return integerText(static_cast<std::int64_t>(rounded));  // -0 becomes 0
        // The shortest text that reads back; below the limit a fraction is never written
        // with an exponent.
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed);
        return std::string(buffer, result.ptr);
    }
    return NumberText::shortestWithFraction(rounded);
}

// [0-9]+(\.[0-9]+)*( \([0-9A-Za-z]+\))? over the whole text.
bool isVersionText(std::string_view text) {
    std::size_t at = 0;
    const auto run = [&](bool (*accepts)(char)) {
        const std::size_t start = at;
        while (at < text.size() && accepts(text[at])) ++at;
        return at > start;
    };
    if (!run(isAsciiDigit)) return false;
    while (at < text.size() && text[at] == '.') {
        ++at;
        if (!run(isAsciiDigit)) return false;
    }
    if (at == text.size()) return true;
    if (text.substr(at, 2) != " (") return false;
    at += 2;
    if (!run(isAsciiAlphanumeric)) return false;
    return at + 1 == text.size() && text[at] == ')';
}

bool isAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

}  // namespace

DiagnosticValue DiagnosticValue::integer(std::int64_t value) { return DiagnosticValue(integerText(value)); }

DiagnosticValue DiagnosticValue::bytes(std::int64_t byteCount) { return integer(byteCount); }

DiagnosticValue DiagnosticValue::boolean(bool value) { return DiagnosticValue(value ? "true" : "false"); }

DiagnosticValue DiagnosticValue::number(double value) { return DiagnosticValue(roundedNumber(value, 1000.0)); }

DiagnosticValue DiagnosticValue::seconds(double seconds) { return DiagnosticValue(roundedNumber(seconds, 10.0)); }

DiagnosticValue DiagnosticValue::token(ConstantText text) {
    const std::string_view literal = text.view();
    std::string rendered;
    rendered.reserve(std::min(literal.size(), kMaxTextCharacters) + 2);
    rendered.push_back('"');
    if (text.isToken()) {
        rendered.append(literal);
    } else if (isAscii(literal)) {
        // Every ASCII byte is a character of its own, except CR LF: one character, whose bytes
        // are both dropped.
        std::size_t characters = 0;
        for (std::size_t at = 0; at < literal.size() && characters < kMaxTextCharacters; ++at) {
            if (!(literal[at] == '\n' && at > 0 && literal[at - 1] == '\r')) ++characters;
            if (isTokenCharacter(literal[at])) rendered.push_back(literal[at]);
        }
    } else {
        // Whole characters: "e" with a combining accent is not an ASCII letter and goes entirely.
        for (std::string_view character : Graphemes::characters(Graphemes::prefix(literal, kMaxTextCharacters))) {
            if (character.size() == 1 && isTokenCharacter(character.front())) rendered.push_back(character.front());
        }
    }
    rendered.push_back('"');
    return DiagnosticValue(std::move(rendered));
}

DiagnosticValue DiagnosticValue::storedName(std::string_view text) {
    return DiagnosticValue(quoted(Graphemes::prefix(text, kMaxTextCharacters)));
}

DiagnosticValue DiagnosticValue::version(std::string_view text) {
    // A matching text is ASCII without line breaks, so its bytes are its characters.
    const bool valid = text.size() <= kMaxVersionCharacters && isVersionText(text);
    return DiagnosticValue(quoted(valid ? text : "invalid"));
}

DiagnosticValue DiagnosticValue::domain(std::string_view text) {
    bool valid = !text.empty() && text.size() <= kMaxDomainCharacters;
    for (std::size_t at = 0; valid && at < text.size(); ++at) valid = isDomainCharacter(text[at]);
    return DiagnosticValue(quoted(valid ? text : "other"));
}

}  // namespace nolt
