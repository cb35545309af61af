#include "core/json/JSONDocument.h"

#include "core/json/SimdjsonHandles.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

namespace nolt {

namespace dom = simdjson::dom;

struct JSONDocument::Parsed {
    dom::parser parser;
};

namespace {

JSONError::Code codeFor(simdjson::error_code error) {
    switch (error) {
    case simdjson::UTF8_ERROR: return JSONError::Code::invalidUTF8;
    case simdjson::DEPTH_ERROR: return JSONError::Code::tooDeep;
    case simdjson::NUMBER_ERROR: return JSONError::Code::invalidNumber;
    case simdjson::CAPACITY:
    case simdjson::MEMALLOC: return JSONError::Code::tooLarge;
    default: return JSONError::Code::syntax;
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// True for an integer token (an optional minus, then digits without a leading zero) whose
// value fits neither 64-bit type, which the parser refuses instead of rounding.
bool isOversizedInteger(std::string_view token) {
    const bool negative = token.front() == '-';
    const std::string_view digits = token.substr(negative ? 1 : 0);
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) {
        return false;
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (error == std::errc::result_out_of_range) {
        return true;
    }
    return negative && magnitude > (std::uint64_t{1} << 63);
}

// The text with ".0" after every integer that does not fit 64 bits, so that the parser reads
// it as the nearest double like any other number beyond 2^53; nullopt when there is none.
// Used only after the parser refused a number, so ordinary documents never pay for it.
std::optional<std::string> withOversizedIntegersAsDoubles(std::string_view text) {
    std::string rewritten;
    std::size_t copied = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (c != '-' && !isDigit(c)) {
            continue;
        }
        std::size_t end = i + 1;
        while (end < text.size() && isDigit(text[end])) {
            ++end;
        }
        const bool hasFraction = end < text.size() && (text[end] == '.' || text[end] == 'e' || text[end] == 'E');
        if (!hasFraction && isOversizedInteger(text.substr(i, end - i))) {
            rewritten.append(text.substr(copied, end - copied));
            rewritten.append(".0");
            copied = end;
        }
        while (end < text.size() && (isDigit(text[end]) || text[end] == '.' || text[end] == 'e' ||
                                     text[end] == 'E' || text[end] == '+' || text[end] == '-')) {
            ++end;
        }
        i = end - 1;
    }
    if (copied == 0) {
        return std::nullopt;
    }
    rewritten.append(text.substr(copied));
    return rewritten;
}

simdjson::error_code parseInto(dom::parser& parser, std::string_view text, std::size_t maxDepth,
                               dom::element& root) {
    if (simdjson::error_code error = parser.allocate(text.size(), maxDepth); error != simdjson::SUCCESS) {
        return error;
    }
    return parser.parse(text.data(), text.size()).get(root);
}

}  // namespace

std::expected<JSONDocument, JSONError> JSONDocument::parse(std::string_view text, std::size_t maxDepth) {
    auto parsed = std::make_unique<Parsed>();
    dom::element root;
    simdjson::error_code error = parseInto(parsed->parser, text, maxDepth, root);
    if (error == simdjson::NUMBER_ERROR) {
        if (const std::optional<std::string> rewritten = withOversizedIntegersAsDoubles(text)) {
            error = parseInto(parsed->parser, *rewritten, maxDepth, root);
        }
    }
    if (error != simdjson::SUCCESS) {
        return std::unexpected(JSONError{.code = codeFor(error)});
    }
    return JSONDocument(std::move(parsed), JSONElement(simdjsonHandles::pack(root), simdjsonHandles::kindOf(root)));
}

JSONDocument::JSONDocument(std::unique_ptr<Parsed> parsed, JSONElement root) noexcept
    : parsed_(std::move(parsed)), root_(root) {}

JSONDocument::JSONDocument(JSONDocument&&) noexcept = default;
JSONDocument& JSONDocument::operator=(JSONDocument&&) noexcept = default;
JSONDocument::~JSONDocument() = default;

}  // namespace nolt
