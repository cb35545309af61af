// A read-only view of one value inside a parsed JSONDocument, with strict typed accessors.
// Obtained from JSONDocument::root() and from the objects and lists below it; valid only
// while that document lives. Copying a view is free (two words); nothing is copied out of the
// document until a caller asks for a JSONValue.
//
// The accessors refuse anything that is not exactly the asked kind: a whole number never
// comes from a text or a boolean, a fraction or an overflow is an error rather than a
// truncation, and JSON null is its own kind (objects turn it into "absent", JSONObject.h).
// Any thread, as long as the document is not moved from or destroyed meanwhile.
#pragma once

#include "core/json/JSONError.h"
#include "core/json/JSONHandle.h"
#include "core/json/JSONKind.h"
#include "core/json/JSONValue.h"

#include <concepts>
#include <cstdint>
#include <expected>
#include <string_view>

namespace nolt {

class JSONObject;
class JSONArray;
class JSONElement;

// The types a value can be read as, through JSONElement::as and the object lookups.
template <class T>
concept JSONReadable =
    std::same_as<T, std::int64_t> || std::same_as<T, std::int32_t> || std::same_as<T, double> ||
    std::same_as<T, bool> || std::same_as<T, std::string_view> || std::same_as<T, JSONObject> ||
    std::same_as<T, JSONArray> || std::same_as<T, JSONElement>;

class JSONElement {
public:
    // For the reader's own sources; a handle comes only from a parsed document.
    JSONElement(JSONHandle handle, JSONKind kind) noexcept : handle_(handle), kind_(kind) {}

    JSONKind kind() const noexcept { return kind_; }
    bool isNull() const noexcept { return kind_ == JSONKind::null; }

    // A whole number: a JSON integer in range, or a number with no fraction in range
    // (3.0 reads as 3). Fails with notWholeNumber for 3.5, outOfRange for 1e300 or an
    // integer beyond the type, typeMismatch for anything that is not a number.
    std::expected<std::int64_t, JSONError> int64() const;
    std::expected<std::int32_t, JSONError> int32() const;
    // Any JSON number as a double (integers beyond 2^53 as the nearest double).
    std::expected<double, JSONError> number() const;
    std::expected<bool, JSONError> boolean() const;
    // The text, unescaped; the view points into the document.
    std::expected<std::string_view, JSONError> string() const;
    std::expected<JSONObject, JSONError> object() const;
    std::expected<JSONArray, JSONError> array() const;

    // The accessor above that matches T (JSONElement gives the element itself).
    template <JSONReadable T>
    std::expected<T, JSONError> as() const;

    // The whole value, copied out of the document. Never fails: the document was checked
    // when it was parsed. Of repeated keys in an object, the first one is kept, as lookups do.
    JSONValue toValue() const;

    JSONHandle handle() const noexcept { return handle_; }

private:
    JSONHandle handle_;
    JSONKind kind_;
};

}  // namespace nolt
