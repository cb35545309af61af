/*
 * Opens objects and lists from a tape position and copies whole values out of the document.
 * object() and array() check the type character, then hand out a view on the same tape and
 * position; toValue() recurses through them to build the copy. Failures leave through refusal()
 * with an empty path.
 */
#include "core/json/JSONElement.h"

#include "core/json/JSONArray.h"
#include "core/json/JSONObject.h"

namespace nolt {

std::unexpected<JSONError> JSONElement::refusal(JSONError::Code code, std::string_view expected) {
    // The error holds only a view of `expected`, so the characters must outlive it, as a string
    // literal does.
    return std::unexpected(JSONError{.code = code, .expected = expected});
}

std::expected<JSONObject, JSONError> JSONElement::object() const {
    if (tape_->type(position_) != '{') {
        return refusal(JSONError::Code::typeMismatch, describe(JSONKind::object));
    }
    return JSONObject(tape_, position_);
}

std::expected<JSONArray, JSONError> JSONElement::array() const {
    if (tape_->type(position_) != '[') {
        return refusal(JSONError::Code::typeMismatch, describe(JSONKind::array));
    }
    return JSONArray(tape_, position_);
}

template <class Container>
std::expected<Container, JSONError> JSONElement::container() const {
    if constexpr (std::same_as<Container, JSONObject>) {
        return object();
    } else {
        return array();
    }
}

// The template's body is visible only in this file, so as<T>() used elsewhere links against these
// two instantiations.
template std::expected<JSONObject, JSONError> JSONElement::container<JSONObject>() const;
template std::expected<JSONArray, JSONError> JSONElement::container<JSONArray>() const;

JSONValue JSONElement::toValue() const {
    switch (kind()) {
        // kind() has just matched the type character that each accessor tests, so the unchecked
        // dereferences in this switch hold a value.
        case JSONKind::string: return JSONValue(*string());
        // Integers pass through double here: 9007199254740993 becomes 9007199254740992.
        case JSONKind::number: return JSONValue(*number());
        case JSONKind::boolean: return JSONValue(*boolean());
        case JSONKind::null: return JSONValue();
        case JSONKind::object: {
            const JSONObject object = *this->object();
            JSONValue::Object members;
            for (const JSONObject::Member& member : object) {
                // emplace keeps the first of repeated keys, as JSONObject::find does.
                members.emplace(member.key, member.value.toValue());
            }
            return JSONValue(std::move(members));
        }
        case JSONKind::array: {
            const JSONArray list = *array();
            JSONValue::Array elements;
            elements.reserve(list.size());
            for (const JSONElement element : list) {
                elements.push_back(element.toValue());
            }
            return JSONValue(std::move(elements));
        }
    }
    return JSONValue();
}

}  // namespace nolt
