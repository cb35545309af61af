#include "core/json/JSONWriter.h"

#include "core/base/UUID.h"
#include "core/json/JSONEscaping.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>

namespace nolt {

namespace {

// Doubles below this magnitude are exact integers when they have no fraction.
constexpr double kExactIntegerLimit = 9007199254740992.0;  // 2^53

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

void JSONWriter::key(std::string_view key) { keyOf(key, false); }

void JSONWriter::key(const UUID& id) {
    const UUID::Characters text = id.characters();
    keyOf(std::string_view(text.data(), text.size()), true);
}

void JSONWriter::keyOf(std::string_view key, bool plain) {
    if (failed()) {
        return;
    }
    if (depth_ == 0 || !top().object || top().awaitingValue) {
        misuse();
        return;
    }
    Frame& frame = top();
    frame.awaitingValue = true;
    ++frame.count;
    if (frame.sorted && frame.members.empty()) {
        StreamedMembers& streamed = frame.streamed;
        if (streamed.members.empty() || !(key < streamed.key(streamed.members.back()))) {
            // Still in order: written where it goes, remembered in case a later key is not.
            const std::size_t start = out_->size();
            separate(*out_, frame.count - 1, depth_);
            if (!appendKey(*out_, key, plain)) {
                fail(JSONError::Code::invalidText);
                return;
            }
            streamed.members.push_back(Streamed{streamed.keys.size(), key.size(), start, out_->size()});
            streamed.keys.append(key);
            return;
        }
        holdStreamed(frame);
    }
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
    separate(*out_, frame.count - 1, depth_);
    if (!appendKey(*out_, key, plain)) {
        fail(JSONError::Code::invalidText);
    }
}

// Moves the members written out so far into `members`, in their order, and takes their text
// back out of where it went, so the object's end sorts them with the rest.
void JSONWriter::holdStreamed(Frame& frame) {
    std::string& written = *out_;
    const std::vector<Streamed>& streamed = frame.streamed.members;
    frame.members.reserve(streamed.size() + 1);
    for (std::size_t i = 0; i < streamed.size(); ++i) {
        const std::size_t end = i + 1 < streamed.size() ? streamed[i + 1].start : written.size();
        const std::size_t valueStart = streamed[i].valueStart;
        frame.members.push_back(
            Member{std::string(frame.streamed.key(streamed[i])), written.substr(valueStart, end - valueStart)});
    }
    written.resize(streamed.front().start);
    frame.streamed.members.clear();
    frame.streamed.keys.clear();
}

void JSONWriter::string(std::string_view text) {
    if (beginValue() && !JSONEscaping::appendString(*out_, text, style_.escapeSlashes)) {
        fail(JSONError::Code::invalidText);
    }
}

void JSONWriter::identifier(const UUID& id) {
    if (beginValue()) {
        const UUID::Characters text = id.characters();
        JSONEscaping::appendQuoted(*out_, std::string_view(text.data(), text.size()));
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
                if (const std::optional<JSONError::Code> failure = appendValue(*out_, value, depth_)) {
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
            if (!JSONEscaping::appendString(out, *value.string(), style_.escapeSlashes)) {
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
    if (!failed() && (!rootStarted_ || depth_ != 0)) {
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
    if (depth_ == 0) {
        if (rootStarted_) {
            misuse();
            return false;
        }
        rootStarted_ = true;
        return true;
    }
    Frame& frame = top();
    if (frame.object) {
        if (!frame.awaitingValue) {
            misuse();
            return false;
        }
        frame.awaitingValue = false;
        return true;
    }
    separate(*out_, frame.count++, depth_);
    return true;
}

// A frame closed earlier at the same depth is used again, its lists emptied but not freed: a
// document of many small objects (the people file's links) then allocates none per object.
// Opening changes nowhere text goes: a new object holds no members yet.
void JSONWriter::open(bool object, bool sorted) {
    if (!beginValue()) {
        return;
    }
    *out_ += object ? '{' : '[';
    if (depth_ == frames_.size()) frames_.emplace_back();
    Frame& frame = frames_[depth_++];
    frame.object = object;
    frame.sorted = sorted;
    frame.awaitingValue = false;
    frame.count = 0;
    frame.members.clear();
    frame.streamed.members.clear();
    frame.streamed.keys.clear();
    frame.outer = out_;
}

void JSONWriter::close(bool object) {
    if (failed()) {
        return;
    }
    if (depth_ == 0 || top().object != object || top().awaitingValue) {
        misuse();
        return;
    }
    Frame& frame = top();
    std::string& target = *frame.outer;
    if (frame.sorted && !frame.members.empty()) {
        std::stable_sort(frame.members.begin(), frame.members.end(),
                         [](const Member& a, const Member& b) { return a.key < b.key; });
        for (std::size_t i = 0; i < frame.members.size(); ++i) {
            separate(target, i, depth_);
            appendKey(target, frame.members[i].key);  // checked when it was written
            target += frame.members[i].text;
        }
    }
    closeContainer(target, object ? '}' : ']', frame.count > 0, depth_);
    --depth_;
    out_ = &target;
}

// A member's key and the colon after it; false when the key is not valid UTF-8.
bool JSONWriter::appendKey(std::string& out, std::string_view key, bool plain) const {
    if (plain) {
        JSONEscaping::appendQuoted(out, key);
    } else if (!JSONEscaping::appendString(out, key, style_.escapeSlashes)) {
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

// Before member or element `index` of a container at `depth` (1 for the top-level one), in one
// append: a comma, a line break and the indent are cut from one text for most depths.
void JSONWriter::separate(std::string& out, std::size_t index, std::size_t depth) const {
    static constexpr std::string_view kBreaks = ",\n                                                              ";
    const std::size_t from = index > 0 ? 0 : 1;
    if (!style_.pretty) {
        if (from == 0) out += ',';
    } else if (2 + 2 * depth <= kBreaks.size()) {
        out.append(kBreaks.data() + from, 2 + 2 * depth - from);
    } else {
        out.append(kBreaks.data() + from, 2 - from);
        out.append(2 * depth, ' ');
    }
}

void JSONWriter::fail(JSONError::Code code) { error_ = JSONError{.code = code}; }

void JSONWriter::misuse() {
    assert(!"JSONWriter misuse: a call out of order");
    fail(JSONError::Code::writerMisuse);
}

}  // namespace nolt
