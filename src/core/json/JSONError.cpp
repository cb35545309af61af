/*
 * Turns an error into one English sentence and builds its key path from the inside out. Each
 * enclosing level calls within() to put its own key or index in front, and message() later names
 * the finished path through subject(). Codes about the whole text or about writing leave the path
 * out.
 */
#include "core/json/JSONError.h"

#include <fmt/format.h>

namespace nolt {

namespace {

// "The value at audio[2].segment" or "The value" for the document itself.
std::string subject(const std::string& path) {
    return path.empty() ? std::string("The value") : fmt::format("The value at {}", path);
}

}  // namespace

std::string JSONError::message() const {
    switch (code) {
        case Code::syntax: return "The JSON text is malformed or incomplete.";
        case Code::invalidUTF8: return "The JSON text is not valid UTF-8.";
        case Code::tooDeep: return "The JSON text nests objects and lists too deeply to be read.";
        case Code::invalidNumber: return "The JSON text holds a number that is malformed or too large.";
        case Code::tooLarge: return "The JSON text is too large to be read.";
        case Code::missing: return fmt::format("{} is missing.", subject(path));
        case Code::typeMismatch:
            // Without `expected` the sentence is still complete: "The value at id is not of the
            // expected kind."
            return fmt::format("{} is not {}.", subject(path), expected.empty() ? "of the expected kind" : expected);
        case Code::notWholeNumber: return fmt::format("{} is not a whole number.", subject(path));
        case Code::outOfRange: return fmt::format("{} is out of range.", subject(path));
        case Code::invalidText: return "A text to be written as JSON is not valid UTF-8.";
        case Code::nonFiniteNumber: return "A number to be written as JSON is not finite.";
        case Code::writerMisuse: return "The JSON writer was used out of order.";
    }
    return "The JSON value could not be handled.";
}

JSONError JSONError::within(std::string_view key) && {
    // The dot goes in before the key does, and a path that starts with an index takes none:
    // "segment" within 2 is "[2].segment", and that within "audio" is "audio[2].segment".
    if (!path.empty() && path.front() != '[') {
        path.insert(0, 1, '.');
    }
    path.insert(0, key);
    return std::move(*this);
}

JSONError JSONError::within(std::size_t index) && {
    if (!path.empty() && path.front() != '[') {
        path.insert(0, 1, '.');
    }
    path.insert(0, fmt::format("[{}]", index));
    // The result takes over this error's path, so the error it was called on must not be read
    // afterwards.
    return std::move(*this);
}

}  // namespace nolt
