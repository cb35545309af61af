/*
 * Reads typed members from a JSON object and funnels their failures into one stored error. Reading
 * continues after a failure, with empty or zero values standing in for members that failed, so
 * results count only once error() is found empty.
 */
#include "llmprotocol/JSONFields.h"

#include "core/json/JSONArray.h"

namespace nolt {

// Later failures are dropped, so the error names the first problem in reading order.
void JSONFields::fail(JSONError error) {
    if (!error_) {
        error_ = std::move(error);
    }
}

std::optional<JSONObject> JSONFields::object(std::string_view key) {
    auto value = object_.required<JSONObject>(key);
    if (!value) {
        fail(std::move(value.error()));
        return std::nullopt;
    }
    return *value;
}

std::vector<std::string> JSONFields::strings(std::string_view key) {
    std::vector<std::string> texts;
    auto list = object_.required<JSONArray>(key);
    if (!list) {
        fail(std::move(list.error()));
        return texts;
    }
    size_t index = 0;
    for (JSONElement element : *list) {
        auto text = element.string();
        if (!text) {
            // The path is built from the inside out: the element's index first, then the key
            // around it. Elements already read are discarded.
            fail(std::move(std::move(text.error()).within(index)).within(key));
            return {};
        }
        texts.emplace_back(*text);
        ++index;
    }
    return texts;
}

int64_t JSONFields::int64Within(std::string_view key, int64_t low, int64_t high) {
    const int64_t value = int64(key);
    // Both bounds are allowed: with 1 to 5, 5 passes and 6 fails. The range is not tested once an
    // error is stored, since `value` may then be only a placeholder.
    if (!error_ && (value < low || value > high)) {
        fail(JSONError{.code = JSONError::Code::outOfRange, .path = std::string(key)});
        return 0;
    }
    return value;
}

std::optional<std::string> JSONFields::optionalString(std::string_view key) {
    // A member of the wrong type also yields none here; only error() tells it from an absent one.
    const std::optional<std::string_view> text = take(object_.optional<std::string_view>(key));
    if (!text) {
        return std::nullopt;
    }
    return std::string(*text);
}

}  // namespace nolt
