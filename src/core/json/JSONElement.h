// A read-only view of one value inside a parsed JSONDocument, with strict typed accessors.
// Obtained from JSONDocument::root() and from the objects and lists below it; valid only while
// that document lives. Copying a view is free (two words); nothing is copied out of the
// document until a caller asks for a JSONValue.
//
// The accessors refuse anything that is not exactly the asked kind: a whole number never comes
// from a text or a boolean, a fraction or an overflow is an error rather than a truncation, and
// JSON null is its own kind (objects turn it into "absent", JSONObject.h). They are inline
// reads of the tape; only failures leave the inline path.
// Any thread, as long as the document is not moved from or destroyed meanwhile.
#pragma once

#include "core/json/JSONError.h"
#include "core/json/JSONKind.h"
#include "core/json/JSONTape.h"
#include "core/json/JSONValue.h"

#include <cmath>
#include <concepts>
#include <cstdint>
#include <expected>
#include <limits>
#include <string_view>

namespace nolt {

class JSONObject;
class JSONArray;
class JSONElement;

// The types a value can be read as, through JSONElement::as and the object lookups.
template <class T>
concept JSONReadable = std::same_as<T, std::int64_t> || std::same_as<T, std::int32_t> || std::same_as<T, double> ||
    std::same_as<T, bool> || std::same_as<T, std::string_view> || std::same_as<T, JSONObject> ||
    std::same_as<T, JSONArray> || std::same_as<T, JSONElement>;

class JSONElement {
public:
    // For the reader's own views: a tape comes only from a parsed document.
    JSONElement(const JSONTape* tape, std::uint64_t position) noexcept : tape_(tape), position_(position) {}

    JSONKind kind() const noexcept;
    bool isNull() const noexcept { return tape_->type(position_) == 'n'; }
    // True for a number written without fraction or exponent that fits a signed 64-bit
    // integer; protocols that tell 5 from 5.0 need the spelling.
    bool isIntegerLiteral() const noexcept { return tape_->type(position_) == 'l'; }

    // A whole number: a JSON integer in range, or a number with no fraction in range
    // (3.0 reads as 3). Fails with notWholeNumber for 3.5, outOfRange for 1e300 or an
    // integer beyond the type, typeMismatch for anything that is not a number.
    [[nodiscard]] std::expected<std::int64_t, JSONError> int64() const;
    [[nodiscard]] std::expected<std::int32_t, JSONError> int32() const;
    // Any JSON number as a double (integers beyond 2^53 as the nearest double).
    [[nodiscard]] std::expected<double, JSONError> number() const;
    [[nodiscard]] std::expected<bool, JSONError> boolean() const;
    // The text, unescaped; the view points into the document.
    [[nodiscard]] std::expected<std::string_view, JSONError> string() const;
    [[nodiscard]] std::expected<JSONObject, JSONError> object() const;
    [[nodiscard]] std::expected<JSONArray, JSONError> array() const;

    // The accessor above that matches T (JSONElement gives the element itself).
    template <JSONReadable T>
    [[nodiscard]] std::expected<T, JSONError> as() const;

    // The whole value, copied out of the document. Never fails: the document was checked
    // when it was parsed. Of repeated keys in an object, the first one is kept, as lookups do.
    JSONValue toValue() const;

private:
    // Out of line and cold, so that the accessors stay small where they are inlined.
    [[gnu::cold]] static std::unexpected<JSONError> refusal(JSONError::Code code, std::string_view expected = {});
    [[nodiscard]] std::expected<std::int64_t, JSONError> wholeNumber(double number) const;
    template <class Container>
    [[nodiscard]] std::expected<Container, JSONError> container() const;

    const JSONTape* tape_;
    std::uint64_t position_;
};

inline JSONKind JSONElement::kind() const noexcept {
    switch (tape_->type(position_)) {
        case '"': return JSONKind::string;
        case 'l':
        case 'u':
        case 'd': return JSONKind::number;
        case 't':
        case 'f': return JSONKind::boolean;
        case '{': return JSONKind::object;
        case '[': return JSONKind::array;
        default: return JSONKind::null;
    }
}

inline std::expected<std::int64_t, JSONError> JSONElement::int64() const {
    switch (tape_->type(position_)) {
        case 'l': return tape_->number<std::int64_t>(position_);
        // The parser uses the unsigned kind only for integers above the signed range.
        case 'u': return refusal(JSONError::Code::outOfRange);
        case 'd': return wholeNumber(tape_->number<double>(position_));
        default: return refusal(JSONError::Code::typeMismatch, "a whole number");
    }
}

inline std::expected<std::int64_t, JSONError> JSONElement::wholeNumber(double number) const {
    // The range first, so that 1e300 is out of range rather than "whole". -2^63 is exact as a
    // double; 2^63 is the first double past the maximum.
    if (!(number >= -9223372036854775808.0 && number < 9223372036854775808.0)) {
        return refusal(JSONError::Code::outOfRange);
    }
    if (number != std::trunc(number)) {
        return refusal(JSONError::Code::notWholeNumber);
    }
    return static_cast<std::int64_t>(number);
}

inline std::expected<std::int32_t, JSONError> JSONElement::int32() const {
    const std::expected<std::int64_t, JSONError> number = int64();
    if (!number) {
        return std::unexpected(number.error());
    }
    if (*number < std::numeric_limits<std::int32_t>::min() || *number > std::numeric_limits<std::int32_t>::max()) {
        return refusal(JSONError::Code::outOfRange);
    }
    return static_cast<std::int32_t>(*number);
}

inline std::expected<double, JSONError> JSONElement::number() const {
    switch (tape_->type(position_)) {
        case 'l': return static_cast<double>(tape_->number<std::int64_t>(position_));
        case 'u': return static_cast<double>(tape_->number<std::uint64_t>(position_));
        case 'd': return tape_->number<double>(position_);
        default: return refusal(JSONError::Code::typeMismatch, describe(JSONKind::number));
    }
}

inline std::expected<bool, JSONError> JSONElement::boolean() const {
    switch (tape_->type(position_)) {
        case 't': return true;
        case 'f': return false;
        default: return refusal(JSONError::Code::typeMismatch, describe(JSONKind::boolean));
    }
}

inline std::expected<std::string_view, JSONError> JSONElement::string() const {
    if (tape_->type(position_) != '"') {
        return refusal(JSONError::Code::typeMismatch, describe(JSONKind::string));
    }
    return tape_->text(position_);
}

template <JSONReadable T>
std::expected<T, JSONError> JSONElement::as() const {
    if constexpr (std::same_as<T, std::int64_t>) {
        return int64();
    } else if constexpr (std::same_as<T, std::int32_t>) {
        return int32();
    } else if constexpr (std::same_as<T, double>) {
        return number();
    } else if constexpr (std::same_as<T, bool>) {
        return boolean();
    } else if constexpr (std::same_as<T, std::string_view>) {
        return string();
    } else if constexpr (std::same_as<T, JSONElement>) {
        return *this;
    } else {
        return container<T>();
    }
}

}  // namespace nolt
