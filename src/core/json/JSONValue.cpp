/*
 * Copies, moves and destroys a JSONValue through its one variant.
 */
#include "core/json/JSONValue.h"

namespace nolt {

JSONValue::JSONValue(const JSONValue& other) = default;
// The source keeps its kind; it does not become null.
JSONValue::JSONValue(JSONValue&& other) noexcept = default;
JSONValue& JSONValue::operator=(const JSONValue& other) = default;
JSONValue& JSONValue::operator=(JSONValue&& other) noexcept = default;
JSONValue::~JSONValue() = default;

}  // namespace nolt
