// The field readers of the stored meeting projection (LibraryMeeting): each looks one key of a
// JSON object up and says whether it was absent (or null), present in the expected form, or
// present in another form, so that every record states its own rule for the last two cases
// (a default, none, or leaving the element out). Dates are numbers of seconds since 2001,
// identifiers UUID texts of either letter case, whole numbers numbers without a fraction.
// Views into the document being read: use while it lives. Pure functions; any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONObject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nolt::ProjectionFields {

template <class T>
struct Field {
    enum class State { absent, present, wrong };
    State state = State::absent;
    T value{};

    bool absent() const { return state == State::absent; }
    bool present() const { return state == State::present; }
    bool wrong() const { return state == State::wrong; }

    // The value when present, else none (absent and wrong alike).
    std::optional<T> optional() const { return present() ? std::optional<T>(value) : std::nullopt; }
    // The value when present, else `fallback` (absent and wrong alike).
    T valueOr(T fallback) const { return present() ? value : std::move(fallback); }
};

// The member, absent when the key is missing or null.
inline std::optional<JSONElement> member(JSONObject object, std::string_view key) {
    std::optional<JSONElement> found = object.find(key);
    if (found && found->isNull()) {
        return std::nullopt;
    }
    return found;
}

Field<std::string_view> text(JSONObject object, std::string_view key);
Field<double> number(JSONObject object, std::string_view key);
Field<std::int64_t> wholeNumber(JSONObject object, std::string_view key);
Field<Timestamp> date(JSONObject object, std::string_view key);
Field<UUID> uuid(JSONObject object, std::string_view key);

// An owned copy of an optional text view.
inline std::optional<std::string> owned(std::optional<std::string_view> text) {
    return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
}

}  // namespace nolt::ProjectionFields
