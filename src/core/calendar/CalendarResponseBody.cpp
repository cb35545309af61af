#include "core/calendar/CalendarResponseBody.h"

namespace nolt::CalendarResponseBody {

[[nodiscard]] std::expected<JSONDocument, CalendarParseError> parse(std::string_view body) {
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(body);
    if (!document || !document->root().object()) {
        return std::unexpected(CalendarParseError::notJSON);
    }
    return std::move(*document);
}

std::optional<std::string_view> text(JSONObject object, std::string_view key) {
    const std::optional<JSONElement> member = object.find(key);
    if (!member) {
        return std::nullopt;
    }
    const std::expected<std::string_view, JSONError> value = member->string();
    return value ? std::optional<std::string_view>(*value) : std::nullopt;
}

std::optional<JSONObject> object(JSONObject object, std::string_view key) {
    const std::optional<JSONElement> member = object.find(key);
    if (!member) {
        return std::nullopt;
    }
    const std::expected<JSONObject, JSONError> value = member->object();
    return value ? std::optional<JSONObject>(*value) : std::nullopt;
}

std::optional<JSONArray> array(JSONObject object, std::string_view key) {
    const std::optional<JSONElement> member = object.find(key);
    if (!member) {
        return std::nullopt;
    }
    const std::expected<JSONArray, JSONError> value = member->array();
    return value ? std::optional<JSONArray>(*value) : std::nullopt;
}

bool isTrue(JSONObject object, std::string_view key) {
    const std::optional<JSONElement> member = object.find(key);
    return member && member->boolean().value_or(false);
}

}  // namespace nolt::CalendarResponseBody
