/*
 * Parses a service's body and offers by-key reads, each of which finds the member and passes it to
 * the header's overload for the type check.
 */
#include "core/calendar/CalendarResponseBody.h"

namespace nolt::CalendarResponseBody {

[[nodiscard]] std::expected<JSONDocument, CalendarParseError> parse(std::string_view body) {
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(body);
    // The root check belongs here because page() dereferences root().object() without testing it
    // again.
    if (!document || !document->root().object()) {
        return std::unexpected(CalendarParseError::notJSON);
    }
    return std::move(*document);
}

std::optional<std::string_view> text(JSONObject object, std::string_view key) { return text(object.find(key)); }

std::optional<JSONObject> object(JSONObject object, std::string_view key) {
    // Qualified because the parameter `object` hides the function of that name.
    return CalendarResponseBody::object(object.find(key));
}

std::optional<JSONArray> array(JSONObject object, std::string_view key) {
    return CalendarResponseBody::array(object.find(key));
}

bool isTrue(JSONObject object, std::string_view key) { return isTrue(object.find(key)); }

}  // namespace nolt::CalendarResponseBody
