/*
 * Builds the errors of `required` and `optional`, with the looked-up key in each one's path.
 */
#include "core/json/JSONObject.h"

namespace nolt {

JSONError JSONObject::missing(std::string_view key) {
    return JSONError{.code = JSONError::Code::missing, .path = std::string(key)};
}

JSONError JSONObject::within(JSONError error, std::string_view key) { return std::move(error).within(key); }

}  // namespace nolt
