// The value of one field of a diagnostic event, held as the exact JSON text that follows the
// field's name in a log line ("rendered"). Values can only be made by the constructors below,
// each of which bounds, filters or quotes what it is given; there is no way to wrap an
// arbitrary text, so what people said, wrote or called their meetings never reaches the log.
//
// integer and bytes: decimal, unquoted. boolean: true or false. number (3 decimals) and
// seconds (1 decimal): rounded half away from zero, whole values without a point, NaN and
// infinities as null. token: a constant text, keeping only ASCII letters, digits and
// ". _ - ( )" and space of its first 64 characters. name: the stored text of a closed
// enumeration, cut to 64 characters. version: "1.4.2" or "1.4.2 (311)", else "invalid".
// Characters are user-perceived characters. Plain value; any thread.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/diagnostics/ConstantText.h"

namespace nolt {

class DiagnosticLog;

// A closed enumeration whose cases are stored as text: the enumeration's namespace provides
// `storedText(value)`, found by argument-dependent lookup.
template <class Enum>
concept StoredAsText = std::is_enum_v<Enum> && requires(Enum value) {
    { storedText(value) } -> std::convertible_to<std::string_view>;
};

class DiagnosticValue {
public:
    static DiagnosticValue integer(std::int64_t value);
    static DiagnosticValue bytes(std::int64_t byteCount);
    static DiagnosticValue boolean(bool value);
    static DiagnosticValue number(double value);
    static DiagnosticValue seconds(double seconds);
    static DiagnosticValue token(ConstantText text);
    template <StoredAsText Enum>
    static DiagnosticValue name(Enum value) {
        return storedName(storedText(value));
    }
    static DiagnosticValue version(std::string_view text);

    // The JSON text of the value: a quoted string, a number, true, false or null.
    const std::string& rendered() const { return rendered_; }

    bool operator==(const DiagnosticValue&) const = default;

private:
    friend class DiagnosticLog;  // errorFields makes domains

    explicit DiagnosticValue(std::string rendered) : rendered_(std::move(rendered)) {}
    static DiagnosticValue storedName(std::string_view text);
    // An error domain: at most 80 characters of ASCII letters, digits, "_" and ".", else "other".
    static DiagnosticValue domain(std::string_view text);

    std::string rendered_;
};

}  // namespace nolt
