/*
 * Turns one key of a JSON object into a three-state field. Each public reader hands read() a
 * conversion; read() looks the key up and picks the state. A conversion signals failure with an
 * empty optional, so the JSON error behind a wrong field is dropped.
 */
#include "core/storage/ProjectionFields.h"

namespace nolt::ProjectionFields {

namespace {

template <class T, class Convert>
Field<T> read(JSONObject object, std::string_view key, Convert&& convert) {
    // member() folds null into missing, so a null value ends as absent, never as wrong.
    const std::optional<JSONElement> found = member(object, key);
    if (!found) {
        return {};
    }
    std::optional<T> value = convert(*found);
    if (!value) {
        // The value here is only a default: a whole number read from a text gives 0 with state
        // wrong, so check the state before using it.
        return Field<T>{Field<T>::State::wrong, T{}};
    }
    return Field<T>{Field<T>::State::present, std::move(*value)};
}

template <class T>
std::optional<T> asOptional(std::expected<T, JSONError> value) {
    return value ? std::optional<T>(std::move(*value)) : std::nullopt;
}

}  // namespace

Field<std::string_view> text(JSONObject object, std::string_view key) {
    return read<std::string_view>(object, key, [](JSONElement value) { return asOptional(value.string()); });
}

Field<double> number(JSONObject object, std::string_view key) {
    return read<double>(object, key, [](JSONElement value) { return asOptional(value.number()); });
}

Field<std::int64_t> wholeNumber(JSONObject object, std::string_view key) {
    return read<std::int64_t>(object, key, [](JSONElement value) { return asOptional(value.int64()); });
}

Field<Timestamp> date(JSONObject object, std::string_view key) {
    return read<Timestamp>(object, key, [](JSONElement value) -> std::optional<Timestamp> {
        const std::expected<double, JSONError> seconds = value.number();
        return seconds ? std::optional<Timestamp>(Timestamp(*seconds)) : std::nullopt;
    });
}

Field<UUID> uuid(JSONObject object, std::string_view key) {
    // Wrong covers two cases: a value that is no text, and a text that UUID::parse refuses.
    return read<UUID>(object, key, [](JSONElement value) -> std::optional<UUID> {
        const std::expected<std::string_view, JSONError> text = value.string();
        return text ? UUID::parse(*text) : std::nullopt;
    });
}

}  // namespace nolt::ProjectionFields
