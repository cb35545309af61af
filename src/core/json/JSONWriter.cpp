#include "core/json/JSONWriter.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>

namespace nolt {

namespace {

// Doubles below this magnitude are exact integers when they have no fraction.
constexpr double kExactIntegerLimit = 9007199254740992.0;  // 2^53

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Whether any byte of `word` is below `limit` (at most 128), and whether any equals `byte`.
constexpr std::uint64_t hasByteBelow(std::uint64_t word, std::uint8_t limit) {
    return (word - kOnes * limit) & ~word & kHighBits;
}
constexpr std::uint64_t hasByte(std::uint64_t word, std::uint8_t byte) {
    return hasByteBelow(word ^ (kOnes * byte), 1);
}

bool needsEscape(unsigned char c, bool escapeSlashes) {
    return c < 0x20 || c == '"' || c == '\\' || (c == '/' && escapeSlashes);
}

// Whether a word of eight text bytes holds one that must be escaped.
bool holdsEscape(std::uint64_t word, bool escapeSlashes) {
    return ((hasByteBelow(word, 0x20) | hasByte(word, '"') | hasByte(word, '\\') |
             (escapeSlashes ? hasByte(word, '/') : 0))) != 0;
}

struct TextScan {
    bool escapes = false;   // some byte must be escaped
    bool nonASCII = false;  // some byte is outside ASCII, so the text needs the UTF-8 check
};

// Looks at the text a word of eight bytes at a time (the last word overlapping the one before).
TextScan scan(std::string_view text, bool escapeSlashes) {
    const char* const bytes = text.data();
    const std::size_t size = text.size();
    if (size < 8) {
        TextScan result;
        for (const char byte : text) {
            const auto c = static_cast<unsigned char>(byte);
            result.escapes |= needsEscape(c, escapeSlashes);
            result.nonASCII |= c >= 0x80;
        }
        return result;
    }
    std::uint64_t highBits = 0;
    bool escapes = false;
    for (std::size_t i = 0;; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + std::min(i, size - 8), 8);
        highBits |= word & kHighBits;
        escapes |= holdsEscape(word, escapeSlashes);
        if (i + 8 >= size) {
            break;
        }
    }
    return TextScan{.escapes = escapes, .nonASCII = highBits != 0};
}

// Appends `text` as a JSON string, or returns false and appends nothing when the text is not
// valid UTF-8. Most texts need no escape and are appended in one copy.
bool appendString(std::string& out, std::string_view text, bool escapeSlashes) {
    static constexpr char kHex[] = "0123456789abcdef";
    const TextScan found = scan(text, escapeSlashes);
    if (found.nonASCII && !simdjson::validate_utf8(text.data(), text.size())) {
        return false;
    }
    out.reserve(out.size() + text.size() + 2);
    out += '"';
    if (!found.escapes) {
        out.append(text);
        out += '"';
        return true;
    }
    std::size_t copied = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!needsEscape(c, escapeSlashes)) {
            continue;
        }
        out.append(text, copied, i - copied);
        copied = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '/': out += "\\/"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    out.append(text, copied);
    out += '"';
    return true;
}

void appendInteger(std::string& out, std::int64_t number) {
    std::array<char, 24> digits;
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), number);
    out.append(digits.data(), result.ptr);
}

void appendNumber(std::string& out, double number) {
    if (std::fabs(number) < kExactIntegerLimit && number == std::trunc(number)) {
        appendInteger(out, static_cast<std::int64_t>(number));
        return;
    }
    std::array<char, 32> digits;
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), number);
    out.append(digits.data(), result.ptr);
}

}  // namespace

JSONWriter::JSONWriter(JSONStyle style) : style_(style), out_(&output_) {}

std::expected<std::string, JSONError> JSONWriter::write(const JSONValue& value, JSONStyle style) {
    JSONWriter writer(style);
    writer.value(value);
    return std::move(writer).finish();
}

void JSONWriter::beginObject() { open(true, style_.sortedKeys); }
void JSONWriter::endObject() { close(true); }
void JSONWriter::beginArray() { open(false, false); }
void JSONWriter::endArray() { close(false); }

void JSONWriter::key(std::string_view key) {
    if (failed()) {
        return;
    }
    if (frames_.empty() || !frames_.back().object || frames_.back().awaitingValue) {
        misuse();
        return;
    }
    Frame& frame = frames_.back();
    frame.awaitingValue = true;
    ++frame.count;
    if (frame.sorted) {
        // Held raw for sorting, escaped when the object ends; checked now so nothing invalid is held.
        if (!simdjson::validate_utf8(key.data(), key.size())) {
            fail(JSONError::Code::invalidText);
            return;
        }
        frame.members.push_back(Member{std::string(key), {}});
        out_ = &frame.members.back().text;
        return;
    }
    separate(*out_, frame.count - 1, frames_.size());
    if (!appendKey(*out_, key)) {
        fail(JSONError::Code::invalidText);
    }
}

void JSONWriter::string(std::string_view text) {
    if (beginValue() && !appendString(*out_, text, style_.escapeSlashes)) {
        fail(JSONError::Code::invalidText);
    }
}

void JSONWriter::number(double number) {
    if (!std::isfinite(number)) {
        if (!failed()) {
            fail(JSONError::Code::nonFiniteNumber);
        }
        return;
    }
    if (beginValue()) {
        appendNumber(*out_, number);
    }
}

void JSONWriter::integer(std::int64_t number) {
    if (beginValue()) {
        appendInteger(*out_, number);
    }
}

void JSONWriter::boolean(bool flag) {
    if (beginValue()) {
        *out_ += flag ? "true" : "false";
    }
}

void JSONWriter::null() {
    if (beginValue()) {
        *out_ += "null";
    }
}

void JSONWriter::value(const JSONValue& value) {
    switch (value.kind()) {
    case JSONKind::string: string(*value.string()); break;
    case JSONKind::number: number(*value.number()); break;
    case JSONKind::boolean: boolean(*value.boolean()); break;
    case JSONKind::null: null(); break;
    case JSONKind::array:
    case JSONKind::object:
        if (beginValue()) {
            if (const std::optional<JSONError::Code> failure = appendValue(*out_, value, frames_.size())) {
                fail(*failure);
            }
        }
        break;
    }
}

// Writes a whole value directly: a JSONValue is well formed by construction, so it needs none
// of the checks of the streaming calls, and its objects iterate in key byte order, which every
// style accepts. `depth` is the number of containers around it. Stops at the first text or
// number that cannot be written and returns why.
std::optional<JSONError::Code> JSONWriter::appendValue(std::string& out, const JSONValue& value,
                                                       std::size_t depth) const {
    switch (value.kind()) {
    case JSONKind::string:
        if (!appendString(out, *value.string(), style_.escapeSlashes)) {
            return JSONError::Code::invalidText;
        }
        return std::nullopt;
    case JSONKind::number:
        if (!std::isfinite(*value.number())) {
            return JSONError::Code::nonFiniteNumber;
        }
        appendNumber(out, *value.number());
        return std::nullopt;
    case JSONKind::boolean: out += *value.boolean() ? "true" : "false"; return std::nullopt;
    case JSONKind::null: out += "null"; return std::nullopt;
    case JSONKind::array: {
        const JSONValue::Array& elements = *value.array();
        out += '[';
        for (std::size_t i = 0; i < elements.size(); ++i) {
            separate(out, i, depth + 1);
            if (const std::optional<JSONError::Code> failure = appendValue(out, elements[i], depth + 1)) {
                return failure;
            }
        }
        closeContainer(out, ']', !elements.empty(), depth + 1);
        return std::nullopt;
    }
    case JSONKind::object: {
        out += '{';
        std::size_t index = 0;
        for (const auto& [key, member] : *value.object()) {
            separate(out, index++, depth + 1);
            if (!appendKey(out, key)) {
                return JSONError::Code::invalidText;
            }
            if (const std::optional<JSONError::Code> failure = appendValue(out, member, depth + 1)) {
                return failure;
            }
        }
        closeContainer(out, '}', index > 0, depth + 1);
        return std::nullopt;
    }
    }
    return std::nullopt;
}

std::expected<std::string, JSONError> JSONWriter::finish() && {
    if (!failed() && (!rootStarted_ || !frames_.empty())) {
        misuse();
    }
    if (error_) {
        return std::unexpected(std::move(*error_));
    }
    return std::move(output_);
}

bool JSONWriter::beginValue() {
    if (failed()) {
        return false;
    }
    if (frames_.empty()) {
        if (rootStarted_) {
            misuse();
            return false;
        }
        rootStarted_ = true;
        return true;
    }
    Frame& frame = frames_.back();
    if (frame.object) {
        if (!frame.awaitingValue) {
            misuse();
            return false;
        }
        frame.awaitingValue = false;
        return true;
    }
    separate(*out_, frame.count++, frames_.size());
    return true;
}

void JSONWriter::open(bool object, bool sorted) {
    if (!beginValue()) {
        return;
    }
    *out_ += object ? '{' : '[';
    frames_.push_back(Frame{.object = object, .sorted = sorted});
    out_ = sinkOf(frames_.size());
}

void JSONWriter::close(bool object) {
    if (failed()) {
        return;
    }
    if (frames_.empty() || frames_.back().object != object || frames_.back().awaitingValue) {
        misuse();
        return;
    }
    Frame& frame = frames_.back();
    const std::size_t depth = frames_.size();
    std::string& target = *sinkOf(depth - 1);
    if (frame.sorted) {
        std::stable_sort(frame.members.begin(), frame.members.end(),
                         [](const Member& a, const Member& b) { return a.key < b.key; });
        for (std::size_t i = 0; i < frame.members.size(); ++i) {
            separate(target, i, depth);
            appendKey(target, frame.members[i].key);  // checked when it was written
            target += frame.members[i].text;
        }
    }
    closeContainer(target, object ? '}' : ']', frame.count > 0, depth);
    frames_.pop_back();
    out_ = sinkOf(frames_.size());
}

// A member's key and the colon after it; false when the key is not valid UTF-8.
bool JSONWriter::appendKey(std::string& out, std::string_view key) const {
    if (!appendString(out, key, style_.escapeSlashes)) {
        return false;
    }
    if (style_.pretty) {
        out += " : ";
    } else {
        out += ':';
    }
    return true;
}

// The closing bracket of a container at `depth`, on its own line at the parent's indent when
// the container is pretty and not empty.
void JSONWriter::closeContainer(std::string& out, char bracket, bool hasContent, std::size_t depth) const {
    if (style_.pretty && hasContent) {
        out += '\n';
        out.append(2 * (depth - 1), ' ');
    }
    out += bracket;
}

// Before member or element `index` of a container at `depth` (1 for the top-level one).
void JSONWriter::separate(std::string& out, std::size_t index, std::size_t depth) const {
    if (index > 0) {
        out += ',';
    }
    if (style_.pretty) {
        out += '\n';
        out.append(2 * depth, ' ');
    }
}

// Where text goes while the first `frameCount` frames are open: the open member of the
// innermost sorted object among them, or the output itself.
std::string* JSONWriter::sinkOf(std::size_t frameCount) {
    for (std::size_t i = frameCount; i-- > 0;) {
        if (frames_[i].sorted && !frames_[i].members.empty()) {
            return &frames_[i].members.back().text;
        }
    }
    return &output_;
}

void JSONWriter::fail(JSONError::Code code) {
    error_ = JSONError{.code = code};
}

void JSONWriter::misuse() {
    assert(!"JSONWriter misuse: a call out of order");
    fail(JSONError::Code::writerMisuse);
}

}  // namespace nolt
