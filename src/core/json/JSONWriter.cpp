#include "core/json/JSONWriter.h"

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

// The emptied lists of the sorted objects this thread closed, kept for the next ones opened:
// a document of many small objects (the people file's links) then allocates none per object.
// At most one list per level of nesting the thread ever wrote.
std::vector<JSONWriter::StreamedMembers>& JSONWriter::spareStreams() {
    thread_local std::vector<StreamedMembers> spares;
    return spares;
}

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
    if (frame.sorted && frame.members.empty()) {
        StreamedMembers& streamed = frame.streamed;
        if (streamed.members.empty() || !(key < streamed.key(streamed.members.back()))) {
            // Still in order: written where it goes, remembered in case a later key is not.
            const std::size_t start = out_->size();
            separate(*out_, frame.count - 1, frames_.size());
            if (!appendKey(*out_, key)) {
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
    separate(*out_, frame.count - 1, frames_.size());
    if (!appendKey(*out_, key)) {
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
    if (std::vector<StreamedMembers>& spares = spareStreams(); sorted && !spares.empty()) {
        frames_.back().streamed = std::move(spares.back());
        spares.pop_back();
    }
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
    if (frame.sorted && !frame.members.empty()) {
        std::stable_sort(frame.members.begin(), frame.members.end(),
                         [](const Member& a, const Member& b) { return a.key < b.key; });
        for (std::size_t i = 0; i < frame.members.size(); ++i) {
            separate(target, i, depth);
            appendKey(target, frame.members[i].key);  // checked when it was written
            target += frame.members[i].text;
        }
    }
    closeContainer(target, object ? '}' : ']', frame.count > 0, depth);
    if (frame.streamed.members.capacity() > 0) {
        frame.streamed.members.clear();
        frame.streamed.keys.clear();
        spareStreams().push_back(std::move(frame.streamed));
    }
    frames_.pop_back();
    out_ = sinkOf(frames_.size());
}

// A member's key and the colon after it; false when the key is not valid UTF-8.
bool JSONWriter::appendKey(std::string& out, std::string_view key) const {
    if (!JSONEscaping::appendString(out, key, style_.escapeSlashes)) {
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
