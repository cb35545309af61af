// An optional member of a record that keeps what it could not read. When the stored value is
// present but cannot be read as T, the raw JSON is kept and written back under the same key
// until something is assigned, so that a value of a newer or damaged shape (a consent record,
// folder membership, a calendar snapshot) is not silently dropped by the next save. Assigning
// a value, or nothing, drops the kept raw value; at most one of the two is held.
//
// Reads like a std::optional<T> (bool test, *, ->). A plain value: any thread.
#pragma once

#include "core/json/JSONCodec.h"
#include "core/json/JSONObject.h"
#include "core/json/JSONValue.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordCoding.h"

#include <optional>
#include <string_view>
#include <utility>

namespace nolt {

template <JSONCodable T>
class PreservedOptional {
public:
    PreservedOptional() = default;
    PreservedOptional(std::nullopt_t) {}
    PreservedOptional(T value) : value_(std::move(value)) {}
    PreservedOptional(std::optional<T> value) : value_(std::move(value)) {}

    PreservedOptional& operator=(std::optional<T> value) {
        value_ = std::move(value);
        unreadable_.reset();
        return *this;
    }
    PreservedOptional& operator=(T value) { return *this = std::optional<T>(std::move(value)); }
    PreservedOptional& operator=(std::nullopt_t) { return *this = std::optional<T>(); }
    void reset() { *this = std::nullopt; }

    bool has_value() const { return value_.has_value(); }
    explicit operator bool() const { return value_.has_value(); }
    const T& operator*() const { return *value_; }
    T& operator*() { return *value_; }
    const T* operator->() const { return &*value_; }
    T* operator->() { return &*value_; }
    const std::optional<T>& optional() const { return value_; }

    // The stored value that could not be read, kept for writing back.
    const std::optional<JSONValue>& unreadable() const { return unreadable_; }

    // The member under `key`: nothing when absent or null, the value when it reads as T,
    // otherwise nothing with the raw value kept. Never fails.
    template <RecordCoding::JSONMembers Members>
    static PreservedOptional decode(const Members& object, std::string_view key) {
        PreservedOptional result;
        const std::optional<JSONElement> member = object.find(key);
        if (!member || member->isNull()) {
            return result;
        }
        std::expected<T, JSONError> value = JSONCodec<T>::read(*member);
        if (value) {
            result.value_ = std::move(*value);
        } else {
            result.unreadable_ = member->toValue();
        }
        return result;
    }

    // Writes the member when there is a value, or else a kept raw value; nothing otherwise.
    void encode(JSONWriter& writer, std::string_view key) const {
        if (value_) {
            RecordCoding::encodeMember(writer, key, *value_);
        } else if (unreadable_) {
            writer.key(key);
            writer.value(*unreadable_);
        }
    }

    friend bool operator==(const PreservedOptional&, const PreservedOptional&) = default;

private:
    std::optional<T> value_;
    std::optional<JSONValue> unreadable_;
};

}  // namespace nolt
