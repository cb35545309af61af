#include "core/json/JSONDocument.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

namespace nolt {

namespace dom = simdjson::dom;

static_assert(JSONDocument::kSpareRoom >= simdjson::SIMDJSON_PADDING);

// The parsed tape and strings, and the view of them that elements point to. The parser that
// fills the document is needed only while parsing.
struct JSONDocument::Parsed {
    dom::document document;
    JSONTape tape;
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
    const std::from_chars_result read = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (read.ec == std::errc::result_out_of_range) {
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
        while (end < text.size() && (isDigit(text[end]) || text[end] == '.' || text[end] == 'e' || text[end] == 'E' ||
                                     text[end] == '+' || text[end] == '-')) {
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

// Documents up to this size are parsed by a parser the thread keeps: a library's load parses
// thousands of them, and making a parser's buffers afresh for each cost about a tenth of
// decoding a meeting.
// A larger document gets a parser of its own, so that no thread keeps the buffers of the
// largest document it ever read.
constexpr std::size_t kKeptParserBytes = std::size_t{1} << 20;
// The kept parser grows in steps of this many bytes, not at every slightly longer document.
constexpr std::size_t kKeptParserStep = std::size_t{64} << 10;

// `padded`: the text's buffer holds simdjson::SIMDJSON_PADDING readable bytes past its end, so
// the parser reads it in place instead of in a padded copy.
simdjson::error_code parseInto(dom::document& document, std::string_view text, std::size_t maxDepth,
                               bool padded = false) {
    if (text.size() > kKeptParserBytes) {
        dom::parser parser;
        if (simdjson::error_code error = parser.allocate(text.size(), maxDepth); error != simdjson::SUCCESS) {
            return error;
        }
        return parser.parse_into_document(document, text.data(), text.size(), !padded).error();
    }
    thread_local dom::parser kept;
    if (kept.capacity() < text.size() || kept.max_depth() != maxDepth) {
        const std::size_t capacity = std::max(kept.capacity(), (text.size() / kKeptParserStep + 1) * kKeptParserStep);
        if (simdjson::error_code error = kept.allocate(capacity, maxDepth); error != simdjson::SUCCESS) {
            return error;
        }
    }
    return kept.parse_into_document(document, text.data(), text.size(), !padded).error();
}

}  // namespace

std::expected<JSONDocument, JSONError> JSONDocument::parse(std::string_view text, std::size_t maxDepth) {
    return parse(text, maxDepth, false);
}

std::expected<JSONDocument, JSONError> JSONDocument::parseTaking(std::string text, std::size_t maxDepth) {
    if (text.capacity() - text.size() < kSpareRoom) text.reserve(text.size() + kSpareRoom);
    return parse(text, maxDepth, true);
}

std::expected<JSONDocument, JSONError> JSONDocument::parseInPlace(const std::string& text, std::size_t maxDepth) {
    return parse(text, maxDepth, text.capacity() - text.size() >= kSpareRoom);
}

std::expected<JSONDocument, JSONError> JSONDocument::parse(std::string_view text, std::size_t maxDepth, bool padded) {
    std::unique_ptr<Parsed> parsed = spare() ? std::move(spare()) : std::make_unique<Parsed>();
    simdjson::error_code error = parseInto(parsed->document, text, maxDepth, padded);
    if (error == simdjson::NUMBER_ERROR) {
        if (const std::optional<std::string> rewritten = withOversizedIntegersAsDoubles(text)) {
            error = parseInto(parsed->document, *rewritten, maxDepth);
        }
    }
    if (error != simdjson::SUCCESS) {
        return std::unexpected(JSONError{.code = codeFor(error)});
    }
    parsed->tape = JSONTape{.words = parsed->document.tape.get(), .strings = parsed->document.string_buf.get()};
    return JSONDocument(std::move(parsed));
}

JSONDocument::JSONDocument(std::unique_ptr<Parsed> parsed) noexcept
    : parsed_(std::move(parsed)), tape_(&parsed_->tape) {}

JSONDocument::JSONDocument(JSONDocument&&) noexcept = default;
JSONDocument& JSONDocument::operator=(JSONDocument&&) noexcept = default;
// A form made for a document beyond the kept parser's size is not kept: the thread would hold
// the largest document's buffers until the run ends.
JSONDocument::~JSONDocument() {
    if (reuseScopes() > 0 && parsed_ && !spare() && parsed_->document.capacity() <= kKeptParserBytes) {
        spare() = std::move(parsed_);
    }
}

std::unique_ptr<JSONDocument::Parsed>& JSONDocument::spare() {
    thread_local std::unique_ptr<Parsed> kept;
    return kept;
}

int& JSONDocument::reuseScopes() {
    thread_local int scopes = 0;
    return scopes;
}

JSONDocument::ReusedBuffers::ReusedBuffers() { ++reuseScopes(); }

JSONDocument::ReusedBuffers::~ReusedBuffers() {
    if (--reuseScopes() == 0) spare().reset();
}

}  // namespace nolt
