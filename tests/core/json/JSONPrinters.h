// Readable failure messages for the JSON tests: values and errors printed as text.
#pragma once

#include "core/json/JSONError.h"
#include "core/json/JSONValue.h"
#include "core/json/JSONWriter.h"

#include <gtest/gtest.h>

#include <expected>
#include <ostream>

namespace nolt {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// the type it prints.
inline void PrintTo(const JSONError& error, std::ostream* out) {
    *out << "JSONError(" << static_cast<int>(error.code) << ", \"" << error.path << "\"): " << error.message();
}

inline void PrintTo(const JSONValue& value, std::ostream* out) {
    const std::expected<std::string, JSONError> text = JSONWriter::write(value, JSONStyle::compactSortedPlainSlashes);
    *out << (text ? *text : "<unwritable value>");
}

// Lookup reaches this one through the template argument JSONError. A held value goes back through
// GoogleTest, which picks the printer for T.
template <class T>
void PrintTo(const std::expected<T, JSONError>& result, std::ostream* out) {
    if (result) {
        *out << ::testing::PrintToString(*result);
    } else {
        PrintTo(result.error(), out);
    }
}

}  // namespace nolt
