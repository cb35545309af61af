// Conversions between JSONHandle and the parser's DOM position types. Internal to the JSON
// reader's sources; never include it from a public header.
#pragma once

#include "core/json/JSONHandle.h"
#include "core/json/JSONKind.h"

#include <simdjson.h>

#include <bit>
#include <type_traits>

namespace nolt::simdjsonHandles {

// Every position type of the parser is a document pointer and a tape index.
template <class T>
concept Storable = std::is_trivially_copyable_v<T> && sizeof(T) == sizeof(JSONHandle);

template <Storable T>
JSONHandle pack(const T& value) noexcept {
    return std::bit_cast<JSONHandle>(value);
}

template <Storable T>
T unpack(const JSONHandle& handle) noexcept {
    return std::bit_cast<T>(handle);
}

// The position after `handle`, for one of the parser's iterator types.
template <Storable Iterator>
JSONHandle next(const JSONHandle& handle) noexcept {
    Iterator position = unpack<Iterator>(handle);
    ++position;
    return pack(position);
}

inline JSONKind kindOf(simdjson::dom::element element) noexcept {
    switch (element.type()) {
    case simdjson::dom::element_type::STRING: return JSONKind::string;
    case simdjson::dom::element_type::INT64:
    case simdjson::dom::element_type::UINT64:
    case simdjson::dom::element_type::DOUBLE: return JSONKind::number;
    case simdjson::dom::element_type::BOOL: return JSONKind::boolean;
    case simdjson::dom::element_type::OBJECT: return JSONKind::object;
    case simdjson::dom::element_type::ARRAY: return JSONKind::array;
    case simdjson::dom::element_type::NULL_VALUE: break;
    }
    return JSONKind::null;
}

}  // namespace nolt::simdjsonHandles
