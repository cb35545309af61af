// A read-only view of one JSON object inside a parsed JSONDocument: iteration over its members
// in file order, and lookups by key in which JSON null counts as absent. Valid only while the
// document lives; copying a view is free.
//
// Repeated keys: an object may hold the same key more than once. Every lookup gives the first
// member with that key, JSONElement::toValue keeps the first, and iteration lists every member
// in file order, repeats included; code that builds a map from iteration must keep the first
// (std::map::emplace does).
//
// Iterate a named view: `const JSONObject meeting = *element.object(); for (... : meeting)`.
// A range-for over `*element.object()` iterates a temporary that is already destroyed.
//
// Lookups compare key bytes exactly (case-sensitive) and scan the members in order without
// allocating; for records of a few dozen keys this is cheaper than any index. Any thread, as
// long as the document lives.
#pragma once

#include "core/json/JSONArray.h"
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

    // Iterates to std::default_sentinel (range-for does this).
    class Iterator : public JSONSentinelIterator<Iterator> {
    public:
        using value_type = Member;

        Iterator() noexcept = default;
        Member operator*() const noexcept { return Member{tape_->text(position_), JSONElement(tape_, position_ + 1)}; }

    private:
        friend class JSONObject;
        friend class JSONSentinelIterator<Iterator>;
        Iterator(const JSONTape* tape, std::uint64_t position, std::uint64_t end) noexcept
            : JSONSentinelIterator(tape, position, end) {}
        // A member is its key's word, then its value.
        void advance() noexcept { position_ = tape_->after(position_ + 1); }
    };

    // For the reader's own views: `position` is the object's "{" on a parsed document's tape.
    JSONObject(const JSONTape* tape, std::uint64_t position) noexcept : tape_(tape), position_(position) {}

    // The object as a value of its document, for readers that take any value.
    JSONElement element() const noexcept { return JSONElement(tape_, position_); }

    Iterator begin() const noexcept { return Iterator(tape_, position_ + 1, tape_->after(position_) - 1); }
    std::default_sentinel_t end() const noexcept { return {}; }
    std::size_t size() const noexcept;
    bool empty() const noexcept { return begin() == end(); }

    // The first member with this key, JSON null included; nullopt when there is none.
    std::optional<JSONElement> find(std::string_view key) const noexcept;

    // A required member: missing when the key is absent or null; otherwise the member read as
    // T, whose errors carry the key in their path.
    template <JSONReadable T>
    [[nodiscard]] std::expected<T, JSONError> required(std::string_view key) const;

    // An optional member, null read as absent: nullopt when the key is absent or null; an error
    // (typeMismatch and the like, the key in its path) when present with a value that is not T.
    template <JSONReadable T>
    [[nodiscard]] std::expected<std::optional<T>, JSONError> optional(std::string_view key) const;

private:
    [[gnu::cold]] static JSONError missing(std::string_view key);
    [[gnu::cold]] static JSONError within(JSONError error, std::string_view key);

    const JSONTape* tape_;
    std::uint64_t position_;
};

inline std::size_t JSONObject::size() const noexcept {
    const std::uint32_t count = tape_->count(position_);
    return count != JSONTape::kSaturatedCount ? count : countToEnd(begin());
}

inline std::optional<JSONElement> JSONObject::find(std::string_view key) const noexcept {
    for (const Member& member : *this) {
        if (member.key == key) {
            return member.value;
        }
    }
    return std::nullopt;
}

template <JSONReadable T>
std::expected<T, JSONError> JSONObject::required(std::string_view key) const {
    const std::optional<JSONElement> member = find(key);
    if (!member || member->isNull()) {
        return std::unexpected(missing(key));
    }
    std::expected<T, JSONError> value = member->as<T>();
    if (!value) {
        return std::unexpected(within(std::move(value.error()), key));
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
        return std::unexpected(within(std::move(value.error()), key));
    }
    return std::optional<T>(std::move(*value));
}

}  // namespace nolt
