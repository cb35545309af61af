// Reads the members of one JSON object into a record, keeping the first failure, so that a
// record reader lists its members without checking each one. After a failure every read
// returns an empty value; the caller checks error() once at the end.
// A view over a parsed document: one thread, while the document lives.
#pragma once

#include "core/json/JSONError.h"
#include "core/json/JSONObject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

class JSONFields {
public:
    explicit JSONFields(const JSONObject& object) : object_(object) {}

    std::string string(std::string_view key) { return std::string(take(object_.required<std::string_view>(key))); }
    int64_t int64(std::string_view key) { return take(object_.required<int64_t>(key)); }
    double number(std::string_view key) { return take(object_.required<double>(key)); }
    bool boolean(std::string_view key) { return take(object_.required<bool>(key)); }
    std::optional<JSONObject> object(std::string_view key);
    std::vector<std::string> strings(std::string_view key);
    // A whole number in [low, high]; outside it fails as out of range.
    int64_t int64Within(std::string_view key, int64_t low, int64_t high);

    // Absent or null members read as none.
    std::optional<std::string> optionalString(std::string_view key);
    std::optional<int64_t> optionalInt64(std::string_view key) {
        return take(object_.optional<int64_t>(key));
    }

    // The record that `read` makes of the object under `key` (read(JSONFields&) -> Record);
    // its failures are placed inside that key.
    template <typename Record, typename Read>
    std::optional<Record> nested(std::string_view key, Read read) {
        const std::optional<JSONObject> member = object(key);
        if (!member) {
            return std::nullopt;
        }
        JSONFields inner(*member);
        Record record = read(inner);
        if (inner.error()) {
            fail(JSONError(*inner.error()).within(key));
            return std::nullopt;
        }
        return record;
    }

    // Records a failure found by the caller.
    void fail(JSONError error);
    const std::optional<JSONError>& error() const { return error_; }

private:
    template <typename T>
    T take(std::expected<T, JSONError> value) {
        if (!value) {
            fail(std::move(value.error()));
            return T{};
        }
        return std::move(*value);
    }

    JSONObject object_;
    std::optional<JSONError> error_;
};

}  // namespace nolt
