// One JSON value kept verbatim in memory: a text, a number, a boolean, an object, a list or
// null. Records use it for the keys and list elements they do not understand themselves, so
// that a document written by a newer version survives a read and a write by this one.
//
// Numbers are 64-bit doubles, integers included; how a number was spelled is not kept.
// Objects map key text to value; the key order of the source is not kept (the map iterates
// in byte order of the UTF-8 key text, so writing is deterministic). Equality follows the
// value, not the spelling: 1 equals 1.0, object key order never matters, a boolean never
// equals a number and a text never equals a number.
//
// A value type: copies are deep, moves are cheap. Not synchronised; use from one thread at
// a time, or share only as const.
#pragma once

#include "core/json/JSONKind.h"

#include <concepts>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace nolt {

class JSONValue {
public:
    using Object = std::map<std::string, JSONValue, std::less<>>;
    using Array = std::vector<JSONValue>;

    // JSON null.
    JSONValue() noexcept = default;
    JSONValue(std::nullptr_t) noexcept {}
    JSONValue(std::string text) : value_(std::move(text)) {}
    JSONValue(std::string_view text) : value_(std::string(text)) {}
    JSONValue(const char* text) : value_(std::string(text)) {}
    JSONValue(double number) noexcept : value_(number) {}
    // Integers become doubles: beyond 2^53 the nearest double is kept. A char is not a number.
    template <std::integral Integer>
    requires(!std::same_as<Integer, bool> && !std::same_as<Integer, char>) JSONValue(Integer number)
    noexcept : value_(static_cast<double>(number)) {}
    // Only a real bool: keeps pointers and other scalars from converting to a boolean.
    template <std::same_as<bool> Bool>
    JSONValue(Bool flag) noexcept : value_(flag) {}
    JSONValue(Object members) : value_(std::move(members)) {}
    JSONValue(Array elements) : value_(std::move(elements)) {}

    // Out of line: inlined into callers, g++ 12 reports false "maybe uninitialized" warnings
    // for the map alternative whenever a vector of values grows.
    JSONValue(const JSONValue& other);
    JSONValue(JSONValue&& other) noexcept;
    JSONValue& operator=(const JSONValue& other);
    JSONValue& operator=(JSONValue&& other) noexcept;
    ~JSONValue();

    JSONKind kind() const noexcept { return static_cast<JSONKind>(value_.index()); }
    bool isNull() const noexcept { return kind() == JSONKind::null; }

    // Typed access: a pointer or value when the value is of that kind, else null/nullopt.
    const std::string* string() const noexcept { return std::get_if<std::string>(&value_); }
    std::string* string() noexcept { return std::get_if<std::string>(&value_); }
    std::optional<double> number() const noexcept;
    std::optional<bool> boolean() const noexcept;
    const Object* object() const noexcept { return std::get_if<Object>(&value_); }
    Object* object() noexcept { return std::get_if<Object>(&value_); }
    const Array* array() const noexcept { return std::get_if<Array>(&value_); }
    Array* array() noexcept { return std::get_if<Array>(&value_); }

    friend bool operator==(const JSONValue&, const JSONValue&) = default;

private:
    // The alternatives are in JSONKind order, so index() is the kind.
    std::variant<std::string, double, bool, Object, Array, std::nullptr_t> value_{nullptr};
};

static_assert(std::is_nothrow_move_constructible_v<JSONValue>);

inline std::optional<double> JSONValue::number() const noexcept {
    if (const double* number = std::get_if<double>(&value_)) {
        return *number;
    }
    return std::nullopt;
}

inline std::optional<bool> JSONValue::boolean() const noexcept {
    if (const bool* flag = std::get_if<bool>(&value_)) {
        return *flag;
    }
    return std::nullopt;
}

}  // namespace nolt
