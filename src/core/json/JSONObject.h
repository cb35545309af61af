// A read-only view of one JSON object inside a parsed JSONDocument: iteration over its members
// in file order, and lookups by key in which JSON null counts as absent. Valid only while the
// document lives; copying a view is free.
//
// Repeated keys: an object may hold the same key more than once. Every lookup gives the first
// member with that key, JSONElement::toValue keeps the first, and iteration lists every member
// in file order, repeats included; code that builds a map from iteration must keep the first
// (std::map::emplace does).
//
// Lookups compare key bytes exactly (case-sensitive) and scan the members in order without
// allocating; for records of a few dozen keys this is cheaper than any index. Any thread, as
// long as the document lives.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONSentinelIterator.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace nolt {

class JSONObject {
public:
    struct Member {
        std::string_view key;  // unescaped, points into the document
        JSONElement value;
    };

    // Iterates to std::default_sentinel (range-for does this). The current member is loaded
    // when the iterator moves, so reading it costs nothing.
    class Iterator : public JSONSentinelIterator<Iterator> {
    public:
        using value_type = Member;

        Iterator() noexcept = default;
        Member operator*() const noexcept { return Member{key_, JSONElement(value_, kind_)}; }

    private:
        friend class JSONObject;
        friend class JSONSentinelIterator<Iterator>;
        Iterator(JSONHandle position, JSONHandle end) noexcept;
        void load() noexcept;
        void advance() noexcept;

        std::string_view key_;
        JSONHandle value_;
        JSONKind kind_ = JSONKind::null;
    };

    // For the reader's own sources; a handle comes only from a parsed document.
    explicit JSONObject(JSONHandle handle) noexcept : handle_(handle) {}

    Iterator begin() const noexcept;
    std::default_sentinel_t end() const noexcept { return {}; }
    std::size_t size() const noexcept;
    bool empty() const noexcept { return begin() == end(); }

    // The first member with this key, JSON null included; nullopt when there is none.
    std::optional<JSONElement> find(std::string_view key) const noexcept;

    // A required member: missing when the key is absent or null; otherwise the member read as
    // T, whose errors carry the key in their path.
    template <JSONReadable T>
    std::expected<T, JSONError> required(std::string_view key) const;

    // An optional member, null read as absent: nullopt when the key is absent or null; an error
    // (typeMismatch and the like, the key in its path) when present with a value that is not T.
    template <JSONReadable T>
    std::expected<std::optional<T>, JSONError> optional(std::string_view key) const;

    JSONHandle handle() const noexcept { return handle_; }

private:
    JSONHandle handle_;
};

template <JSONReadable T>
std::expected<T, JSONError> JSONObject::required(std::string_view key) const {
    const std::optional<JSONElement> member = find(key);
    if (!member || member->isNull()) {
        return std::unexpected(JSONError{.code = JSONError::Code::missing, .path = std::string(key)});
    }
    std::expected<T, JSONError> value = member->as<T>();
    if (!value) {
        return std::unexpected(std::move(value.error()).within(key));
    }
    return value;
}

template <JSONReadable T>
std::expected<std::optional<T>, JSONError> JSONObject::optional(std::string_view key) const {
    const std::optional<JSONElement> member = find(key);
    if (!member || member->isNull()) {
        return std::optional<T>();
    }
    std::expected<T, JSONError> value = member->as<T>();
    if (!value) {
        return std::unexpected(std::move(value.error()).within(key));
    }
    return std::optional<T>(std::move(*value));
}

}  // namespace nolt
