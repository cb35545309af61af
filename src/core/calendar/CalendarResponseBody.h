// Reading the JSON bodies of calendar services the tolerant way both parsers share: the body
// must be a JSON object, and below it every member is read by name and expected type, a
// missing or mistyped member counting as absent. Views into a parsed document: valid while it
// lives. Any thread.
#pragma once

#include "core/calendar/CalendarPage.h"
#include "core/json/JSONArray.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONObject.h"

#include <expected>
#include <optional>
#include <string_view>

namespace nolt::CalendarResponseBody {

// The parsed body, whose root is an object.
std::expected<JSONDocument, CalendarParseError> parse(std::string_view body);

std::optional<std::string_view> text(JSONObject object, std::string_view key);
std::optional<JSONObject> object(JSONObject object, std::string_view key);
std::optional<JSONArray> array(JSONObject object, std::string_view key);
// The member is the boolean true.
bool isTrue(JSONObject object, std::string_view key);

// Each object element of the array member `key`, in order; other elements are skipped.
template <class Visit>
void forEachObject(JSONObject parent, std::string_view key, Visit visit) {
    const std::optional<JSONArray> list = array(parent, key);
    if (!list) {
        return;
    }
    for (const JSONElement element : *list) {
        if (const std::expected<JSONObject, JSONError> item = element.object()) {
            visit(*item);
        }
    }
}

}  // namespace nolt::CalendarResponseBody
