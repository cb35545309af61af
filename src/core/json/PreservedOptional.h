// An optional member of a record that keeps what it could not read. When the stored value is
// present but cannot be read as T, the raw JSON is kept and written back under the same key
// until something is assigned, so that a value of a newer or damaged shape (a consent record,
// folder membership, a calendar snapshot) is not silently dropped by the next save. Assigning
// a value, or nothing, drops the kept raw value; at most one of the two is held.
//
// Reads like a std::optional<T> (bool test, *, ->). What it holds lives apart, allocated only
// while it holds something: a meeting has ten of these, nearly always empty, and a library keeps
// thousands of meetings in memory. A plain value (copies hold copies): any thread.
#pragma once

#include "core/json/JSONCodec.h"
#include "core/json/JSONObject.h"
#include "core/json/JSONValue.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordCoding.h"

#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace nolt {

template <JSONCodable T>
class PreservedOptional {
public:
    PreservedOptional() = default;
    PreservedOptional(std::nullopt_t) {}
    PreservedOptional(T value) { held().value = std::move(value); }
    PreservedOptional(std::optional<T> value) {
        if (value) held().value = std::move(value);
    }
    PreservedOptional(const PreservedOptional& other)
        : held_(other.held_ ? std::make_unique<Held>(*other.held_) : nullptr) {}
    PreservedOptional(PreservedOptional&&) noexcept = default;
    PreservedOptional& operator=(const PreservedOptional& other) {
        if (this != &other) held_ = other.held_ ? std::make_unique<Held>(*other.held_) : nullptr;
        return *this;
    }
    PreservedOptional& operator=(PreservedOptional&&) noexcept = default;

    PreservedOptional& operator=(std::optional<T> value) {
        if (!value) {
            held_.reset();
            return *this;
        }
        held().value = std::move(value);
        held_->unreadable.reset();
        return *this;
    }
    PreservedOptional& operator=(T value) { return *this = std::optional<T>(std::move(value)); }
    PreservedOptional& operator=(std::nullopt_t) { return *this = std::optional<T>(); }
    void reset() { *this = std::nullopt; }

    bool has_value() const { return held_ && held_->value.has_value(); }
    explicit operator bool() const { return has_value(); }
    const T& operator*() const { return *held_->value; }
    T& operator*() { return *held_->value; }
    const T* operator->() const { return &*held_->value; }
    T* operator->() { return &*held_->value; }
    const std::optional<T>& optional() const { return held_ ? held_->value : none<T>(); }

    // The stored value that could not be read, kept for writing back.
    const std::optional<JSONValue>& unreadable() const { return held_ ? held_->unreadable : none<JSONValue>(); }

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
            result.held().value = std::move(*value);
        } else {
            result.held().unreadable = member->toValue();
        }
        return result;
    }

    // Writes the member when there is a value, or else a kept raw value; nothing otherwise.
    void encode(JSONWriter& writer, std::string_view key) const {
        if (has_value()) {
            RecordCoding::encodeMember(writer, key, *held_->value);
        } else if (unreadable()) {
            writer.key(key);
            writer.value(*held_->unreadable);
        }
    }

    friend bool operator==(const PreservedOptional& a, const PreservedOptional& b) {
        return a.optional() == b.optional() && a.unreadable() == b.unreadable();
    }

private:
    // At most one of the two is present; an empty holder is never kept.
    struct Held {
        std::optional<T> value;
        std::optional<JSONValue> unreadable;
    };

    template <class U>
    static const std::optional<U>& none() {
        static const std::optional<U> empty;
        return empty;
    }
    Held& held() {
        if (!held_) held_ = std::make_unique<Held>();
        return *held_;
    }

    std::unique_ptr<Held> held_;
};

}  // namespace nolt
