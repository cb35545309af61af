// The six kinds of JSON value, in the order in which a value is classified when read.
// Shared by the in-memory value (JSONValue) and the read-only view of a parsed document
// (JSONElement). Plain data: any thread.
#pragma once

#include <string_view>

namespace nolt {

enum class JSONKind { string, number, boolean, object, array, null };

// The kind as a lower-case noun phrase for error sentences ("a text", "a number", ...).
constexpr std::string_view describe(JSONKind kind) noexcept {
    switch (kind) {
        case JSONKind::string: return "a text";
        case JSONKind::number: return "a number";
        case JSONKind::boolean: return "true or false";
        case JSONKind::object: return "an object";
        case JSONKind::array: return "a list";
        case JSONKind::null: return "null";
    }
    return "a value";
}

}  // namespace nolt
