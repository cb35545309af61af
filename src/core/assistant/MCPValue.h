// The JSON value of the assistant protocol side: every message nolt-mcp reads or writes, every
// tool definition, tool argument and structured tool result. Unlike JSONValue it tells an
// integer (5) from a floating-point number (5.0), which JSON-RPC ids and tool arguments need.
//
// Equality is structural: same case, equal payloads; an integer never equals a double and a
// boolean never equals a number. Objects are unordered maps with unique keys.
//
// serialized() is one protocol line's content: compact, keys sorted at every depth, "/" not
// escaped, control characters escaped, so it never holds a line feed. A NaN or infinite double
// is written as 0; a value the writer refuses (a text that is not UTF-8) makes the whole
// result "null".
//
// A value type: copies are deep. Any thread, one writer at a time.
#pragma once

#include "core/json/JSONElement.h"

#include <cstdint>
#include <expected>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace nolt {

class MCPValue {
public:
    using Array = std::vector<MCPValue>;
    using Object = std::map<std::string, MCPValue, std::less<>>;
    enum class Kind { boolean, integer, number, string, array, object, null };

    // The only thing a failed parse reports.
    struct ParseError {
        bool operator==(const ParseError&) const = default;
    };

    MCPValue() = default;  // null
    MCPValue(std::nullptr_t) {}
    template <class Bool>
    requires std::same_as<Bool, bool> MCPValue(Bool flag) : value_(flag) {}
    MCPValue(int number) : value_(static_cast<std::int64_t>(number)) {}
    MCPValue(std::int64_t number) : value_(number) {}
    MCPValue(double number) : value_(number) {}
    MCPValue(std::string text) : value_(std::move(text)) {}
    MCPValue(std::string_view text) : value_(std::string(text)) {}
    MCPValue(const char* text) : value_(std::string(text)) {}
    MCPValue(Array elements) : value_(std::move(elements)) {}
    MCPValue(Object members) : value_(std::move(members)) {}

    // An object from key and value pairs; a key given twice keeps its last value.
    static MCPValue object(std::initializer_list<std::pair<std::string, MCPValue>> members);
    static MCPValue array(std::initializer_list<MCPValue> elements) { return MCPValue(Array(elements)); }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isNull() const { return kind() == Kind::null; }

    // The member with this key of an object; null for every other case and a missing key.
    const MCPValue* operator[](std::string_view key) const;
    const std::string* string() const { return std::get_if<std::string>(&value_); }
    // An integer; for a double without fraction and of magnitude below 1e15, that integer.
    std::optional<std::int64_t> integer() const;
    // A double's payload; an integer is not one.
    std::optional<double> number() const;
    std::optional<bool> boolean() const;
    const Array* array() const { return std::get_if<Array>(&value_); }
    const Object* object() const { return std::get_if<Object>(&value_); }
    Object* object() { return std::get_if<Object>(&value_); }

    // Sets (or replaces) one member of an object; no effect on any other case.
    void set(std::string key, MCPValue value);

    // Any top-level JSON value; a syntax error (or text that is not UTF-8) is a ParseError.
    [[nodiscard]] static std::expected<MCPValue, ParseError> parse(std::string_view bytes);
    static MCPValue from(JSONElement element);
    std::string serialized() const;

    friend bool operator==(const MCPValue&, const MCPValue&) = default;

private:
    std::variant<bool, std::int64_t, double, std::string, Array, Object, std::nullptr_t> value_{nullptr};
};

}  // namespace nolt
