// Writes one member of a JSON object, its key and then its value, so that record writers list
// their members one line each. An absent optional member is left out (never written as null).
// Helpers over a JSONWriter: one thread at a time, as the writer.
#pragma once

#include "core/json/JSONWriter.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>

namespace nolt::JSONMembers {

inline void member(JSONWriter& writer, std::string_view key, std::string_view text) {
    writer.key(key);
    writer.string(text);
}

inline void member(JSONWriter& writer, std::string_view key, int64_t number) {
    writer.key(key);
    writer.integer(number);
}

inline void member(JSONWriter& writer, std::string_view key, double number) {
    writer.key(key);
    writer.number(number);
}

// Only a real bool: pointers and numbers must not turn into booleans.
template <std::same_as<bool> Bool>
void member(JSONWriter& writer, std::string_view key, Bool flag) {
    writer.key(key);
    writer.boolean(flag);
}

template <typename T>
void member(JSONWriter& writer, std::string_view key, const std::optional<T>& value) {
    if (value) {
        member(writer, key, *value);
    }
}

}  // namespace nolt::JSONMembers
