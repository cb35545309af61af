#include "core/json/JSONElement.h"

#include "core/json/JSONArray.h"
#include "core/json/JSONObject.h"
#include "core/json/SimdjsonHandles.h"

#include <cmath>
#include <limits>

namespace nolt {

namespace dom = simdjson::dom;
using simdjsonHandles::pack;
using simdjsonHandles::unpack;

namespace {

std::unexpected<JSONError> failure(JSONError::Code code, std::string_view expected = {}) {
    return std::unexpected(JSONError{.code = code, .expected = expected});
}

constexpr std::string_view kWholeNumber = "a whole number";

// A double as a 64-bit whole number. The range is checked first, so 1e300 is out of range
// rather than "whole".
std::expected<std::int64_t, JSONError> wholeNumber(double number) {
    // -2^63 is exact as a double; 2^63 is the first double past the maximum.
    constexpr double lowest = -9223372036854775808.0;
    constexpr double pastHighest = 9223372036854775808.0;
    if (!(number >= lowest && number < pastHighest)) {
        return failure(JSONError::Code::outOfRange);
    }
    if (number != std::trunc(number)) {
        return failure(JSONError::Code::notWholeNumber);
    }
    return static_cast<std::int64_t>(number);
}

JSONValue convert(dom::element element) {
    switch (element.type()) {
    case dom::element_type::STRING: return JSONValue(element.get_string().value_unsafe());
    case dom::element_type::INT64: return JSONValue(element.get_int64().value_unsafe());
    case dom::element_type::UINT64: return JSONValue(element.get_uint64().value_unsafe());
    case dom::element_type::DOUBLE: return JSONValue(element.get_double().value_unsafe());
    case dom::element_type::BOOL: return JSONValue(element.get_bool().value_unsafe());
    case dom::element_type::OBJECT: {
        const dom::object object = element.get_object().value_unsafe();
        JSONValue::Object members;
        for (dom::key_value_pair member : object) {
            // emplace keeps the first of repeated keys, as JSONObject::find does.
            members.emplace(member.key, convert(member.value));
        }
        return JSONValue(std::move(members));
    }
    case dom::element_type::ARRAY: {
        const dom::array list = element.get_array().value_unsafe();
        JSONValue::Array elements;
        elements.reserve(list.size());
        for (dom::element child : list) {
            elements.push_back(convert(child));
        }
        return JSONValue(std::move(elements));
    }
    case dom::element_type::NULL_VALUE: break;
    }
    return JSONValue();
}

}  // namespace

std::expected<std::int64_t, JSONError> JSONElement::int64() const {
    const dom::element element = unpack<dom::element>(handle_);
    switch (element.type()) {
    case dom::element_type::INT64: return element.get_int64().value_unsafe();
    // The parser uses the unsigned kind only for integers above the signed range.
    case dom::element_type::UINT64: return failure(JSONError::Code::outOfRange);
    case dom::element_type::DOUBLE: return wholeNumber(element.get_double().value_unsafe());
    default: return failure(JSONError::Code::typeMismatch, kWholeNumber);
    }
}

std::expected<std::int32_t, JSONError> JSONElement::int32() const {
    const std::expected<std::int64_t, JSONError> number = int64();
    if (!number) {
        return std::unexpected(number.error());
    }
    if (*number < std::numeric_limits<std::int32_t>::min() || *number > std::numeric_limits<std::int32_t>::max()) {
        return failure(JSONError::Code::outOfRange);
    }
    return static_cast<std::int32_t>(*number);
}

std::expected<double, JSONError> JSONElement::number() const {
    const dom::element element = unpack<dom::element>(handle_);
    switch (element.type()) {
    case dom::element_type::INT64: return static_cast<double>(element.get_int64().value_unsafe());
    case dom::element_type::UINT64: return static_cast<double>(element.get_uint64().value_unsafe());
    case dom::element_type::DOUBLE: return element.get_double().value_unsafe();
    default: return failure(JSONError::Code::typeMismatch, describe(JSONKind::number));
    }
}

std::expected<bool, JSONError> JSONElement::boolean() const {
    const dom::element element = unpack<dom::element>(handle_);
    if (element.type() != dom::element_type::BOOL) {
        return failure(JSONError::Code::typeMismatch, describe(JSONKind::boolean));
    }
    return element.get_bool().value_unsafe();
}

std::expected<std::string_view, JSONError> JSONElement::string() const {
    const dom::element element = unpack<dom::element>(handle_);
    if (element.type() != dom::element_type::STRING) {
        return failure(JSONError::Code::typeMismatch, describe(JSONKind::string));
    }
    return element.get_string().value_unsafe();
}

std::expected<JSONObject, JSONError> JSONElement::object() const {
    const dom::element element = unpack<dom::element>(handle_);
    if (element.type() != dom::element_type::OBJECT) {
        return failure(JSONError::Code::typeMismatch, describe(JSONKind::object));
    }
    return JSONObject(pack(element.get_object().value_unsafe()));
}

std::expected<JSONArray, JSONError> JSONElement::array() const {
    const dom::element element = unpack<dom::element>(handle_);
    if (element.type() != dom::element_type::ARRAY) {
        return failure(JSONError::Code::typeMismatch, describe(JSONKind::array));
    }
    return JSONArray(pack(element.get_array().value_unsafe()));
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
    } else if constexpr (std::same_as<T, JSONObject>) {
        return object();
    } else if constexpr (std::same_as<T, JSONArray>) {
        return array();
    } else {
        return *this;
    }
}

template std::expected<std::int64_t, JSONError> JSONElement::as<std::int64_t>() const;
template std::expected<std::int32_t, JSONError> JSONElement::as<std::int32_t>() const;
template std::expected<double, JSONError> JSONElement::as<double>() const;
template std::expected<bool, JSONError> JSONElement::as<bool>() const;
template std::expected<std::string_view, JSONError> JSONElement::as<std::string_view>() const;
template std::expected<JSONObject, JSONError> JSONElement::as<JSONObject>() const;
template std::expected<JSONArray, JSONError> JSONElement::as<JSONArray>() const;
template std::expected<JSONElement, JSONError> JSONElement::as<JSONElement>() const;

JSONValue JSONElement::toValue() const {
    return convert(unpack<dom::element>(handle_));
}

}  // namespace nolt
